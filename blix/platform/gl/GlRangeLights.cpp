/*
 * Keeps per-slot range, kind and spot-cone data for the lights handed to OpenGL, and feeds it to a
 * vertex program that relights each vertex with a range cut. clear_slots and set_slot fill the
 * arrays and mark them changed; bind compiles the program on first use, makes it current and sends
 * only what changed since the last call; unbind returns to the fixed pipeline; release drops the
 * program so the next bind compiles it again. Positions, colours, attenuation and spot direction
 * come from the fixed-function light state, so only the values kept here are passed as uniforms.
 */
#include "GlRangeLights.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace blix {

namespace {

// Eye-space lighting per vertex, as the fixed pipeline does it (local
// viewer, separate specular), plus the range and the spot cone.
const char* const kVertexSource = R"(#version 120
uniform int u_count;
uniform float u_kind[8];
uniform float u_range[8];
uniform float u_cos_theta[8];
uniform float u_cos_phi[8];
uniform float u_falloff[8];
uniform bool u_normalize;
uniform bool u_vertex_diffuse;
uniform bool u_specular;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 p = eye.xyz / eye.w;
    vec3 n = gl_NormalMatrix * gl_Normal;
    if (u_normalize)
        n = normalize(n);
    vec4 diffuse = u_vertex_diffuse ? gl_Color : gl_FrontMaterial.diffuse;
    vec3 to_eye = length(p) > 0.0 ? -normalize(p) : vec3(0.0, 0.0, 1.0);
    vec3 colour = gl_FrontMaterial.emission.rgb + gl_FrontMaterial.ambient.rgb * gl_LightModel.ambient.rgb;
    vec3 shine = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= u_count)
            break;
        vec3 l;
        float strength = 1.0;
        if (u_kind[i] < 0.5) {
            l = normalize(gl_LightSource[i].position.xyz);
        } else {
            vec3 d = gl_LightSource[i].position.xyz - p;
            float dist = length(d);
            if (dist > u_range[i])
                continue;
            l = dist > 0.0 ? d / dist : n;
            float k = gl_LightSource[i].constantAttenuation + gl_LightSource[i].linearAttenuation * dist +
                      gl_LightSource[i].quadraticAttenuation * dist * dist;
            strength = k > 0.0 ? 1.0 / k : 1.0;
            if (u_kind[i] > 1.5) {
                float rho = dot(normalize(gl_LightSource[i].spotDirection), -l);
                if (rho <= u_cos_phi[i])
                    continue;
                if (rho < u_cos_theta[i]) {
                    float t = (rho - u_cos_phi[i]) / max(u_cos_theta[i] - u_cos_phi[i], 1e-6);
                    strength *= u_falloff[i] == 1.0 ? t : pow(t, u_falloff[i]);
                }
            }
        }
        colour += strength * gl_LightSource[i].ambient.rgb * gl_FrontMaterial.ambient.rgb;
        float ndl = dot(n, l);
        if (ndl > 0.0) {
            colour += strength * ndl * gl_LightSource[i].diffuse.rgb * diffuse.rgb;
            if (u_specular) {
                float ndh = max(dot(n, normalize(l + to_eye)), 0.0);
                float power = gl_FrontMaterial.shininess > 0.0 ? pow(ndh, gl_FrontMaterial.shininess) : 1.0;
                shine += strength * power * gl_LightSource[i].specular.rgb * gl_FrontMaterial.specular.rgb;
            }
        }
    }
    gl_FrontColor = vec4(clamp(colour, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));
    gl_BackColor = gl_FrontColor;
    gl_FrontSecondaryColor = vec4(clamp(shine, 0.0, 1.0), 0.0);
    gl_BackSecondaryColor = gl_FrontSecondaryColor;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_Position = ftransform();
}
)";

} // namespace

// The destructor deletes no OpenGL object; release does that while the context still exists.
GlRangeLights::~GlRangeLights() = default;

// count_ of zero makes the shader loop stop at once; the arrays keep their old values, but nothing
// at or past count_ is read.
void GlRangeLights::clear_slots()
{
    count_ = 0;
    positional_ = false;
    slots_changed_ = true;
}

void GlRangeLights::set_slot(int slot, const Light& light)
{
    // An out-of-range slot is ignored without any report.
    if (slot < 0 || slot >= kSlots)
        return;
    // count_ is the highest slot set plus one, so slots set out of order still count: setting slot
    // 2 and then slot 0 leaves count_ at 3.
    count_ = std::max(count_, slot + 1);
    // The shader tests kind against 0.5 and 1.5, not for equality, so these three values are read
    // without float-compare trouble.
    const float kind = light.type == LightType::Directional ? 0.0f : light.type == LightType::Spot ? 2.0f : 1.0f;
    kind_[slot] = kind;
    // A NaN range reaches nothing, like a negative one.
    range_[slot] = std::isnan(light.range) ? -1.0f : light.range;
    // Clamping to [0, pi] keeps the half-angles in [0, pi/2] and their cosines in [0, 1]. Example:
    // a 90 degree outer cone gives cos(pi/4), about 0.707.
    const float theta = std::clamp(light.theta, 0.0f, kPi), phi = std::clamp(light.phi, 0.0f, kPi);
    // A worked spot with cos_phi 0.7, cos_theta 0.9 and rho 0.8 gives t = (0.8 - 0.7) / 0.2 = 0.5;
    // with falloff 2 the light is scaled by 0.25.
    cos_phi_[slot] = std::cos(phi * 0.5f);
    // The inner cone never reaches past the outer one.
    cos_theta_[slot] = std::max(std::cos(theta * 0.5f), cos_phi_[slot]);
    // A non-finite falloff becomes 1, which the shader takes as a straight linear fade; a falloff
    // of 0 gives pow(t, 0) = 1, so no fade inside the cone.
    falloff_[slot] = std::isfinite(light.falloff) ? std::clamp(light.falloff, 0.0f, 128.0f) : 1.0f;
    // positional_ stays true until clear_slots, even if the slot is later rewritten with a
    // directional light.
    if (kind > 0.5f)
        positional_ = true;
    slots_changed_ = true;
}

bool GlRangeLights::compile()
{
    // Only a vertex shader is built; fragments stay fixed-function. Any failure is logged to
    // stderr, with the driver log cut at 1024 bytes.
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &kVertexSource, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "light range program: %s\n", log);
        glDeleteShader(shader);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, shader);
    glLinkProgram(program_);
    // Once attached, the shader object lives on with the program, so it can be deleted right after
    // the link.
    glDeleteShader(shader);
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        std::fprintf(stderr, "light range program: %s\n", log);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    // Locations are fetched once per program; a uniform the compiler dropped gives -1, and OpenGL
    // ignores glUniform calls made at -1.
    u_count_ = glGetUniformLocation(program_, "u_count");
    u_kind_ = glGetUniformLocation(program_, "u_kind");
    u_range_ = glGetUniformLocation(program_, "u_range");
    u_cos_theta_ = glGetUniformLocation(program_, "u_cos_theta");
    u_cos_phi_ = glGetUniformLocation(program_, "u_cos_phi");
    u_falloff_ = glGetUniformLocation(program_, "u_falloff");
    u_normalize_ = glGetUniformLocation(program_, "u_normalize");
    u_vertex_diffuse_ = glGetUniformLocation(program_, "u_vertex_diffuse");
    u_specular_ = glGetUniformLocation(program_, "u_specular");
    return true;
}

bool GlRangeLights::bind(bool normalize_normals, bool vertex_diffuse, bool specular)
{
    // A failed compile is never retried; release does not clear failed_.
    if (failed_)
        return false;
    if (!program_ && !compile()) {
        failed_ = true;
        return false;
    }
    // Each fresh bind re-sends the slot arrays, which also covers a program rebuilt after release.
    if (!bound_) {
        glUseProgram(program_);
        bound_ = true;
        slots_changed_ = true;
    }
    // Without a vertex program the fixed pipeline adds the specular colour on
    // its own; with one it must be asked to. Where there is no specular light
    // the sum adds black: leaving it off spares every fragment the sum.
    if (specular_set_ != int(specular)) {
        glUniform1i(u_specular_, specular ? 1 : 0);
        specular_set_ = int(specular);
    }
    // color_sum_ mirrors GL_COLOR_SUM so the state is only changed when the wanted value differs.
    if (color_sum_ != specular) {
        specular ? glEnable(GL_COLOR_SUM) : glDisable(GL_COLOR_SUM);
        color_sum_ = specular;
    }
    if (slots_changed_) {
        // All kSlots entries are sent, but the shader reads only those below u_count. The program
        // is current here, as glUniform needs.
        glUniform1i(u_count_, count_);
        glUniform1fv(u_kind_, kSlots, kind_);
        glUniform1fv(u_range_, kSlots, range_);
        glUniform1fv(u_cos_theta_, kSlots, cos_theta_);
        glUniform1fv(u_cos_phi_, kSlots, cos_phi_);
        glUniform1fv(u_falloff_, kSlots, falloff_);
        slots_changed_ = false;
    }
    // A program keeps its uniforms while it is not in use.
    if (normalize_set_ != int(normalize_normals)) {
        glUniform1i(u_normalize_, normalize_normals ? 1 : 0);
        normalize_set_ = int(normalize_normals);
    }
    if (vertex_diffuse_set_ != int(vertex_diffuse)) {
        glUniform1i(u_vertex_diffuse_, vertex_diffuse ? 1 : 0);
        vertex_diffuse_set_ = int(vertex_diffuse);
    }
    return true;
}

void GlRangeLights::unbind()
{
    if (!bound_)
        return;
    // Colour sum is turned off with the program, and color_sum_ is cleared so the next bind with
    // specular turns it on again.
    glUseProgram(0);
    glDisable(GL_COLOR_SUM);
    color_sum_ = false;
    bound_ = false;
}

// Clearing program_ and bound_ makes the next bind compile and use a new program, and the -1
// switches make it send every uniform again.
void GlRangeLights::release()
{
    if (program_)
        glDeleteProgram(program_);
    program_ = 0;
    bound_ = false;
    color_sum_ = false;
    normalize_set_ = vertex_diffuse_set_ = specular_set_ = -1;
}

} // namespace blix
