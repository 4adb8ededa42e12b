/*
 * Builds an indexed sphere. The vertices run from the +y pole through the rings top to bottom to
 * the -y pole, each placed at its unit normal times the radius. Pole fans and two triangles per
 * quad between rings share one subset, with one white material, an empty texture name and a cube
 * bounding box.
 */
#include "SphereMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace blix {

assets::MeshData Make_Sphere(float radius, int slices, int stacks)
{
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    assets::MeshData mesh;
    mesh.name = "sphere";
    auto add = [&](float nx, float ny, float nz) {
        mesh.vertices.push_back({nx * radius, ny * radius, nz * radius, nx, ny, nz, 0, 0});
    };
    add(0, 1, 0);
    for (int stack = 1; stack < stacks; ++stack) {
        // polar is measured from +y: ring k sits at k*pi/stacks, so stacks 6 puts five rings at
        // 30, 60, ..., 150 degrees.
        const double polar = std::numbers::pi * stack / stacks;
        for (int slice = 0; slice < slices; ++slice) {
            const double around = 2 * std::numbers::pi * slice / slices;
            add(float(std::sin(polar) * std::sin(around)), float(std::cos(polar)),
                float(std::sin(polar) * std::cos(around)));
        }
    }
    add(0, -1, 0);
    // The top pole is vertex 0, so ring 1 slice 0 is vertex 1; slice % slices wraps slice + 1 back
    // to 0 on the last slice, closing the ring. Example with 6 slices: ring(2, 6) = 1 + 6 + 0 = 7.
    const auto ring = [&](int stack, int slice) { return std::uint32_t(1 + (stack - 1) * slices + slice % slices); };
    const std::uint32_t bottom = std::uint32_t(mesh.vertices.size() - 1);
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    // Seen from outside, x to z runs clockwise round +y, so (ring i, ring i+1)
    // walks clockwise and the faces below are clockwise from outside.
    for (int slice = 0; slice < slices; ++slice)
        triangle(0, ring(1, slice), ring(1, slice + 1));
    // stacks - 1 rings leave stacks - 2 bands; with stacks 2 there is one ring and no band.
    for (int stack = 1; stack + 1 < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice) {
            triangle(ring(stack, slice), ring(stack + 1, slice), ring(stack + 1, slice + 1));
            triangle(ring(stack, slice), ring(stack + 1, slice + 1), ring(stack, slice + 1));
        }
    // The bottom fan takes ring points in reverse order because the ring's direction flips when
    // seen from below.
    for (int slice = 0; slice < slices; ++slice)
        triangle(bottom, ring(stacks - 1, slice + 1), ring(stacks - 1, slice));
    mesh.subsets.push_back({0, 0, std::uint32_t(mesh.indices.size())});
    assets::Material white;
    white.diffuse = white.ambient = {1, 1, 1, 1};
    mesh.materials.push_back(white);
    mesh.texture_names.emplace_back();
    mesh.box_min = {-radius, -radius, -radius};
    mesh.box_max = {radius, radius, radius};
    return mesh;
}

} // namespace blix
