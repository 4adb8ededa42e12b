// editor_SVETLO: the light gizmos of the editor mode. One small sphere per
// light, drawn at the light's position, picked with the mouse, and three
// axis lines on the selected one. Gizmo index and light index coincide:
// whoever adds a light in editor mode adds its gizmo right after it.
#pragma once

#include "DeviceMesh.h"
#include "Math.h"

#include <memory>
#include <vector>

namespace blix {

struct Light_Gizmo {
    float light = 0;          // index of the light in the light table
    Vector3 position{0, 0, 0};
    bool alive = true;        // false once the light was deleted
};

class editor_SVETLO {
public:
    static constexpr float kSphereRadius = 0.5f;
    static constexpr int kSphereSlices = 6, kSphereStacks = 6;
    static constexpr float kPickDepth = 20.0f;

    // Appends a living gizmo for light `ID`.
    void pridaj_svetlo(float ID, const Vector3& pozicia);
    // Moves gizmo `ID`; gizmo 0 (the sun) and indices outside the list are
    // left alone.
    void zmena_poziie(float ID, const Vector3& pozicia);
    // Marks gizmo `ID` dead (no longer drawn or picked); a bad index does nothing.
    void Resetuj_oznacene_Svelo(float ID);
    // Empties the list.
    void Resetuj_Svela();
    // Draws the living gizmos on the shell's device, with axis lines on
    // Selected_Light. Does nothing without a device.
    void RenderE();
    // Index of the living gizmo under the pointer (window pixels), -1 for
    // none; every living hit gets the label " Svetlo ID : <light>" beside the
    // pointer, and the highest index wins.
    float Zisti_oznaceny_objekt(float l_new_x, float l_new_y);

    float count() const { return static_cast<float>(gizmos_.size()); }
    const std::vector<Light_Gizmo>& gizmos() const { return gizmos_; }

private:
    // The sphere for the shell's current device, made again after the device
    // was replaced. Null without a device.
    const DeviceMesh* sphere();
    bool hit(const Light_Gizmo& gizmo, float x, float y);
    static bool index_of(float ID, std::size_t size, std::size_t& index);

    std::vector<Light_Gizmo> gizmos_;
    std::shared_ptr<DeviceMesh> sphere_;
    const void* sphere_device_ = nullptr;
};

// The program's one gizmo list (made on first use, lives for the run).
editor_SVETLO& Light_Gizmos();

} // namespace blix
