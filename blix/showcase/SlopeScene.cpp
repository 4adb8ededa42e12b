/*
 * Walks the character around an ellipse over the "svah.x" slopes, taking its height from a
 * detection plane built from that mesh. place turns a loop angle into a position, height and
 * heading. frame advances the angle while moving, then draws the slopes and the walker. hold_at
 * stops the walk at a given angle.
 */
#include "SlopeScene.h"

#include "EngineAssets.h"
#include "Globals.h"
#include "Help.h"
#include "Inicializacia.h"

#include <cmath>

namespace blix {

namespace {
// The loop the walker follows: an ellipse over the hills.
constexpr float kLoopX = 7.0f, kLoopZ = 4.5f, kPerFrame = 0.006f;
} // namespace

SlopeScene::SlopeScene(ShowcaseWorld& world) : world_(world)
{
    slopes_ = std::make_unique<FileX_Load>(device(), Textures(), Media_Paths.Maps);
    if (slopes_->Load(Media_Paths.FileX + "svah.x", false))
        plane_built_ = Vytvor_detekcnu_rovinu(*slopes_, "svah", plane_, 30);
    place(0);
}

std::vector<std::string> SlopeScene::help() const
{
    return {"The floor's height under the walker comes from the detection plane."};
}

void SlopeScene::enter()
{
    Set_Clear_Color(70, 110, 160);
    Showcase_Lights();
    Place_Camera({0, 8, -12.5f}, 0, 36);
}

void SlopeScene::place(float angle)
{
    angle_ = angle;
    // At angle 0 the point is (7, 0, 0) and the heading comes out as atan2(4.5, 0), that is 90
    // degrees, along +z.
    const Vector3 p{kLoopX * std::cos(angle), 0, kLoopZ * std::sin(angle)};
    over_floor_ = plane_.Over_Bod_v_Det_rov(p);
    // Off the plane the walker is placed at height 0.
    walker_ = {p.x, over_floor_ ? plane_.Pozicia_Y() : 0.0f, p.z};
    // Along the loop: the derivative of the ellipse.
    heading_ = std::atan2(kLoopZ * std::cos(angle), -kLoopX * std::sin(angle)) / kDegreesToRadians;
}

void SlopeScene::hold_at(float angle)
{
    moving_ = false;
    place(angle);
}

void SlopeScene::frame()
{
    // The step is scaled by Frame_Factor, so the loop speed follows frame timing rather than frame
    // count.
    if (moving_)
        place(angle_ + kPerFrame * Frame_Factor);
    slopes_->Render_D3DXMesh(fill_mode::kSolid, true, false, false);
    if (character_shown_)
        world_.draw_character(walker_, heading_, moving_);
}

std::string SlopeScene::status() const
{
    if (!plane_built_)
        return "The floor \"svah.x\" could not be made into a detection plane.";
    if (!over_floor_)
        return "Off the floor.";
    return "Floor height under the walker: " + Number_To_Text(walker_.y);
}

} // namespace blix
