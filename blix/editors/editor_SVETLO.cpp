/*
 * Keeps the light gizmo list and draws and picks it on the shell's current device. Float IDs are
 * rounded to list indices, and a deleted gizmo is marked dead rather than erased, so later indices
 * still match their lights. Drawing and picking both go through the lazily made sphere and do
 * nothing without a device.
 */
#include "editor_SVETLO.h"

#include "EngineAssets.h"
#include "Help.h"
#include "Inicializacia.h"
#include "SphereMesh.h"
#include "view_frustum.h"

#include <cmath>

namespace blix {

bool editor_SVETLO::index_of(float ID, std::size_t size, std::size_t& index)
{
    // Rounds to the nearest index; the negated test also rejects NaN. Example: 2.4 gives 2, and
    // -0.4 rounds to -0, which passes as 0; 3.0 with size 3 fails.
    const float whole = std::nearbyint(ID);
    if (!(whole >= 0.0f) || whole >= static_cast<float>(size))
        return false;
    index = static_cast<std::size_t>(whole);
    return true;
}

void editor_SVETLO::pridaj_svetlo(float ID, const Vector3& pozicia)
{
    gizmos_.push_back({ID, pozicia, true});
}

void editor_SVETLO::zmena_poziie(float ID, const Vector3& pozicia)
{
    std::size_t index = 0;
    if (index_of(ID, gizmos_.size(), index) && index != 0)
        gizmos_[index].position = pozicia;
}

void editor_SVETLO::Resetuj_oznacene_Svelo(float ID)
{
    std::size_t index = 0;
    if (index_of(ID, gizmos_.size(), index))
        gizmos_[index].alive = false;
}

void editor_SVETLO::Resetuj_Svela()
{
    gizmos_.clear();
}

const DeviceMesh* editor_SVETLO::sphere()
{
    if (!The_Device)
        return nullptr;
    // Comparing device addresses catches a replaced device, so the sphere is rebuilt on the new
    // one.
    if (!sphere_ || sphere_device_ != The_Device.get()) {
        sphere_ = DeviceMesh::create(*The_Device, Make_Sphere(kSphereRadius, kSphereSlices, kSphereStacks));
        sphere_device_ = The_Device.get();
    }
    return sphere_.get();
}

void editor_SVETLO::RenderE()
{
    const DeviceMesh* mesh = sphere();
    if (!mesh)
        return;
    // Rounded once so index i compares exactly; a negative selection, or one past the list, draws
    // no axes.
    const float selected = std::nearbyint(Selected_Light);
    for (std::size_t i = 0; i < gizmos_.size(); ++i) {
        const Light_Gizmo& gizmo = gizmos_[i];
        if (!gizmo.alive)
            continue;
        Textures().Nastav_texturu(0);
        Set_World_Transform(gizmo.position, 0, 0, 0, 1);
        mesh->draw_subset(*The_Device, 0);
        if (static_cast<float>(i) == selected) {
            const Vector3& p = gizmo.position;
            Draw_Line(p, {p.x + 2, p.y, p.z}, 1, 0, 0);
            Draw_Line(p, {p.x, p.y + 2, p.z}, 0, 1, 0);
            Draw_Line(p, {p.x, p.y, p.z + 2}, 0, 0, 1);
        }
    }
}

bool editor_SVETLO::hit(const Light_Gizmo& gizmo, float x, float y)
{
    const DeviceMesh* mesh = sphere();
    if (!mesh)
        return false;
    const Device& d = *The_Device;
    // Unprojecting through the gizmo's world matrix gives the ray in the sphere's own space, so
    // the untransformed mesh can be hit-tested.
    const Matrix world = Build_World_Matrix(gizmo.position.x, gizmo.position.y, gizmo.position.z, 0, 0, 0, 1);
    const Matrix& projection = d.transform(TransformKind::Projection);
    const Matrix& view = d.transform(TransformKind::View);
    // The second point lies past the far plane, which the perspective puts
    // behind the viewer: A - B then runs from the near plane into the scene.
    const Vector3 a = vec3_unproject({x, y, 0.0f}, d.viewport(), projection, view, world);
    const Vector3 b = vec3_unproject({x, y, kPickDepth}, d.viewport(), projection, view, world);
    std::uint32_t face = 0;
    float u = 0, v = 0, distance = 0;
    // Only the hit flag is used; face, barycentrics and distance are thrown away.
    return mesh->intersect(a, a - b, face, u, v, distance);
}

float editor_SVETLO::Zisti_oznaceny_objekt(float l_new_x, float l_new_y)
{
    float result = -1;
    for (std::size_t i = 0; i < gizmos_.size(); ++i) {
        const Light_Gizmo& gizmo = gizmos_[i];
        if (!hit(gizmo, l_new_x, l_new_y) || !gizmo.alive)
            continue;
        result = static_cast<float>(i);
        Draw_Text(" Svetlo ID : " + Number_To_Text(gizmo.light), l_new_y, l_new_x + 15);
    }
    return result;
}

editor_SVETLO& Light_Gizmos()
{
    static editor_SVETLO gizmos;
    return gizmos;
}

} // namespace blix
