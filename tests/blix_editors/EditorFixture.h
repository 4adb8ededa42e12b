// A headless editor session: the shell's globals on a HeadlessDevice, a
// camera looking at the origin, media folders in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include "Globals.h"
#include "HeadlessDevice.h"
#include "Inicializacia.h"
#include "TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace editor_tests {

namespace fs = std::filesystem;

// A w x h 24-bit BMP; pixel(x, y) gives 0xRRGGBB.
template <typename Pixel>
std::vector<std::uint8_t> bmp(int w, int h, Pixel pixel)
{
    return testsupport::bmp_drawn(w, h, pixel);
}

using testsupport::write_bytes;

inline std::vector<std::uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::unique_ptr<blix::Device>>& retired_devices()
{
    static std::vector<std::unique_ptr<blix::Device>> devices;
    return devices;
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        blix::Set_Global_Defaults();
        folder = testsupport::test_folder("blix-editors-");
        fs::remove_all(folder);
        for (const char* sub : {"media/Light", "media/Scena", "media/Maps/plocha", "media/models", "media/FileX"})
            fs::create_directories(folder / sub);
        Build_Paths();
        device = new blix::HeadlessDevice(640, 480);
        blix::The_Device.reset(device);
        blix::Editor_Mode = blix::kTrue;
        blix::Set_Projection(0.1f, 100.0f);
        blix::Create_Font("Curier NEW", blix::Font_Size);
        look_from({0, 0, -10});
    }
    void TearDown() override
    {
        blix::Text_Font.reset();
        // Kept alive: the program's texture manager and model library are
        // made again when the device's address changes, which a freed and
        // reused address would hide from the next test.
        retired_devices().push_back(std::move(blix::The_Device));
        fs::remove_all(folder);
    }
    void Build_Paths()
    {
        const std::string media = folder.string() + "/media/";
        blix::Media_Paths.Light = media + "Light/";
        blix::Media_Paths.Scena = media + "Scena/";
        blix::Media_Paths.Plocha = media + "Maps/plocha/";
        blix::Media_Paths.Maps = media + "Maps/";
        blix::Media_Paths.Models = media + "models/";
        blix::Media_Paths.FileX = media + "FileX/";
    }
    void look_from(const blix::Vector3& eye)
    {
        blix::View_Matrix = blix::matrix_look_at_lh(eye, {0, 0, 0}, {0, 1, 0});
        device->set_transform(blix::TransformKind::View, blix::View_Matrix);
    }
    // Where a world point lands in the window.
    blix::Vector3 on_screen(const blix::Vector3& p) const
    {
        return blix::vec3_project(p, device->viewport(), device->transform(blix::TransformKind::Projection),
                                  device->transform(blix::TransformKind::View), blix::matrix_identity());
    }

    fs::path folder;
    blix::HeadlessDevice* device = nullptr;
};

} // namespace editor_tests
