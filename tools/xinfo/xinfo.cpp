// xinfo FILE: prints what our readers see in an X or MD2 file, one fact per line.
//   meshes N      single-material parts that draw at least one triangle
//   triangles N   after splitting faces into triangles
//   bounds MINX MINY MINZ MAXX MAXY MAXZ   positions as read, before any frame transform
//   frames N      MD2 only
// Images (BMP, JPEG, DDS) print their size and format instead (ImageInfo.h);
// scene (.scena) and light (.light) files one line per record and a count (WorldFiles.h).
// A file it cannot read gives a one-line reason on stderr and exit status 1.
#include <algorithm>
#include <cstdio>
#include <string>

#include "ImageInfo.h"
#include "Md2File.h"
#include "WorldFiles.h"
#include "XMesh.h"

using namespace blix::assets;

namespace {

void print_bounds(const float mn[3], const float mx[3]) {
    std::printf("bounds %.9g %.9g %.9g %.9g %.9g %.9g\n", mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]);
}

int show_x(const std::string& path) {
    auto scene = load_x_scene(path);
    if (!scene) {
        std::fprintf(stderr, "%s\n", scene.error().c_str());
        return 1;
    }
    std::size_t parts = 0, triangles = 0;
    float mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0};
    bool any = false;
    for (const MeshData& m : scene->meshes) {
        parts += m.used_subset_count();
        triangles += m.triangle_count();
        if (m.vertices.empty()) continue;
        for (int k = 0; k < 3; ++k) {
            if (!any || m.box_min[k] < mn[k]) mn[k] = m.box_min[k];
            if (!any || m.box_max[k] > mx[k]) mx[k] = m.box_max[k];
        }
        any = true;
    }
    std::printf("meshes %zu\ntriangles %zu\n", parts, triangles);
    print_bounds(mn, mx);
    return 0;
}

int show_md2(const std::string& path) {
    auto model = load_md2(path);
    if (!model) {
        std::fprintf(stderr, "%s\n", model.error().c_str());
        return 1;
    }
    // Frame 0 as stored, in the file's own axes.
    const Md2Frame& f = model->frames.front();
    const auto vertices = model->frame_vertices(0);
    float mn[3], mx[3];
    for (std::size_t i = 0; i < vertices.size() / 4; ++i) {
        for (int k = 0; k < 3; ++k) {
            float p = vertices[4 * i + std::size_t(k)] * f.scale[k] + f.translate[k];
            if (i == 0 || p < mn[k]) mn[k] = p;
            if (i == 0 || p > mx[k]) mx[k] = p;
        }
    }
    std::printf("meshes 1\ntriangles %zu\n", model->triangles.size());
    print_bounds(mn, mx);
    std::printf("frames %zu\n", model->frames.size());
    return 0;
}

bool starts_with(const std::string& path, const char magic[4]) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[4] = {};
    bool ok = std::fread(head, 1, 4, f) == 4 && std::equal(head, head + 4, magic);
    std::fclose(f);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xinfo FILE (an .x, .md2, .bmp, .jpg, .dds, .scena or .light file)\n");
        return 2;
    }
    std::string path = argv[1];
    // Scene and light files have no signature: known by their extension.
    if (xinfo::is_world_file(path)) return xinfo::show_world_file(path);
    if (starts_with(path, "IDP2")) return show_md2(path);
    if (starts_with(path, "xof ")) return show_x(path);
    if (xinfo::looks_like_image(path)) return xinfo::show_image(path);
    // Neither signature: let the X reader name the problem (missing file, bad header).
    return show_x(path);
}
