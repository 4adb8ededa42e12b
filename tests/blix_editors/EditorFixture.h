// A headless editor session: the shell's globals on a HeadlessDevice, a
// camera looking at the origin, media folders in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include "Globals.h"
#include "HeadlessDevice.h"
#include "Inicializacia.h"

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
    const int row = (w * 3 + 3) & ~3;
    const std::uint32_t size = 54 + std::uint32_t(row * h);
    std::vector<std::uint8_t> b(size, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t rgb = pixel(x, h - 1 - y); // rows are stored bottom up
            const std::size_t at = 54 + std::size_t(y * row + x * 3);
            b[at] = std::uint8_t(rgb);
            b[at + 1] = std::uint8_t(rgb >> 8);
            b[at + 2] = std::uint8_t(rgb >> 16);
        }
    return b;
}

inline void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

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
        folder = fs::temp_directory_path() / ("blix-editors-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
