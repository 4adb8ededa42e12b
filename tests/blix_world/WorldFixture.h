// A headless engine with a model library for the scene and light tests: the
// shell's globals on a HeadlessDevice (EngineFixture.h), a "bedna" crate
// model whose box runs from (-0.5, 0, -0.5) to (0.5, 1, 0.5), and helpers to
// build file bytes by hand.
#pragma once

#include "EngineFixture.h"

#include "Manazer_Objektov_3D.h"

#include <cstring>

namespace world_tests {

using namespace engine_tests;

class World : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        library = std::make_unique<blix::Manazer_Objektov_3D>(*device, *textures, texture_folder());
        library->PridajModel(write("crate.x", x_header() + x_box_mesh("c", -0.5f, 0, -0.5f, 0.5f, 1, 0.5f)), "bedna");
        library->PridajModel(write("big.x", x_header() + x_box_mesh("b", -1, 0, -1, 1, 2, 1)), "velka");
        ASSERT_EQ(library->Pocet_objektov(), 2) << library->last_error();
    }
    void TearDown() override
    {
        library.reset();
        Engine::TearDown();
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::unique_ptr<blix::Manazer_Objektov_3D> library;
};

// Little-endian bytes written by hand, as the files lay them out.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& f32(float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return u32(u);
    }
    Bytes& u32(std::uint32_t u)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(u >> (8 * i)));
        return *this;
    }
    Bytes& i16(std::int16_t v)
    {
        b.push_back(std::uint8_t(std::uint16_t(v) & 0xFF));
        b.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        return *this;
    }
    Bytes& u8(std::uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    // A 25-byte text padded with spaces.
    Bytes& text(const std::string& s)
    {
        std::string t = s;
        t.resize(25, ' ');
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
};

inline std::vector<std::uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in a folder, for checking that a save left no temporary file.
inline std::vector<std::string> folder_names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A scene or light file (`file`, records of `record_size` bytes after the
// 4-byte header) with the float at `offset` in record `k` replaced by `value`.
inline std::vector<std::uint8_t> with_number(std::vector<std::uint8_t> file, std::size_t record_size, std::size_t k,
                                             std::size_t offset, float value)
{
    std::memcpy(file.data() + 4 + record_size * k + offset, &value, 4);
    return file;
}

// A file of `n` copies of the first record of `file`, its header announcing them.
inline std::vector<std::uint8_t> first_record_copies(const std::vector<std::uint8_t>& file, std::size_t record_size,
                                                     std::size_t n)
{
    std::vector<std::uint8_t> out = Bytes().f32(float(n) - 1).b;
    for (std::size_t i = 0; i < n; ++i)
        out.insert(out.end(), file.begin() + 4, file.begin() + 4 + long(record_size));
    return out;
}

} // namespace world_tests
