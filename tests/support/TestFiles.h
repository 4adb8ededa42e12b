// Small files that tests write on the spot: raw bytes, one-colour or drawn
// 24-bit BMP pictures, and a fresh folder of the running test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

// A w x h 24-bit BMP; pixel(x, y) gives 0xRRGGBB, y counted from the top.
template <typename Pixel>
std::vector<std::uint8_t> bmp_drawn(int w, int h, Pixel pixel)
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

// A w x h 24-bit BMP of one colour (0xRRGGBB).
inline std::vector<std::uint8_t> bmp(int w, int h, std::uint32_t rgb)
{
    return bmp_drawn(w, h, [rgb](int, int) { return rgb; });
}

// The folder of the running test below the temporary folder:
// "<prefix><process id>-<test name>". Neither made nor emptied here.
inline std::filesystem::path test_folder(const std::string& prefix)
{
    return std::filesystem::temp_directory_path() /
           (prefix + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

} // namespace testsupport
