/*
 * Lights vertices on the CPU: eye_lights moves each enabled light into eye space once per draw and
 * cleans its parameters, then light_vertices takes each vertex to eye space and sums emissive,
 * global ambient and each light's ambient, diffuse and specular terms, clamping the sums to 0..1.
 * same_lights_but_placement compares two light sets on every light field except position and
 * direction.
 */
#include "VertexLighting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace blix {

namespace {

// A light already in eye space with cleaned parameters, so the per-vertex loop does no matrix work
// for lights.
struct EyeLight {
    int kind; // 0 directional, 1 point, 2 spot
    Vector3 position;  // eye space (points and spots)
    Vector3 direction; // towards the light (directional), the spot's axis (spot)
    ColorValue ambient, diffuse, specular;
    float c, l, q;     // attenuation
    float range, cos_theta, cos_phi, falloff;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vector3 times(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// The rows of the inverse transpose of the upper 3 x 3 of `m`, for normals
// (the identity when it has no inverse).
void normal_matrix(const Matrix& m, float out[3][3])
{
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    // A, B, C are the cofactors of the first row, so det is the expansion along that row.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // A singular or non-finite matrix gives the identity, leaving normals untransformed instead of
    // dividing by zero.
    if (det == 0.0f || !std::isfinite(det)) {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                out[r][k] = r == k ? 1.0f : 0.0f;
        return;
    }
    // The inverse transposed is the cofactor matrix over the determinant.
    const float inv = 1.0f / det;
    out[0][0] = A * inv;
    out[0][1] = B * inv;
    out[0][2] = C * inv;
    // The remaining cofactors with their alternating signs; a uniform scale by 2 gives det 8,
    // diagonal cofactors 4, and so 0.5 on the diagonal, undoing the scale on normals.
    out[1][0] = -(b * i - c * h) * inv;
    out[1][1] = (a * i - c * g) * inv;
    out[1][2] = -(a * h - b * g) * inv;
    out[2][0] = (b * f - c * e) * inv;
    out[2][1] = -(a * f - c * d) * inv;
    out[2][2] = (a * e - b * d) * inv;
}

std::vector<EyeLight> eye_lights(const DeviceState& state)
{
    std::vector<EyeLight> lights;
    // Enabled lights are taken in index order until kMaxActiveLights are collected; any enabled
    // light after that is ignored.
    for (std::size_t i = 0; i < state.lights.size() && lights.size() < static_cast<std::size_t>(kMaxActiveLights); ++i) {
        if (!state.lights_enabled[i])
            continue;
        const Light& s = state.lights[i];
        EyeLight e{};
        e.ambient = s.ambient;
        e.diffuse = s.diffuse;
        e.specular = s.specular;
        if (s.type == LightType::Directional) {
            e.kind = 0;
            // The direction is negated so it points from the surface towards the light, as the N·L
            // term needs.
            e.direction = vec3_normalize(vec3_transform_normal(times(s.direction, -1.0f), state.view));
        } else {
            e.kind = s.type == LightType::Spot ? 2 : 1;
            e.position = vec3_transform_coord(s.position, state.view);
            e.direction = vec3_normalize(vec3_transform_normal(s.direction, state.view));
            // All three factors zero is treated as constant attenuation 1; negative factors are
            // clamped to 0.
            const bool none = s.attenuation0 == 0.0f && s.attenuation1 == 0.0f && s.attenuation2 == 0.0f;
            e.c = none ? 1.0f : std::max(0.0f, s.attenuation0);
            e.l = std::max(0.0f, s.attenuation1);
            e.q = std::max(0.0f, s.attenuation2);
            // A NaN range becomes -1, so the range test skips the light at every vertex.
            e.range = std::isnan(s.range) ? -1.0f : s.range;
            // Theta and phi are whole cone angles, hence the cosines of their halves. cos_theta is
            // kept at least cos_phi so the inner cone never reaches outside the outer one: theta
            // 0.5 and phi 1.0 give about 0.969 and 0.878.
            const float theta = std::clamp(s.theta, 0.0f, kPi), phi = std::clamp(s.phi, 0.0f, kPi);
            e.cos_phi = std::cos(phi * 0.5f);
            e.cos_theta = std::max(std::cos(theta * 0.5f), e.cos_phi);
            // A non-finite falloff becomes 1, a linear fade; other values are clamped to 0..128.
            e.falloff = std::isfinite(s.falloff) ? std::clamp(s.falloff, 0.0f, 128.0f) : 1.0f;
        }
        lights.push_back(e);
    }
    return lights;
}

bool same_colour(const ColorValue& a, const ColorValue& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

void light_vertices(const DrawCall& call, const DeviceState& state, std::vector<float>& out)
{
    // Zero-filled first, so a call with no vertices or with pre-transformed ones still yields
    // kLitValues zeros per vertex.
    out.assign(static_cast<std::size_t>(call.vertex_count) * kLitValues, 0.0f);
    if (!call.vertices || call.layout.pretransformed)
        return;
    const VertexLayout& layout = call.layout;
    // Positions go to eye space through world then view; normals go through the inverse transpose
    // of its upper 3 x 3, which keeps them perpendicular under non-uniform scale.
    const Matrix model_view = state.world * state.view;
    float nm[3][3];
    normal_matrix(model_view, nm);
    const std::vector<EyeLight> lights = eye_lights(state);
    const auto rs = [&state](RenderState s) { return state.render[static_cast<std::size_t>(s)]; };
    const bool normalize = rs(RenderState::NormalizeNormals) != 0;
    // The vertex's own colour replaces the material diffuse only when the format has one and
    // ColorVertex is on.
    const bool vertex_diffuse = layout.diffuse >= 0 && rs(RenderState::ColorVertex) != 0;
    const bool specular = rs(RenderState::SpecularEnable) != 0;
    const Material& m = state.material;
    // The Ambient render state is a packed colour whose alpha is forced opaque.
    const ColorValue global = color_from_argb(rs(RenderState::Ambient) | 0xFF000000u);
    const float shininess = std::clamp(m.power, 0.0f, 128.0f);
    for (std::uint32_t v = 0; v < call.vertex_count; ++v) {
        const std::uint8_t* vertex = call.vertices + static_cast<std::size_t>(v) * layout.stride;
        Vector3 position;
        // Attributes are read with memcpy at their layout offsets, so the vertex bytes need no
        // particular alignment.
        std::memcpy(&position, vertex + layout.position, sizeof position);
        Vector3 normal{0, 0, 0};
        if (layout.normal >= 0)
            std::memcpy(&normal, vertex + layout.normal, sizeof normal);
        const Vector3 p = vec3_transform_coord(position, model_view);
        Vector3 n{normal.x * nm[0][0] + normal.y * nm[1][0] + normal.z * nm[2][0],
                  normal.x * nm[0][1] + normal.y * nm[1][1] + normal.z * nm[2][1],
                  normal.x * nm[0][2] + normal.y * nm[1][2] + normal.z * nm[2][2]};
        if (normalize)
            n = vec3_normalize(n);
        ColorValue diffuse = m.diffuse;
        if (vertex_diffuse) {
            std::uint32_t argb;
            std::memcpy(&argb, vertex + layout.diffuse, sizeof argb);
            diffuse = color_from_argb(argb);
        }
        const float length = vec3_length(p);
        // The viewer sits at the eye-space origin, so the way to the eye is the negated,
        // normalised position; a vertex at the origin uses +z.
        const Vector3 to_eye = length > 0.0f ? times(p, -1.0f / length) : Vector3{0, 0, 1};
        // Primary colour starts from emissive plus material ambient times global ambient; specular
        // is summed apart.
        float r = m.emissive.r + m.ambient.r * global.r, g = m.emissive.g + m.ambient.g * global.g,
              b = m.emissive.b + m.ambient.b * global.b;
        float sr = 0, sg = 0, sb = 0;
        for (const EyeLight& e : lights) {
            Vector3 l;
            float strength = 1.0f;
            if (e.kind == 0) {
                l = e.direction;
            } else {
                const Vector3 d = e.position - p;
                const float dist = vec3_length(d);
                // Beyond its range a light adds nothing, not even ambient.
                if (dist > e.range)
                    continue;
                // A vertex exactly at the light uses its own normal as the light direction.
                l = dist > 0.0f ? times(d, 1.0f / dist) : n;
                const float k = e.c + e.l * dist + e.q * dist * dist;
                // Attenuation is 1 / (c + l·d + q·d²): c 1, l 0.5 at distance 2 gives 0.5.
                strength = k > 0.0f ? 1.0f / k : 1.0f;
                if (e.kind == 2) {
                    // rho is the cosine between the spot axis and the ray from light to vertex. At
                    // or beyond the outer cone the light is skipped; between the cones t runs from
                    // 0 at phi to 1 at theta and is raised to falloff, so t 0.5 with falloff 2
                    // gives 0.25.
                    const float rho = vec3_dot(e.direction, times(l, -1.0f));
                    if (rho <= e.cos_phi)
                        continue;
                    if (rho < e.cos_theta) {
                        const float t = (rho - e.cos_phi) / std::max(e.cos_theta - e.cos_phi, 1e-6f);
                        strength *= e.falloff == 1.0f ? t : std::pow(t, e.falloff);
                    }
                }
            }
            // Light ambient is added even when the vertex faces away, scaled by attenuation and
            // spot factor.
            r += strength * e.ambient.r * m.ambient.r;
            g += strength * e.ambient.g * m.ambient.g;
            b += strength * e.ambient.b * m.ambient.b;
            const float ndl = vec3_dot(n, l);
            if (ndl > 0.0f) {
                r += strength * ndl * e.diffuse.r * diffuse.r;
                g += strength * ndl * e.diffuse.g * diffuse.g;
                b += strength * ndl * e.diffuse.b * diffuse.b;
                if (specular) {
                    // Blinn half vector between the light and eye directions; shininess 0 makes
                    // the power 1, full specular wherever N·L is positive.
                    const float ndh = std::max(vec3_dot(n, vec3_normalize(l + to_eye)), 0.0f);
                    const float power = shininess > 0.0f ? std::pow(ndh, shininess) : 1.0f;
                    sr += strength * power * e.specular.r * m.specular.r;
                    sg += strength * power * e.specular.g * m.specular.g;
                    sb += strength * power * e.specular.b * m.specular.b;
                }
            }
        }
        float* o = out.data() + static_cast<std::size_t>(v) * kLitValues;
        o[0] = clamp01(r);
        o[1] = clamp01(g);
        o[2] = clamp01(b);
        // Alpha is the diffuse alpha, from the vertex or the material, untouched by lighting.
        o[3] = clamp01(diffuse.a);
        o[4] = clamp01(sr);
        o[5] = clamp01(sg);
        o[6] = clamp01(sb);
    }
}

// Disabled lights are skipped, since their values give nothing to light_vertices.
bool same_lights_but_placement(const DeviceState& a, const DeviceState& b)
{
    if (a.lights.size() != b.lights.size() || a.lights_enabled != b.lights_enabled)
        return false;
    for (std::size_t i = 0; i < a.lights.size(); ++i) {
        if (!a.lights_enabled[i])
            continue;
        const Light& x = a.lights[i];
        const Light& y = b.lights[i];
        if (x.type != y.type || !same_colour(x.diffuse, y.diffuse) || !same_colour(x.specular, y.specular) ||
            !same_colour(x.ambient, y.ambient))
            return false;
        // Floats are compared as bytes, as colours are in same_colour: an identical NaN matches,
        // but 0.0 and -0.0 differ.
        const float xs[] = {x.range, x.falloff, x.attenuation0, x.attenuation1, x.attenuation2, x.theta, x.phi};
        const float ys[] = {y.range, y.falloff, y.attenuation0, y.attenuation1, y.attenuation2, y.theta, y.phi};
        if (std::memcmp(xs, ys, sizeof xs) != 0)
            return false;
    }
    return true;
}

} // namespace blix
