/*
 * Handles the keys that work beside the players' own, the pause state and its overlay, and the
 * sound and window settings. Each Poll_ function turns a key's level into a single press through
 * its own held flag, so it must be polled every frame to notice releases. Pausing is allowed only
 * in a running match, and only when the optional Match_Can_Pause hook agrees. The pause font
 * exists only while paused.
 */
#include "PlayKeys.h"

#include "GameHooks.h"
#include "Globals.h"
#include "Help.h"
#include "Settings.h"

#include <algorithm>

namespace blix {

namespace {

constexpr std::uint8_t kKeyP = 0x19, kKeyM = 0x32;
// Black at 60 %: the match stays visible under the word.
constexpr std::uint32_t kDimColor = 0x99000000u;
constexpr float kPauseFontPoints = 36.0f;

bool paused = false;
bool pause_key_held = false;
bool mute_key_held = false;

// True once per press: the key went down since the last poll.
bool pressed(std::uint8_t code, bool& held)
{
    const bool down = Key_Code_Down(code);
    const bool press = down && !held;
    held = down;
    return press;
}

bool in_match() { return Game_State == kStateStart; }

bool may_pause()
{
    // An empty hook raises no objection, so being in a match is enough.
    const auto& can_pause = game_hooks().Match_Can_Pause;
    return in_match() && (!can_pause || can_pause());
}

std::shared_ptr<Font>& pause_font()
{
    static std::shared_ptr<Font> font;
    return font;
}

} // namespace

bool Game_Paused() { return paused; }

void Set_Game_Paused(bool value)
{
    paused = value;
    if (!paused)
        pause_font().reset();
}

bool Poll_Mute_Key()
{
    if (!pressed(kKeyM, mute_key_held))
        return false;
    Current_Settings().mute = !Current_Settings().mute;
    Apply_Sound_Settings();
    Save_Settings();
    return true;
}

bool Poll_Pause_Key()
{
    // pressed() runs before may_pause() so the held flag follows P even when pausing is not
    // allowed. Otherwise a P held as a match starts would count as a fresh press.
    if (!pressed(kKeyP, pause_key_held) || !may_pause())
        return false;
    Set_Game_Paused(!paused);
    return true;
}

void Game_Focus_Changed(bool gained)
{
    if (!may_pause())
        return;
    // Regaining the focus always resumes. Losing it pauses only outside editor mode, whose windows
    // take the focus.
    if (gained)
        Set_Game_Paused(false);
    else if (Editor_Mode == kFalse)
        Set_Game_Paused(true);
}

void Draw_Pause_Screen()
{
    if (!The_Device)
        return;
    Device& d = *The_Device;
    // Saves the six states the overlay changes so the frame's drawing state is restored
    // afterwards.
    const std::uint32_t z = d.render_state(RenderState::ZEnable), blend_on = d.render_state(RenderState::AlphaBlendEnable),
                        source = d.render_state(RenderState::SrcBlend), target = d.render_state(RenderState::DestBlend),
                        test = d.render_state(RenderState::AlphaTestEnable), cull = d.render_state(RenderState::CullMode);
    // With no texture, no depth test and no culling, the quad's diffuse colour covers everything
    // drawn, whatever the winding.
    d.set_texture(0, nullptr);
    d.set_render_state(RenderState::ZEnable, 0);
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, blend::kSrcAlpha);
    d.set_render_state(RenderState::DestBlend, blend::kInvSrcAlpha);
    d.set_render_state(RenderState::AlphaTestEnable, 0);
    d.set_render_state(RenderState::CullMode, cull_mode::kNone);
    const float w = Screen_Width, h = Screen_Height;
    // Screen corners in strip order, so the two triangles cover the whole screen.
    const ScreenVertex quad[4] = {{0, 0, 0, 1, kDimColor, 0, 0, 0},
                                  {w, 0, 0, 1, kDimColor, 0, 1, 0},
                                  {0, h, 0, 1, kDimColor, 0, 0, 1},
                                  {w, h, 0, 1, kDimColor, 0, 1, 1}};
    d.set_vertex_format(kScreenVertexFormat);
    d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
    d.set_render_state(RenderState::ZEnable, z);
    d.set_render_state(RenderState::AlphaBlendEnable, blend_on);
    d.set_render_state(RenderState::SrcBlend, source);
    d.set_render_state(RenderState::DestBlend, target);
    d.set_render_state(RenderState::AlphaTestEnable, test);
    d.set_render_state(RenderState::CullMode, cull);
    // A font of its own, made once per pause: the game's text keeps its size.
    if (!pause_font())
        pause_font() = d.create_font("Curier NEW", kPauseFontPoints);
    // If the font cannot be made, only the dimming is drawn, and creation is tried again on the
    // next frame.
    if (pause_font()) {
        // Five letters of a monospace face, each about 0.6 of its height wide.
        const float text_width = 5 * 0.6f * kPauseFontPoints * 96.0f / 72.0f;
        const int left = static_cast<int>(std::max(0.0f, (w - text_width) / 2));
        const int top = static_cast<int>(h / 2 - kPauseFontPoints);
        d.draw_text(*pause_font(), "pauza", Rect{left, top, static_cast<int>(w), static_cast<int>(h)}, 0xFFFFFFFFu);
    }
}

void Apply_Sound_Settings()
{
    if (!Main_Window)
        return;
    const Settings& s = Current_Settings();
    // Mute sends 0 but leaves the stored volume as it is. Otherwise volume / kVolumeSteps scales
    // the setting to the window's volume.
    Main_Window->set_volume(s.mute ? 0.0f : static_cast<float>(s.volume) / kVolumeSteps);
}

void Remember_Window_Size(int width, int height)
{
    Settings& s = Current_Settings();
    // A saved size of 0 or less means none was stored yet, so the current screen size is compared
    // instead.
    const int known_width = s.window_width > 0 ? s.window_width : static_cast<int>(Screen_Width);
    const int known_height = s.window_height > 0 ? s.window_height : static_cast<int>(Screen_Height);
    // The file takes no smaller window (a window being made or minimised).
    if ((width == known_width && height == known_height) || width < 160 || height < 160)
        return;
    s.window_width = width;
    s.window_height = height;
    Save_Settings();
}

} // namespace blix
