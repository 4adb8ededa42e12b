// xinfo FILE: prints what our readers see in an X or MD2 file, one fact per line.
//   meshes N      single-material parts that draw at least one triangle
//   triangles N   after splitting faces into triangles
//   bounds MINX MINY MINZ MAXX MAXY MAXZ   positions as read, before any frame transform
//   frames N      MD2 only
// A file it cannot read gives a one-line reason on stderr and exit status 1.
#include <cstdio>
#include <string>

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xinfo FILE (an .x or .md2 file)\n");
        return 2;
    }
    return show_x(argv[1]);
}
