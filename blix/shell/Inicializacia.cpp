/*
 * Creates the rendering device and keeps the device-wide settings in shared globals. Init_Direct3D
 * must succeed before the setters reach the hardware. Until then each setter skips the device,
 * though the colour setters still record their values. Release_All tears everything down, running
 * the asset hook before the font and device are dropped. Pack_Color turns the 0..255 components
 * the setters take into the device's packed colour.
 */
#include "Inicializacia.h"

#include "GameHooks.h"
#include "view_frustum.h"

#include <algorithm>
#include <cmath>

namespace blix {

std::uint32_t Pack_Color(float r, float g, float b)
{
    // Clamps before converting so out-of-range input cannot wrap. 300 gives 255, -4 gives 0, and
    // 127.5 rounds to 128 in the default rounding mode.
    const auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::nearbyint(std::clamp(v, 0.0f, 255.0f)));
    };
    // Alpha stays 0; only the three colour channels are packed.
    return make_argb(0, channel(r), channel(g), channel(b));
}

bool Init_Direct3D(Window& window, float width, float height, Truth full_screen, std::int32_t full_screen_format,
                   std::int32_t depth_format, std::int32_t behaviour_flags)
{
    DeviceSettings settings;
    settings.width = static_cast<int>(std::nearbyint(width));
    settings.height = static_cast<int>(std::nearbyint(height));
    settings.full_screen = full_screen != kFalse;
    settings.full_screen_format = static_cast<std::uint32_t>(full_screen_format);
    settings.depth_format = static_cast<std::uint32_t>(depth_format);
    settings.behaviour_flags = static_cast<std::uint32_t>(behaviour_flags);
    std::unique_ptr<Device> made = window.create_device(settings);
    // On failure The_Device keeps whatever it held and no render state is touched.
    if (!made)
        return false;
    The_Device = std::move(made);
    Device& d = *The_Device;
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::ZEnable, 1);
    // Texture alpha is multiplied by the vertex alpha and then blended over the target by that
    // alpha. The alpha test (reference 1, greater-or-equal) drops fully transparent pixels, so
    // they leave no depth behind.
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, texture_op::kModulate);
    d.set_render_state(RenderState::SrcBlend, blend::kSrcAlpha);
    d.set_render_state(RenderState::DestBlend, blend::kInvSrcAlpha);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::AlphaTestEnable, 1);
    d.set_render_state(RenderState::AlphaRef, 1);
    d.set_render_state(RenderState::AlphaFunc, compare::kGreaterEqual);
    Reset_World();
    return true;
}

void Create_Font(const std::string& face, float points)
{
    if (The_Device)
        Text_Font = The_Device->create_font(face, points);
}

void Init_Keyboard(Window& window) { The_Keyboard = &window.keyboard(); }

void Release_All()
{
    // Assets go first, while the device they were made on still exists; the font, made by the
    // device, is also dropped before it.
    call_hook(game_hooks().Release_Assets);
    Text_Font.reset();
    The_Keyboard = nullptr;
    The_Device.reset();
    call_hook(game_hooks().Close_Editors);
    if (Main_Window)
        Main_Window->close();
}

void Set_Projection(float near_z, float far_z)
{
    // The back buffer's own shape, so the picture is not stretched.
    const float aspect = The_Device ? static_cast<float>(The_Device->back_buffer_width()) /
                                          static_cast<float>(The_Device->back_buffer_height())
                                    : Screen_Width / Screen_Height;
    // kPi / 3.6 is 50 degrees. An 800 x 600 back buffer gives an aspect of 1.333.
    Projection_Matrix = matrix_perspective_fov_lh(kPi / 3.6f, aspect, near_z, far_z);
    if (The_Device)
        The_Device->set_transform(TransformKind::Projection, Projection_Matrix);
}

void Set_Clear_Color(float r, float g, float b)
{
    Clear_Color[0] = r;
    Clear_Color[1] = g;
    Clear_Color[2] = b;
}

void Set_Ambient(float r, float g, float b)
{
    Ambient_Color[0] = r;
    Ambient_Color[1] = g;
    Ambient_Color[2] = b;
    // The colour is recorded even without a device; only the render state needs one.
    if (The_Device)
        The_Device->set_render_state(RenderState::Ambient, Pack_Color(r, g, b));
}

void Set_Texture_Filtering()
{
    if (!The_Device)
        return;
    The_Device->set_texture_stage_state(0, TextureStageState::MagFilter, texture_filter::kLinear);
    The_Device->set_texture_stage_state(0, TextureStageState::MinFilter, texture_filter::kLinear);
}

void Set_Point_Sprites()
{
    if (!The_Device)
        return;
    The_Device->set_render_state(RenderState::PointSpriteEnable, 1);
    The_Device->set_render_state(RenderState::PointScaleEnable, 1);
    // This render state takes the float's bit pattern, not a converted integer.
    The_Device->set_render_state(RenderState::PointSize, float_bits(0.01f));
}

void Set_World_Transform(const Vector3& position, float angle_x, float angle_y, float angle_z, float scale)
{
    // Angles arrive in degrees, so 90 becomes pi / 2 before the matrix is built.
    const Matrix world = Build_World_Matrix(position.x, position.y, position.z, angle_x * kDegreesToRadians,
                                            angle_y * kDegreesToRadians, angle_z * kDegreesToRadians, scale);
    if (The_Device)
        The_Device->set_transform(TransformKind::World, world);
}

} // namespace blix
