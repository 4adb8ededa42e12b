// The xinfo inspector as modders run it: one fact per line on success, one
// line on stderr and exit status 1 for a file it cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CorpusDir.h"
#include "Image.h"
#include "XMesh.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct XinfoRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the BLIX_XINFO program through the shell with both paths in single quotes, so names with
// spaces stay one argument. Stderr goes to a temporary file named after this process's id, and
// stdout is read from the pipe in chunks of up to 512 bytes.
XinfoRun xinfo(const std::string& file) {
    const std::string err_path = "/tmp/xinfo-err-" + std::to_string(getpid());
    XinfoRun r;
    FILE* pipe = popen(("'" + std::string(BLIX_XINFO) + "' '" + file + "' 2>" + err_path).c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
    int status = pclose(pipe);
    // Status stays -1 unless the program ended with exit(). A run ended by a signal is never
    // mistaken for status 0.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err_path);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    // The error file is deleted after each run, so the next call in this process never reads an
    // old message.
    std::remove(err_path.c_str());
    return r;
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scratch folder of its own, removed afterwards.
struct Scratch {
    // The folder's name carries the process id. The constructor creates it and the destructor
    // deletes it with everything inside.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("xinfo-" + std::to_string(getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

} // namespace

TEST(Xinfo, PrintsOneFactPerLine) {
    SKIP_WITHOUT_CORPUS();
    const std::string corpus = corpus::dir().string();
    XinfoRun x = xinfo(corpus + "/x/dxsdk-heli.x");
    EXPECT_EQ(x.status, 0) << x.err;
    // The meshes and triangles lines are compared exactly, up to where the bounds line begins.
    EXPECT_EQ(x.out.substr(0, x.out.find("bounds")), "meshes 9\ntriangles 793\n");
    EXPECT_NE(x.out.find("\nbounds -6.0625701 -1.499825 -6.81128502 6.0625701 1.499825 6.81128502\n"), std::string::npos) << x.out;

    XinfoRun m = xinfo(corpus + "/md2/flag.md2");
    EXPECT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(m.out, "meshes 1\ntriangles 204\nbounds -1.29774404 0.100000001 0 1.24409151 42.4300003 99.5999985\nframes 10\n");
}

// The generated media: the facts agree with what the readers give the engine.
TEST(Xinfo, PrintsTheFactsOfTheGeneratedMedia) {
    const std::string media = BLIX_MEDIA_DIR;
    auto scene = blix::assets::load_x_scene(media + "/FileX/level01.x");
    ASSERT_TRUE(scene) << scene.error();
    // Each mesh adds its used subsets, not 1, because xinfo's "meshes" count is compared against
    // this sum.
    std::size_t parts = 0, triangles = 0;
    for (const auto& m : scene->meshes) {
        parts += m.used_subset_count();
        triangles += m.triangle_count();
    }
    XinfoRun x = xinfo(media + "/FileX/level01.x");
    EXPECT_EQ(x.status, 0) << x.err;
    EXPECT_EQ(x.out.substr(0, x.out.find("bounds")), "meshes " + std::to_string(parts) + "\ntriangles " + std::to_string(triangles) + "\n");
    // Three lines means meshes, triangles and bounds, with no frames line for an .x file.
    EXPECT_EQ(std::count(x.out.begin(), x.out.end(), '\n'), 3) << x.out;

    XinfoRun m = xinfo(media + "/MD2/Bomber01.md2");
    EXPECT_EQ(m.status, 0) << m.err;
    // rfind at position 0 is a prefix test: the output must begin with these two lines.
    EXPECT_EQ(m.out.rfind("meshes 1\ntriangles ", 0), 0u) << m.out;
    EXPECT_NE(m.out.find("\nframes "), std::string::npos) << m.out;

    // Images through the texture manager's reader: size and format.
    struct Image { const char* file; const char* format; };
    for (const Image& i : {Image{"/Maps/nic.bmp", "BMP"}, Image{"/Maps/len01.dds", "DDS"}, Image{"/Maps/plocha/UVOD.bmp", "BMP"}}) {
        SCOPED_TRACE(i.file);
        auto image = blix::assets::load_image(media + i.file);
        ASSERT_TRUE(image) << image.error();
        XinfoRun r = xinfo(media + i.file);
        EXPECT_EQ(r.status, 0) << r.err;
        // An image gives exactly two lines, and its size must match what load_image read.
        EXPECT_EQ(r.out, "size " + std::to_string(image->width) + " " + std::to_string(image->height) + "\nformat " + i.format + "\n");
    }
}

TEST(Xinfo, UnreadableFileGivesOneLineAndStatus1) {
    Scratch scratch;
    const std::string media = BLIX_MEDIA_DIR;
    const auto& dir = scratch.dir;
    // Damaged copies of the generated media and files that are no media at all.
    const std::string picture = slurp(media + "/Maps/plocha/UVOD.bmp");
    const std::string md2 = slurp(media + "/MD2/Bomber01.md2");
    const std::string level = slurp(media + "/FileX/level01.x");
    // The checks below take slices of these files, so each must be long enough to cut.
    ASSERT_GT(picture.size(), 500u);
    ASSERT_GT(md2.size(), 68u);
    // A BMP cut to its first 500 bytes, under a name containing a space.
    write(dir / "O autoroch.bmp", picture.substr(0, 500));
    // Bytes 24..27 of an MD2 header hold the vertex count; zeroing them keeps the rest of the file
    // intact.
    write(dir / "zero-vertices.md2", md2.substr(0, 24) + std::string(4, '\0') + md2.substr(28));
    write(dir / "cut.x", level.substr(0, level.size() / 2));
    write(dir / "names.x", "xof 0303txt 0032\nMesh bad\x1b[31m { 1; 0;0;0;; 1; 3;0,1,2;; }\n");
    write(dir / "notes.jpg", "just some text");
    // The "DDS " magic and a 124-byte zeroed header, with no pixel data after it.
    write(dir / "header-only.dds", "DDS " + std::string(124, '\0'));
    // missing.x is never written, so this case covers a file that does not exist.
    for (const std::string file : {"O autoroch.bmp", "zero-vertices.md2", "cut.x", "names.x", "notes.jpg", "header-only.dds", "missing.x"}) {
        SCOPED_TRACE(file);
        XinfoRun r = xinfo((dir / file).string());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        // The first newline must be the last character, so stderr holds exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    }
}
