// A headless engine for the tests: the shell's globals on a HeadlessDevice,
// the collision library bound from the build, a texture manager over a
// temporary texture folder that holds "nic.bmp", and small X and MD2 files
// written on the spot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Globals.h"
#include "HeadlessDevice.h"
#include "QuarvikForTests.h"
#include "TextureManager.h"
#include "TestFiles.h"

namespace engine_tests {

namespace fs = std::filesystem;

using testsupport::bmp;
using testsupport::write_bytes;

// X text pieces.
inline std::string x_header() { return "xof 0303txt 0032\n"; }

inline std::string x_matrix(float tx, float ty, float tz, bool turn_about_y = false)
{
    std::ostringstream s;
    // A quarter turn about y when asked: x -> -z, z -> x.
    if (turn_about_y)
        s << "FrameTransformMatrix { 0.0,0.0,-1.0,0.0, 0.0,1.0,0.0,0.0, 1.0,0.0,0.0,0.0, ";
    else
        s << "FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, ";
    s << tx << "," << ty << "," << tz << ",1.0;; }\n";
    return s.str();
}

// Two triangles whose corners span the box (lo, hi).
inline std::string x_box_mesh(const std::string& name, float lx, float ly, float lz, float hx, float hy, float hz,
                              const std::string& texture = "")
{
    std::ostringstream s;
    s << "Mesh " << name << " {\n4;\n" << lx << ";" << ly << ";" << lz << ";,\n" << hx << ";" << ly << ";" << lz
      << ";,\n" << hx << ";" << hy << ";" << hz << ";,\n" << lx << ";" << hy << ";" << hz << ";;\n"
      << "2;\n3;0,1,2;,\n3;0,2,3;;\n";
    if (!texture.empty())
        s << "MeshMaterialList { 1; 2; 0, 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;"
          << " TextureFilename { \"" << texture << "\"; } } }\n";
    s << "}\n";
    return s.str();
}

// A square in the plane z = const facing -z, from (x0, y0) to (x1, y1).
inline std::string x_quad(const std::string& name, float x0, float y0, float x1, float y1, float z)
{
    std::ostringstream s;
    s << "Mesh " << name << " {\n4;\n" << x0 << ";" << y0 << ";" << z << ";,\n" << x1 << ";" << y0 << ";" << z
      << ";,\n" << x1 << ";" << y1 << ";" << z << ";,\n" << x0 << ";" << y1 << ";" << z << ";;\n"
      << "2;\n3;0,1,2;,\n3;0,2,3;;\n}\n";
    return s.str();
}

class Engine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::bind_quarvik(BLIX_QUARVIK_LIBRARY); }

    void SetUp() override
    {
        blix::Set_Global_Defaults();
        blix::The_Device = std::make_unique<blix::HeadlessDevice>(640, 480);
        device = static_cast<blix::HeadlessDevice*>(blix::The_Device.get());
        folder = testsupport::test_folder("blix-engine-");
        fs::remove_all(folder);
        fs::create_directories(folder);
        write_bytes(folder / "nic.bmp", bmp(2, 2, 0x808080));
        textures = std::make_unique<blix::Manazer_Textur>(*device, folder);
        const float capacity = 1500;
        blix::quarvik().DatabazaBBoxuSET(&capacity);
    }

    void TearDown() override
    {
        textures.reset();
        blix::The_Device.reset();
        fs::remove_all(folder);
    }

    std::string write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    std::string texture_folder() const { return folder.string() + "/"; }

    blix::HeadlessDevice* device = nullptr;
    fs::path folder;
    std::unique_ptr<blix::Manazer_Textur> textures;
};

} // namespace engine_tests
