#include "FlareScene.h"

#include "EngineAssets.h"
#include "Globals.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Scena_3D.h"

#include <cmath>

namespace blix {

namespace {
const Vector3 kEye{0, 7, -17};
constexpr float kPitch = 12.0f;
// The sun stays this far off, on a line across the view through its middle.
constexpr float kDistance = 60.0f, kSwing = 60.0f, kPerFrame = 0.004f;
} // namespace

FlareScene::FlareScene(ShowcaseWorld& world) : world_(world)
{
    flare_ = std::make_unique<LensFlare>(device(), Textures(), Media_Paths.Maps);
    place(-1);
}

std::vector<std::string> FlareScene::help() const
{
    return {"The sun swings across the sky; its flare runs through the middle."};
}

void FlareScene::enter()
{
    Set_Clear_Color(90, 140, 205);
    Showcase_Lights();
    Place_Camera(kEye, 0, kPitch);
}

void FlareScene::place(float offset)
{
    // The camera looks along +z tipped down by kPitch; the sun rises a little
    // towards the ends of its swing.
    const float pitch = kPitch * kDegreesToRadians;
    const Vector3 forward{0, -std::sin(pitch), std::cos(pitch)};
    const Vector3 up{0, std::cos(pitch), std::sin(pitch)};
    sun_ = kEye + forward * kDistance + Vector3{1, 0, 0} * (kSwing * offset) + up * (10.0f * offset * offset);
    // The same rolls every time: the elements keep their sizes and colours
    // while the sun moves.
    flare_->seed(1977);
    flare_->Vytvor_Lens(sun_, 0);
}

void FlareScene::hold_at(float offset)
{
    moving_ = false;
    place(offset);
}

void FlareScene::frame()
{
    if (moving_) {
        // From far left to far right and back, lingering at the ends.
        phase_ += kPerFrame * Frame_Factor;
        place(-std::cos(phase_ * 2.0f * kPi) * 1.2f);
    }
    world_.draw_arena();
    Main_Scene().render(fill_mode::kSolid, true, false);
}

void FlareScene::draw_after_3d() { flare_->render(true); }

std::string FlareScene::status() const
{
    return "Closeness of the sun to the middle: " + Number_To_Text(Round_To(flare_->closeness(), 2));
}

} // namespace blix
