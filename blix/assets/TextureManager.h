// Manazer_Textur: the one place where texture images are loaded, looked up and
// bound. Callers ask for an id once, keep it, and bind it before drawing.
//
// Ids are 32-bit floats holding whole numbers: 0, 1, 2... single textures in
// load order; 5000 + n animated texture n; -1 no texture (binding it leaves the
// current binding in place). Ids become indices by rounding to nearest, ties to
// even. An id that names no record is a caller error: it binds nothing, the
// call returns false and last_error() says why. Nothing is ever read outside the
// tables.
//
// Images are read with the asset readers (BMP, JPEG and DDS; nothing else)
// and turned into device textures. A missing image is tried again with the
// ending "jpg"; a missing or damaged one (pixel data cut short, a size the
// device cannot hold, not a regular file) is replaced by "nic.bmp" from the
// texture folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Device.h"

namespace blix {

class Manazer_Textur {
public:
    static constexpr float kNoTexture = -1.0f;
    static constexpr float kAnimationBase = 5000.0f;

    // `texture_folder` is where the fallback image "nic.bmp" is looked for.
    Manazer_Textur(Device& device, std::filesystem::path texture_folder);

    // Loads `Temp_subor` (a full path) under the name `Temp_IDMeno`, or returns
    // the id of a copy loaded before from the same path, or of an animation of
    // that name. A file that cannot be loaded gives the id of "nic.bmp"; when
    // that cannot be loaded either the result is -1 and last_error() says why.
    float Nacitaj_texturu(const std::string& Temp_subor, const std::string& Temp_IDMeno);
    // Id of the first texture, else animation, of that name; 0 when none has it.
    float Hladaj_texturu(const std::string& name) const;
    // Binds to stage 0. Ids of 5000 and above step an animation.
    bool Nastav_texturu(float temp_ID);
    // The path loaded for a single texture; empty for an id that names none.
    std::string Cesta_textury(float id) const;
    // A new animation whose first frame is `Temp_subor`; returns its index n
    // (without the 5000 offset), or -1 when the image cannot be loaded (then no
    // animation is made).
    float Vytvor_animovanu_texturu(const std::string& Temp_subor, const std::string& Temp_IDMeno);
    bool Pridaj_snimok_animacie(float id_animacie, const std::string& Temp_subor);
    // Binds the current frame of animation n and moves on; after the last frame
    // one bind shows frame 0 again without moving, so F frames take F + 1 binds.
    bool Nastav_texturu_anim(float temp_ID);
    // Releases every device texture; records, counts and names stay, so a later
    // bind of such an id binds no texture.
    void Uvolni_pamet_textur();

    float texture_count() const { return float(textures_.size()); }
    float last_animation_index() const { return float(animations_.size()) - 1.0f; }
    const std::string& last_error() const { return last_error_; }

private:
    struct TextureRecord {
        std::shared_ptr<Texture> texture;
        float id = 0;
        std::string file;
        std::string name;
    };
    struct AnimationRecord {
        std::vector<std::shared_ptr<Texture>> frames;
        float current_frame = 0;
        std::string file;
        std::string name;
    };

    std::shared_ptr<Texture> create_from_file(const std::string& path);
    std::shared_ptr<Texture> decode(const std::string& path);
    bool attempt(const std::string& path, const std::string& name, float& id);
    bool report(const std::string& message) const;

    Device& device_;
    std::filesystem::path folder_;
    float remembered_id_ = 0;
    std::vector<TextureRecord> textures_;
    std::vector<AnimationRecord> animations_;
    mutable std::string last_error_;
};

// The index an id names: rounded to nearest (ties to even); false for NaN,
// infinities and values outside the int range.
bool texture_index(float id, long& index);

} // namespace blix
