// Files made to hurt the readers, as a prober writes them: references that
// name the same child over and over, one position with thousands of normals,
// bodies of empty objects, size fields and headers that claim more than the
// bytes hold, sizes that wrap, names with control bytes, and a FIFO where a
// file should be. Each is refused with a reason or read as an honest file of
// its size would be; those that once cost gigabytes run under an address-space
// limit in a child process, so an allocation sized by a header shows as a
// failure instead of passing on a large machine.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Image.h"
#include "Md2File.h"
#include "XDecompress.h"
#include "XFixtures.h"
#include "XMesh.h"

using namespace blix::assets;
using fixtures::Bytes;
using fixtures::bytes_of;
namespace fs = std::filesystem;

namespace {

// Runs `body` in a child whose address space may grow by `headroom` bytes
// beyond what it has now, for at most `seconds`; true when `body` returned true.
bool runs_within(std::size_t headroom, unsigned seconds, const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit rl{limit, limit};
        // AddressSanitizer maps memory of its own as it goes: under it only the refusals are checked.
#if !defined(__SANITIZE_ADDRESS__)
        setrlimit(RLIMIT_AS, &rl);
#else
        (void)rl;
#endif
        alarm(seconds);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <class T>
bool refused_with(const ReadResult<T>& r, const std::string& words) {
    if (r) {
        std::fprintf(stderr, "read, not refused\n");
        return false;
    }
    if (r.error().find(words) == std::string::npos) {
        std::fprintf(stderr, "unexpected reason: %s\n", r.error().c_str());
        return false;
    }
    return true;
}

ReadResult<XScene> read_scene(const Bytes& bytes) {
    auto file = read_x_file(bytes, "probe.x");
    if (!file) return ReadResult<XScene>::fail(file.error());
    return build_x_scene(file.value(), "probe.x");
}

// A mesh of `faces` separate triangles over 3 * faces positions.
std::string triangle_soup(std::size_t faces, const std::string& children) {
    std::ostringstream s;
    s << "Mesh soup {\n" << 3 * faces << ";\n";
    for (std::size_t i = 0; i < 3 * faces; ++i) s << i % 7 << ";" << i % 5 << ";" << i % 3 << ";" << (i + 1 < 3 * faces ? "," : ";\n");
    s << faces << ";\n";
    for (std::size_t f = 0; f < faces; ++f) s << "3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";" << (f + 1 < faces ? "," : ";\n");
    s << children << "}\n";
    return s.str();
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

} // namespace

// Children named by reference are read once: thirty thousand references to
// the same normals and coordinates build what one reference builds.
TEST(HostileFiles, ReferencesToAChildAreReadOnce) {
    constexpr std::size_t kFaces = 2000;
    std::ostringstream normals;
    normals << "MeshNormals N {\n" << 3 * kFaces << ";\n";
    for (std::size_t i = 0; i < 3 * kFaces; ++i) normals << "0;1;0;" << (i + 1 < 3 * kFaces ? "," : ";\n");
    normals << kFaces << ";\n";
    for (std::size_t f = 0; f < kFaces; ++f) normals << "3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";" << (f + 1 < kFaces ? "," : ";\n");
    normals << "}\nMeshTextureCoords T {\n" << 3 * kFaces << ";\n";
    for (std::size_t i = 0; i < 3 * kFaces; ++i) normals << "0.5;0.25;" << (i + 1 < 3 * kFaces ? "," : ";\n");
    normals << "}\n";
    const std::string head = "xof 0303txt 0032\n" + normals.str();
    auto once = read_scene(bytes_of(head + triangle_soup(kFaces, "{N} {T}")));
    auto often = read_scene(bytes_of(head + triangle_soup(kFaces, repeated("{N} {T} ", 30000))));
    ASSERT_TRUE(once) << once.error();
    ASSERT_TRUE(often) << often.error();
    ASSERT_EQ(often->meshes.size(), 1u);
    const MeshData& a = once->meshes[0];
    const MeshData& b = often->meshes[0];
    EXPECT_EQ(a.vertices.size(), b.vertices.size());
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(b.vertices[0].ny, 1.0f);
    EXPECT_EQ(b.vertices[0].u, 0.5f);
}

// One position used with sixty thousand different normals: every use gets its
// own vertex with its own normal (the split is linear, not a chain walk).
TEST(HostileFiles, OnePositionWithManyNormalsSplitsIntoOneVertexEach) {
    constexpr std::size_t kFaces = 20000, kNormals = 3 * kFaces;
    std::ostringstream s;
    s << "xof 0303txt 0032\nMesh fan {\n3; 0;0;0;, 1;0;0;, 0;0;1;;\n" << kFaces << ";\n";
    for (std::size_t f = 0; f < kFaces; ++f) s << "3;0,1,2;" << (f + 1 < kFaces ? "," : ";\n");
    s << "MeshNormals {\n" << kNormals << ";\n";
    for (std::size_t n = 0; n < kNormals; ++n) s << "0;" << n << ";0;" << (n + 1 < kNormals ? "," : ";\n");
    s << kFaces << ";\n";
    for (std::size_t f = 0; f < kFaces; ++f) s << "3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";" << (f + 1 < kFaces ? "," : ";\n");
    s << "}\n}\n";
    auto scene = read_scene(bytes_of(s.str()));
    ASSERT_TRUE(scene) << scene.error();
    const MeshData& m = scene->meshes.at(0);
    ASSERT_EQ(m.vertices.size(), kNormals);
    ASSERT_EQ(m.indices.size(), kNormals);
    for (std::size_t k = 0; k < kNormals; k += 997) {
        SCOPED_TRACE(k);
        EXPECT_EQ(m.vertices[m.indices[k]].ny, float(k));
        EXPECT_EQ(m.vertices[m.indices[k]].x, k % 3 == 1 ? 1.0f : 0.0f);
    }
    // The first use of each position keeps the position's own vertex.
    EXPECT_EQ(m.indices[0], 0u);
    EXPECT_EQ(m.indices[1], 1u);
    EXPECT_EQ(m.indices[2], 2u);
}

// Files of empty objects and size fields that claim gigabytes: refused with a
// reason, and without the memory the claims would take.
TEST(HostileFiles, WhatAFileMayCostIsBoundedByItsSize) {
    const std::string empties = repeated("A{}", 1 << 20);  // 3 MiB of empty objects
    Bytes text = bytes_of("xof 0303txt 0032\n" + empties);
    Bytes packed = fixtures::ms_zip(bytes_of(empties), "tzip");
    // A size field near the cap (the blocks could back it) over one small block and junk.
    Bytes near_cap = fixtures::ms_zip(bytes_of("Frame A { }"), "tzip");
    const std::uint32_t claim = std::uint32_t(kMaxInflatedSize - 1024);
    for (int i = 0; i < 4; ++i) near_cap[16 + std::size_t(i)] = std::uint8_t(claim >> (8 * i));
    near_cap.resize(near_cap.size() + 60000, 0x55);
    Bytes four_gib = near_cap;
    for (int i = 0; i < 4; ++i) four_gib[16 + std::size_t(i)] = 0xff;
    EXPECT_TRUE(runs_within(std::size_t(96) << 20, 60, [&] {
        return refused_with(read_x_file(text, "empty.x"), "times the file's size") &&
               refused_with(read_x_file(packed, "empty.x"), "times the file's size") &&
               refused_with(read_x_file(near_cap, "claim.x"), "CK signature") &&
               refused_with(read_x_file(four_gib, "claim.x"), "above the limit of 256 MiB");
    }));
    // An honest file far larger than the allowance still reads.
    std::string frames = "xof 0303txt 0032\n";
    for (int i = 0; i < 20000; ++i)
        frames += "Frame Bone_" + std::to_string(i) + " {\n FrameTransformMatrix {\n  1.000000,0.000000,0.000000,0.000000,"
                  "0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n }\n}\n";
    auto honest = read_scene(bytes_of(frames));
    ASSERT_TRUE(honest) << honest.error();
    EXPECT_EQ(honest->frames.size(), 20000u);
}

// Headers whose sizes the bytes cannot back allocate nothing for them.
TEST(HostileFiles, HeadersThatClaimMoreThanTheBytesAllocateNothing) {
    Bytes dds(128, 0);
    auto put32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    std::memcpy(dds.data(), "DDS ", 4);
    put32(dds, 4, 124);
    put32(dds, 12, 8192);
    put32(dds, 16, 8192);
    put32(dds, 76, 32);
    put32(dds, 80, 0x4);
    std::memcpy(&dds[84], "DXT5", 4);
    Bytes bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 10, 54);
    put32(bmp, 14, 40);
    put32(bmp, 18, 8192);
    put32(bmp, 22, 8192);
    bmp[26] = 1;
    bmp[28] = 32;
    EXPECT_TRUE(runs_within(std::size_t(64) << 20, 30, [&] {
        return refused_with(read_dds(dds, "huge.dds"), "pixel data") && refused_with(read_image(dds, "huge.dds"), "pixel data") &&
               refused_with(read_image(bmp, "huge.bmp"), "pixel data");
    }));
}

// Array sizes of a template multiply without wrapping: 3226 x 3140 x 424 is
// not 64.
TEST(HostileFiles, TemplateSizesThatWrapAreRefused) {
    std::ostringstream s;
    s << "xof 0303txt 0032\ntemplate Wrap { <01234567-89ab-cdef-0123-456789abcdef> array DWORD v[3226][3140][424]; }\nWrap w { ";
    for (int i = 0; i < 64; ++i) s << i << (i < 63 ? "," : ";");
    s << " }\n";
    auto file = read_x_file(bytes_of(s.str()), "wrap.x");
    ASSERT_FALSE(file);
    EXPECT_NE(file.error().find("larger than the file"), std::string::npos) << file.error();
}

// Names with newlines and escape bytes reach messages escaped: one line.
TEST(HostileFiles, MessagesStayOnOneLine) {
    fixtures::BinaryX x;
    x.name("Mesh").name("two\nlines\x1b[2J").open().ints({1}).floats({0, 0, 0}).ints({1, 3, 0, 1, 2}).close();
    Bytes file = bytes_of("xof 0303bin 0032");
    file.insert(file.end(), x.body().begin(), x.body().end());
    auto scene = read_scene(file);
    ASSERT_FALSE(scene);
    EXPECT_EQ(scene.error().find('\n'), std::string::npos) << scene.error();
    EXPECT_EQ(scene.error().find('\x1b'), std::string::npos) << scene.error();
    EXPECT_NE(scene.error().find("two\\x0alines\\x1b[2J"), std::string::npos) << scene.error();
    EXPECT_EQ(printable("blixČ.bmp"), "blixČ.bmp");  // names in UTF-8 stay as they are
    EXPECT_EQ(printable(std::string("a\x80\xc2\x85z", 5)), "a\\x80\\xc2\\x85z");
}

// A FIFO where a model or texture should be is refused at once, not waited on.
TEST(HostileFiles, AFifoIsNotAFile) {
    const fs::path dir = fs::temp_directory_path() / ("blix-fifo-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string fifo = (dir / "level01.x").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(runs_within(std::size_t(64) << 20, 10, [&] {
        return refused_with(load_x_file(fifo), "not a regular file") && refused_with(load_md2(fifo), "not a regular file") &&
               refused_with(load_image(fifo), "not a regular file") && refused_with(load_image(dir.string()), "not a regular file");
    }));
    fs::remove_all(dir);
}
