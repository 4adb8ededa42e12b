// Every X and MD2 file of the shared corpus (files from elsewhere, not written
// here) read by our readers and by Assimp: mesh count, triangle count and the
// bounds of the positions must agree. The files under invalid/ must be refused,
// and cut or bit-flipped copies of every file must be refused or read, never crash.
// The corpus tests skip where the corpus is absent (a bare clone); the same
// checks run on the build's own generated media everywhere.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <random>

#include "CorpusDir.h"
#include "Md2File.h"
#include "XMesh.h"

using namespace blix::assets;
namespace fs = std::filesystem;

namespace {

struct Summary {
    std::size_t meshes = 0;
    std::size_t triangles = 0;
    float min[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float max[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    void widen(float x, float y, float z) {
        const float p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    }
};

bool is_md2(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".md2";
}

std::vector<fs::path> corpus_files(bool invalid) {
    std::vector<fs::path> out;
    for (const char* kind : {"x", "md2"}) {
        fs::path dir = corpus::dir() / kind;
        if (invalid) dir /= "invalid";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (e.is_regular_file() && (ext == ".x" || ext == ".md2")) out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Our readers' view, as xinfo prints it.
ReadResult<Summary> ours(const std::vector<std::uint8_t>& bytes, const std::string& label, bool md2) {
    Summary s;
    if (md2) {
        auto m = read_md2(bytes, label);
        if (!m) return ReadResult<Summary>::fail(m.error());
        s.meshes = 1;
        s.triangles = m->triangles.size();
        const Md2Frame& f = m->frames.front();
        const auto raw = m->frame_vertices(0);
        for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
            s.widen(raw[i] * f.scale[0] + f.translate[0], raw[i + 1] * f.scale[1] + f.translate[1], raw[i + 2] * f.scale[2] + f.translate[2]);
        return ReadResult<Summary>::ok(s);
    }
    auto x = read_x_file(bytes, label);
    if (!x) return ReadResult<Summary>::fail(x.error());
    auto scene = build_x_scene(x.value(), label);
    if (!scene) return ReadResult<Summary>::fail(scene.error());
    for (const MeshData& m : scene->meshes) {
        s.meshes += m.used_subset_count();
        s.triangles += m.triangle_count();
        if (!m.vertices.empty()) {
            s.widen(m.box_min[0], m.box_min[1], m.box_min[2]);
            s.widen(m.box_max[0], m.box_max[1], m.box_max[2]);
        }
    }
    return ReadResult<Summary>::ok(s);
}

// Assimp's view. It splits meshes by material, and it turns X files into its
// right-handed axes by negating z; that is undone here.
bool assimp(const fs::path& path, bool md2, Summary& s, std::string& error) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_Triangulate);
    if (!scene) {
        error = importer.GetErrorString();
        return false;
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh* m = scene->mMeshes[i];
        ++s.meshes;
        for (unsigned f = 0; f < m->mNumFaces; ++f) s.triangles += m->mFaces[f].mNumIndices == 3;
        for (unsigned v = 0; v < m->mNumVertices; ++v) {
            const aiVector3D& p = m->mVertices[v];
            s.widen(p.x, p.y, md2 ? p.z : -p.z);
        }
    }
    return true;
}

std::vector<std::uint8_t> read_all(const fs::path& p) {
    auto r = read_file_bytes(p.string());
    EXPECT_TRUE(r) << r.error();
    return r ? std::move(r).value() : std::vector<std::uint8_t>{};
}

void expect_same_as_assimp(const std::vector<fs::path>& files) {
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const bool md2 = is_md2(path);
        auto mine = ours(read_all(path), path.filename().string(), md2);
        ASSERT_TRUE(mine) << mine.error();
        Summary theirs;
        std::string error;
        if (!assimp(path, md2, theirs, error)) {
            // Assimp refuses a scene without geometry (frames only); we read it as empty.
            EXPECT_NE(error.find("mNumMeshes is 0"), std::string::npos) << error;
            EXPECT_EQ(mine->meshes, 0u);
            EXPECT_EQ(mine->triangles, 0u);
            continue;
        }
        EXPECT_EQ(mine->meshes, theirs.meshes);
        EXPECT_EQ(mine->triangles, theirs.triangles);
        for (int k = 0; k < 3; ++k) {
            const float tol_min = 1e-5f * std::max(1.0f, std::fabs(theirs.min[k]));
            const float tol_max = 1e-5f * std::max(1.0f, std::fabs(theirs.max[k]));
            EXPECT_NEAR(mine->min[k], theirs.min[k], tol_min) << "axis " << k;
            EXPECT_NEAR(mine->max[k], theirs.max[k], tol_max) << "axis " << k;
        }
    }
}

void expect_damaged_copies_fail_cleanly(const std::vector<fs::path>& files) {
    std::mt19937 rng(20261215);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const bool md2 = is_md2(path);
        const std::vector<std::uint8_t> whole = read_all(path);
        // Large text files are cut only near the front, where all kinds of objects start.
        const std::size_t span = std::min<std::size_t>(whole.size(), 200000);
        for (int i = 0; i < 12; ++i) {
            std::size_t at = i == 0 ? whole.size() - 1 : std::size_t(rng() % span);
            std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(at));
            auto r = ours(cut, "cut", md2);
            if (!r) {
                EXPECT_FALSE(r.error().empty());
            }
        }
        for (int i = 0; i < 12; ++i) {
            std::vector<std::uint8_t> flipped(whole.begin(), whole.begin() + std::ptrdiff_t(span));
            for (int k = 0; k < 4; ++k) flipped[rng() % span] ^= std::uint8_t(1u << (rng() % 8));
            auto r = ours(flipped, "flipped", md2);
            if (!r) {
                EXPECT_FALSE(r.error().empty());
            }
        }
    }
}

// The X and MD2 files the build generates (levels, plane, models, character).
std::vector<fs::path> generated_media() {
    std::vector<fs::path> out;
    for (const char* folder : {"FileX", "models", "MD2"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(BLIX_MEDIA_DIR) / folder, ec)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (e.is_regular_file() && (ext == ".x" || ext == ".md2")) out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(Corpus, EveryFileMatchesAssimp) {
    SKIP_WITHOUT_CORPUS();
    const auto files = corpus_files(false);
    ASSERT_GE(files.size(), 30u) << "corpus incomplete at " << corpus::dir();
    expect_same_as_assimp(files);
}

TEST(Corpus, InvalidFilesAreRefusedWithAReason) {
    SKIP_WITHOUT_CORPUS();
    const auto files = corpus_files(true);
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string label = path.filename().string();
        auto mine = ours(read_all(path), label, is_md2(path));
        ASSERT_FALSE(mine);
        EXPECT_EQ(mine.error().rfind(label + ": ", 0), 0u) << mine.error();
        EXPECT_GT(mine.error().size(), label.size() + 10) << mine.error();
    }
}

TEST(Corpus, CutAndBitFlippedCopiesFailCleanlyOrLoad) {
    SKIP_WITHOUT_CORPUS();
    expect_damaged_copies_fail_cleanly(corpus_files(false));
}

// The same on the media the build generates, which every clone has.
TEST(GeneratedMedia, EveryMeshFileMatchesAssimp) {
    const auto files = generated_media();
    ASSERT_GE(files.size(), 10u) << "generated media missing at " << BLIX_MEDIA_DIR;
    expect_same_as_assimp(files);
}

TEST(GeneratedMedia, CutAndBitFlippedCopiesFailCleanlyOrLoad) {
    expect_damaged_copies_fail_cleanly(generated_media());
}
