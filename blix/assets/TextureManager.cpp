/*
 * Manazer_Textur keeps two tables: single textures, whose id equals their position, and
 * animations, each a list of frames with a current frame. A load runs Nacitaj_texturu, then
 * attempt, create_from_file and decode, ending in a device texture. Every failure is written
 * through report into last_error_. Binding sends ids from kAnimationBase up to Nastav_texturu_anim
 * and turns others into table indexes with texture_index. Uvolni_pamet_textur drops device
 * textures but keeps the records, so ids stay valid indexes.
 */
#include "TextureManager.h"

#include <cmath>
#include <climits>
#include <new>
#include <system_error>

#include "Image.h"

namespace blix {

// Images are refused above the device's limit before any pixel is decoded.
static_assert(assets::kMaxImageSide == Device::kMaxTextureSide);

bool texture_index(float id, long& index) {
    // Limiting to half the int range keeps the rounded result well inside long; NaN and infinities
    // fail isfinite.
    if (!std::isfinite(id) || id > float(INT_MAX / 2) || id < -float(INT_MAX / 2)) return false;
    // lrint rounds in the current rounding mode, by default to nearest with ties to even: 2.5
    // gives 2, 2.6 gives 3.
    index = std::lrint(id);
    return true;
}

Manazer_Textur::Manazer_Textur(Device& device, std::filesystem::path texture_folder)
    : device_(device), folder_(std::move(texture_folder)) {}

bool Manazer_Textur::report(const std::string& message) const {
    // last_error_ is mutable so const lookups can report too. Returning false lets callers write
    // return report(...).
    last_error_ = assets::printable(message);
    return false;
}

std::shared_ptr<Texture> Manazer_Textur::create_from_file(const std::string& path) {
    try {
        return decode(path);
    } catch (const std::bad_alloc&) {
        report(assets::file_label(path) + ": not enough memory for the image");
        return nullptr;
    }
}

std::shared_ptr<Texture> Manazer_Textur::decode(const std::string& path) {
    // Nothing larger than the device holds is decoded at all.
    auto image = assets::load_image(path, Device::kMaxTextureSide);
    if (!image) {
        report(image.error());
        return nullptr;
    }
    auto texture = device_.create_texture(image->width, image->height, image->pixels.data());
    if (!texture) report(assets::file_label(path) + ": the device cannot hold a " + std::to_string(image->width) + "x" +
                         std::to_string(image->height) + " texture");
    return texture;
}

// One pass of the load: duplicate path, animation name, ".jpg" substitute, new record.
bool Manazer_Textur::attempt(const std::string& requested, const std::string& name, float& id) {
    for (const TextureRecord& r : textures_) {
        // Exact, case-sensitive comparison with the path stored at load time, which is the path
        // actually loaded.
        if (r.file == requested) {
            id = r.id;
            return true;
        }
    }
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        if (animations_[i].name == name) {
            id = kAnimationBase + float(i);
            return true;
        }
    }
    std::string path = requested;
    std::error_code ec;
    // An error while checking existence counts as absent.
    if (!std::filesystem::exists(path, ec)) {
        if (path.size() < 3) return report(path + ": no such image");
        // The last three characters are replaced: "wall.bmp" becomes "wall.jpg".
        path.replace(path.size() - 3, 3, "jpg");
    }
    auto texture = create_from_file(path);
    if (!texture) return false;
    TextureRecord record;
    record.texture = std::move(texture);
    // Records are only appended, so each id equals its record's index.
    record.id = float(textures_.size());
    record.file = path;
    record.name = name;
    id = record.id;
    textures_.push_back(std::move(record));
    return true;
}

float Manazer_Textur::Nacitaj_texturu(const std::string& Temp_subor, const std::string& Temp_IDMeno) {
    // Resets the remembered id to kNoTexture before loading.
    remembered_id_ = kNoTexture;
    float id = kNoTexture;
    if (attempt(Temp_subor, Temp_IDMeno, id)) return id;
    // Saved because the fallback attempt overwrites last_error_.
    const std::string first_error = last_error_;
    // The fallback goes through the same duplicate check, so a fallback image already loaded is
    // shared rather than loaded again.
    if (attempt((folder_ / "nic.bmp").string(), Temp_IDMeno, id)) return id;
    report(first_error + "; fallback \"nic.bmp\": " + last_error_);
    return kNoTexture;
}

float Manazer_Textur::Hladaj_texturu(const std::string& name) const {
    for (const TextureRecord& r : textures_)
        if (r.name == name) return r.id;
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i].name == name) return kAnimationBase + float(i);
    // For a repeated name the first record wins.
    return 0;
}

bool Manazer_Textur::Nastav_texturu(float temp_ID) {
    if (temp_ID >= kAnimationBase) return Nastav_texturu_anim(temp_ID - kAnimationBase);
    // An id equal to the remembered one binds nothing and succeeds.
    if (temp_ID == remembered_id_) return true;
    // -1 means "no texture" even before the first load, when the remembered id is still 0.
    if (temp_ID == kNoTexture) return true;
    long index = 0;
    if (!texture_index(temp_ID, index) || index < 0 || std::size_t(index) >= textures_.size())
        return report("texture id " + std::to_string(temp_ID) + " names no texture (" + std::to_string(textures_.size()) + " loaded)");
    // After Uvolni_pamet_textur the record's pointer is empty and is passed on as it is.
    device_.set_texture(0, textures_[std::size_t(index)].texture);
    return true;
}

std::string Manazer_Textur::Cesta_textury(float id) const {
    long index = 0;
    if (!texture_index(id, index) || index < 0 || std::size_t(index) >= textures_.size()) {
        report("texture id " + std::to_string(id) + " names no texture");
        return {};
    }
    return textures_[std::size_t(index)].file;
}

float Manazer_Textur::Vytvor_animovanu_texturu(const std::string& Temp_subor, const std::string& Temp_IDMeno) {
    auto texture = create_from_file(Temp_subor);
    // No record is made when the first frame fails, so every animation holds at least one frame.
    if (!texture) return kNoTexture;
    AnimationRecord record;
    record.frames.push_back(std::move(texture));
    record.file = Temp_subor;
    record.name = Temp_IDMeno;
    animations_.push_back(std::move(record));
    return float(animations_.size() - 1);
}

bool Manazer_Textur::Pridaj_snimok_animacie(float id_animacie, const std::string& Temp_subor) {
    long index = 0;
    if (!texture_index(id_animacie, index) || index < 0 || std::size_t(index) >= animations_.size())
        return report("animation " + std::to_string(id_animacie) + " does not exist");
    auto texture = create_from_file(Temp_subor);
    if (!texture) return false;
    animations_[std::size_t(index)].frames.push_back(std::move(texture));
    return true;
}

bool Manazer_Textur::Nastav_texturu_anim(float temp_ID) {
    long index = 0;
    if (!texture_index(temp_ID, index) || index < 0 || std::size_t(index) >= animations_.size())
        return report("animation " + std::to_string(temp_ID) + " does not exist (" + std::to_string(animations_.size()) + " made)");
    AnimationRecord& a = animations_[std::size_t(index)];
    const float count = float(a.frames.size());
    // With 3 frames, successive binds show 0, 1, 2, then 0 without advancing, then 0 again and
    // onward. NaN also lands here.
    if (!(a.current_frame < count)) {
        a.current_frame = 0;
        device_.set_texture(0, a.frames[0]);
        return true;
    }
    // The float frame counter truncates to the frame index.
    device_.set_texture(0, a.frames[std::size_t(a.current_frame)]);
    a.current_frame += 1;
    return true;
}

void Manazer_Textur::Uvolni_pamet_textur() {
    // Records, names and frame counts stay, so ids keep naming the same slots.
    for (TextureRecord& r : textures_) r.texture.reset();
    for (AnimationRecord& a : animations_)
        for (auto& f : a.frames) f.reset();
}

} // namespace blix
