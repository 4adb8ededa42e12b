// Texture names from model files find their file inside the texture folder
// whatever the separators and letter case, and never lead outside it.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "TexturePath.h"

using namespace blix::assets;
namespace fs = std::filesystem;

namespace {

class TexturePath : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("blix-texpath-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Maps" / "Misc");
        std::ofstream(root / "Maps" / "Misc" / "Ground2.BMP") << "x";
        std::ofstream(root / "Maps" / "nic.bmp") << "x";
        std::ofstream(root / "secret.bmp") << "x";
        fs::create_symlink(root / "secret.bmp", root / "Maps" / "link.bmp");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

} // namespace

TEST_F(TexturePath, ResolvesInsideTheFolderOnly) {
    const fs::path maps = root / "Maps";
    const fs::path ground = maps / "Misc" / "Ground2.BMP";
    struct Case { const char* name; std::optional<fs::path> expect; };
    const Case cases[] = {
        {"Misc\\Ground2.BMP", ground},
        {"misc\\\\ground2.bmp", ground},  // doubled backslashes as exporters write them
        {"MISC/GROUND2.bmp", ground},
        {".\\misc\\ground2.bmp", ground},
        {"NIC.BMP", maps / "nic.bmp"},
        {"missing.bmp", std::nullopt},
        {"..\\secret.bmp", std::nullopt},
        {"misc\\..\\..\\secret.bmp", std::nullopt},
        {"\\secret.bmp", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"C:\\secret.bmp", std::nullopt},
        {"link.bmp", std::nullopt},  // a link that points outside the folder
        {"misc", std::nullopt},      // a folder is not a texture
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve_texture_path(maps, c.name), c.expect);
    }
    EXPECT_EQ(normalize_texture_name("misc\\\\ground2.bmp"), std::optional<std::string>("misc/ground2.bmp"));
    EXPECT_EQ(normalize_texture_name("..\\x.bmp"), std::nullopt);
}
