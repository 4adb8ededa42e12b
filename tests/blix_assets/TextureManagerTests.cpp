// Manazer_Textur on a headless device with images written into a temporary
// texture folder: the load, look-up and binding rules, animated textures and
// the reports for ids that name nothing.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cmath>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "HeadlessDevice.h"
#include "TextureManager.h"

using namespace blix;
namespace fs = std::filesystem;

namespace {

class TextureManager : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart. remove_all clears anything left by an
        // earlier run.
        folder = fs::temp_directory_path() / ("blix-textures-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // nic.bmp, with red 0x80, is the image served in place of anything that cannot be loaded.
        write("nic.bmp", 0x808080);
        write("a.bmp", 0xFF0000);
        write("c.jpg", 0x00FF00);
        // Frames f0, f1 and f2 have red 0x10, 0x20 and 0x30, so bound_red() / 0x10 - 1 gives the
        // frame number.
        for (int i = 0; i < 3; ++i) write("f" + std::to_string(i) + ".bmp", std::uint32_t(0x100000 * (i + 1) + 0x11));
        // Text under a .bmp name, so the extension is right but the decode fails.
        std::ofstream(folder / "broken.bmp") << "not an image";
        // Damaged and unwelcome images: a picture cut short, a header that
        // claims more than the device holds, a format the engine does not
        // read, and a FIFO that nobody writes to.
        std::vector<std::uint8_t> picture(64 * 64 * 3, 0x40);
        ASSERT_TRUE(stbi_write_bmp(at("whole.bmp").c_str(), 64, 64, 3, picture.data()));
        fs::copy_file(folder / "whole.bmp", folder / "O autoroch.bmp");
        // 500 bytes keep the bitmap header but cut off most of the 64x64 pixel rows.
        fs::resize_file(folder / "O autoroch.bmp", 500);
        ASSERT_TRUE(stbi_write_tga(at("picture.tga").c_str(), 64, 64, 3, picture.data()));
        // Real TGA bytes under a .bmp name.
        fs::copy_file(folder / "picture.tga", folder / "tga.bmp");
        // A single row 9000 pixels wide, a valid file whose width the device will not accept.
        std::vector<std::uint8_t> wide(9000 * 3, 0x40);
        ASSERT_TRUE(stbi_write_bmp(at("wide.bmp").c_str(), 9000, 1, 3, wide.data()));
        // A FIFO with no writer; opening it for reading would block until something writes.
        ASSERT_EQ(mkfifo(at("fifo.bmp").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes a 1x1 image of the given colour. Names ending in .jpg are written as JPEG at quality
    // 100, the rest as BMP.
    void write(const std::string& name, std::uint32_t rgb) {
        const std::uint8_t px[3] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
        std::string path = (folder / name).string();
        if (name.ends_with(".jpg")) {
            ASSERT_TRUE(stbi_write_jpg(path.c_str(), 1, 1, 3, px, 100));
        } else {
            ASSERT_TRUE(stbi_write_bmp(path.c_str(), 1, 1, 3, px));
        }
    }
    std::string at(const std::string& name) const { return (folder / name).string(); }
    // Red byte of the texture bound to stage 0, or -1 when none is bound.
    int bound_red() const {
        const auto& t = device.texture(0);
        // The red channel sits in bits 16 to 23 of the pixel value.
        return t ? int((t->pixel(0, 0) >> 16) & 0xFF) : -1;
    }

    fs::path folder;
    HeadlessDevice device;
};

} // namespace

TEST_F(TextureManager, LoadsFindsDuplicatesAndFallsBack) {
    Manazer_Textur m(device, folder);
    // The animation is created before any texture, so its name "Plamen" is already taken when the
    // last step asks for it.
    m.Vytvor_animovanu_texturu(at("f0.bmp"), "Plamen");
    struct Step { const char* what; std::string path; const char* name; float id; float count_after; const char* file_ends; };
    const Step steps[] = {
        {"first load", at("a.bmp"), "A", 0, 1, "a.bmp"},
        {"same path again", at("a.bmp"), "other name", 0, 1, "a.bmp"},
        {"missing bmp, jpg beside it", at("c.bmp"), "C", 1, 2, "c.jpg"},
        {"the bmp path again loads the jpg again", at("c.bmp"), "C", 2, 3, "c.jpg"},
        {"nothing there: nic.bmp", at("missing.bmp"), "M", 3, 4, "nic.bmp"},
        {"nothing there again: the same nic.bmp", at("gone.dds"), "G", 3, 4, "nic.bmp"},
        {"unreadable image: nic.bmp", at("broken.bmp"), "B", 3, 4, "nic.bmp"},
        {"a picture cut short: nic.bmp", at("O autoroch.bmp"), "O", 3, 4, "nic.bmp"},
        {"wider than the device holds: nic.bmp", at("wide.bmp"), "W", 3, 4, "nic.bmp"},
        {"a TGA under a BMP name: nic.bmp", at("tga.bmp"), "T", 3, 4, "nic.bmp"},
        {"a FIFO: nic.bmp, without waiting for a writer", at("fifo.bmp"), "F", 3, 4, "nic.bmp"},
        {"too short a path: nic.bmp", "ab", "S", 3, 4, "nic.bmp"},
        {"an animation's name wins without a file", at("nowhere.bmp"), "Plamen", 5000, 4, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Ids and counts are floats. The step table gives the id expected and the texture count
        // after each load.
        EXPECT_EQ(m.Nacitaj_texturu(s.path, s.name), s.id);
        EXPECT_EQ(m.texture_count(), s.count_after);
        if (s.file_ends) {
            // Cesta_textury shows which file stands behind the id: the jpg beside a missing bmp,
            // or nic.bmp after any failure.
            EXPECT_TRUE(m.Cesta_textury(s.id).ends_with(s.file_ends)) << m.Cesta_textury(s.id);
        }
    }
}

TEST_F(TextureManager, FallbackThatFailsReachesTheCaller) {
    fs::remove(folder / "nic.bmp");
    Manazer_Textur m(device, folder);
    // With nic.bmp removed there is nothing to fall back on, so -1 is returned and the error names
    // the missing fallback.
    EXPECT_EQ(m.Nacitaj_texturu(at("missing.bmp"), "M"), -1.0f);
    EXPECT_NE(m.last_error().find("nic.bmp"), std::string::npos) << m.last_error();
    // The failed load adds no record.
    EXPECT_EQ(m.texture_count(), 0.0f);
}

TEST_F(TextureManager, FindsByNameTexturesFirstThenAnimations) {
    Manazer_Textur m(device, folder);
    // An unknown name gives 0, the same value as texture id 0.
    EXPECT_EQ(m.Hladaj_texturu("Ziadna_textura"), 0.0f);
    m.Nacitaj_texturu(at("nic.bmp"), "Ziadna_textura");
    m.Nacitaj_texturu(at("a.bmp"), "Hrac01");
    m.Vytvor_animovanu_texturu(at("f0.bmp"), "Voda");
    // Hrac01 names both a texture and an animation. The texture's id 1 is returned, not an
    // animation id.
    m.Vytvor_animovanu_texturu(at("f1.bmp"), "Hrac01");
    // Animation index 0 is reported as 5000. Look-up is exact: "nic" and the lower-case "hrac01"
    // find nothing and give 0.
    const std::pair<const char*, float> cases[] = {{"Hrac01", 1}, {"Voda", 5000}, {"Ziadna_textura", 0}, {"nic", 0}, {"hrac01", 0}};
    for (const auto& [name, id] : cases) EXPECT_EQ(m.Hladaj_texturu(name), id) << name;
}

TEST_F(TextureManager, AnimationShowsFrameZeroTwiceEachCycle) {
    Manazer_Textur m(device, folder);
    // Animation indices count from 0, separately from texture ids.
    EXPECT_EQ(m.Vytvor_animovanu_texturu(at("f0.bmp"), "X"), 0.0f);
    EXPECT_EQ(m.Vytvor_animovanu_texturu(at("f0.bmp"), "Y"), 1.0f);
    EXPECT_EQ(m.Vytvor_animovanu_texturu(at("f0.bmp"), "Z"), 2.0f);
    ASSERT_TRUE(m.Pridaj_snimok_animacie(2, at("f1.bmp")));
    ASSERT_TRUE(m.Pridaj_snimok_animacie(2, at("f2.bmp")));
    // Frame k has red 0x10 * (k + 1); bound through the id 5000 + 2.
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        // Each bind of id 5002 (animation 2) shows the next frame.
        ASSERT_TRUE(m.Nastav_texturu(5002));
        shown.push_back(bound_red() / 0x10 - 1);
    }
    // A cycle is four binds for three frames: 0, 1, 2, 0. Frame 0 is shown twice, at the end of
    // one cycle and the start of the next.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 0, 1, 2, 0}));
    EXPECT_EQ(m.Vytvor_animovanu_texturu(at("broken.bmp"), "W"), -1.0f);
    // The failed animation W returns -1 and takes no slot, so the last index stays 2.
    EXPECT_EQ(m.last_animation_index(), 2.0f) << "a failed animation leaves no record behind";
    EXPECT_FALSE(m.Pridaj_snimok_animacie(2, at("missing.bmp")));
}

TEST_F(TextureManager, BindingRulesAndIdsThatNameNothing) {
    Manazer_Textur m(device, folder);
    // A foreign 1x1 texture lets the test see whether a bind changed stage 0 at all.
    auto sentinel = device.create_texture(1, 1, nullptr);
    device.set_texture(0, sentinel);
    // Id 0 with nothing loaded, and -1 at any time, report success but leave the stage as it was.
    EXPECT_TRUE(m.Nastav_texturu(0));
    EXPECT_EQ(device.texture(0), sentinel) << "binding 0 before any load does nothing";
    EXPECT_TRUE(m.Nastav_texturu(-1));
    EXPECT_EQ(device.texture(0), sentinel);

    m.Nacitaj_texturu(at("nic.bmp"), "N");  // id 0, red 0x80
    m.Nacitaj_texturu(at("a.bmp"), "A");    // id 1, red 0xFF
    m.Nacitaj_texturu(at("f1.bmp"), "F");   // id 2, red 0x20
    struct Bind { float id; bool ok; int red_after; };
    // Fractional ids round to nearest, ties to even: 2.4 → 2, 0.5 → 0, 1.5 → 2. Ids past the last
    // texture, negatives other than -1, animation ids with no animation, NaN and 1e30 fail and
    // leave the last binding in place.
    const Bind binds[] = {
        {1, true, 0xFF}, {-1, true, 0xFF}, {0, true, 0x80}, {2.4f, true, 0x20}, {0.5f, true, 0x80},
        {1.5f, true, 0x20}, {3, false, 0x20}, {-2, false, 0x20}, {5000, false, 0x20}, {NAN, false, 0x20},
        {1e30f, false, 0x20},
    };
    for (const Bind& b : binds) {
        SCOPED_TRACE(b.id);
        EXPECT_EQ(m.Nastav_texturu(b.id), b.ok) << m.last_error();
        EXPECT_EQ(bound_red(), b.red_after);
    }
    // An id with no texture gives an empty path.
    EXPECT_EQ(m.Cesta_textury(7), "");
    // No animation exists, so both animation calls on index 0 fail.
    EXPECT_FALSE(m.Nastav_texturu_anim(0));
    EXPECT_FALSE(m.Pridaj_snimok_animacie(0, at("f0.bmp")));

    // Releasing frees the device textures but keeps every record and path.
    m.Uvolni_pamet_textur();
    EXPECT_EQ(m.texture_count(), 3.0f);
    EXPECT_TRUE(m.Cesta_textury(1).ends_with("a.bmp"));
    // Binding a released texture still succeeds, but puts no texture on the stage.
    EXPECT_TRUE(m.Nastav_texturu(1));
    EXPECT_EQ(device.texture(0), nullptr) << "a released texture binds as none";
}
