// Point and spot lights that reach no further than their range. Fixed-function
// OpenGL lights have no range, so while a point or spot light is among the
// lights drawn, lit triangles and lines go through a small vertex program that
// lights each vertex as the fixed-function pipeline does, with the range cut
// (nothing from a light beyond it, ambient included) and the spot cone between
// theta and phi. Fragments stay fixed-function (texture stages, alpha test,
// blending). Scenes lit by directional lights alone keep the fixed pipeline.
#pragma once

#include "Device.h"

namespace blix {

class GlRangeLights {
public:
    GlRangeLights() = default;
    ~GlRangeLights();
    GlRangeLights(const GlRangeLights&) = delete;
    GlRangeLights& operator=(const GlRangeLights&) = delete;

    // Slot data, filled while the lights are handed to OpenGL (slot = GL_LIGHTi).
    void clear_slots();
    void set_slot(int slot, const Light& light);
    // True when a point or spot light is in use.
    bool needed() const { return positional_; }
    // The program would not compile or link here: lights have no range.
    bool failed() const { return failed_; }

    // Makes the program current (compiled on first use). False when the
    // driver cannot run it; the fixed pipeline is used then. `specular`: the
    // draw has specular light to add (without it the fragments skip the sum).
    bool bind(bool normalize_normals, bool vertex_diffuse, bool specular);
    // Back to the fixed pipeline.
    void unbind();
    // Forget every OpenGL object (the context is going away).
    void release();

private:
    bool compile();

    static constexpr int kSlots = kMaxActiveLights;
    int count_ = 0;
    float kind_[kSlots] = {};       // 0 directional, 1 point, 2 spot
    float range_[kSlots] = {};
    float cos_theta_[kSlots] = {};  // cosine of half the inner cone
    float cos_phi_[kSlots] = {};    // cosine of half the outer cone
    float falloff_[kSlots] = {};
    bool positional_ = false;
    bool slots_changed_ = true;

    unsigned program_ = 0;
    bool failed_ = false;
    bool bound_ = false;
    int u_count_ = -1, u_kind_ = -1, u_range_ = -1, u_cos_theta_ = -1, u_cos_phi_ = -1, u_falloff_ = -1;
    int u_normalize_ = -1, u_vertex_diffuse_ = -1, u_specular_ = -1;
    // The switches last given to the program (-1: not yet).
    int normalize_set_ = -1, vertex_diffuse_set_ = -1, specular_set_ = -1;
    bool color_sum_ = false;
};

} // namespace blix
