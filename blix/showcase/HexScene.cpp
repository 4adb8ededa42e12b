/*
 * Lays a hex field over arena 1, turns clicks into paths, and walks them one step per kStepTime.
 * click picks a tile through the field's tile scene, runs Pathfinding with kRange and starts the
 * walk with Spusti_pohyb. While Mozem_ist is not kFalse, frame then asks Pokracuj_v_pohybe for
 * each next step and glides the drawn walker_ towards it. Each frame draws the arena, the tiles,
 * the blue path and the character, in that order.
 */
#include "HexScene.h"

#include "Globals.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Scena_3D.h"

#include <cmath>

namespace blix {

namespace {
const Vector3 kEye{0, 15, -9.4f};
constexpr float kPitch = 58.0f;
// Cells 1 across; 11 columns and 22 rows cover the arena's inside.
constexpr float kCell = 1.0f, kColumns = 11, kDepth = 12;
constexpr int kStartColumn = 5, kStartRow = 10;
// Frame_Factor units (20 ms) per step of the walk.
constexpr float kStepTime = 9.0f;
} // namespace

HexScene::HexScene(ShowcaseWorld& world) : world_(world)
{
    field_ = std::make_unique<hex>(world_.models());
    Vector3 start{-5.5f, kFieldHeight, -5.25f};
    const Vector3 origin{start.x - 1.5f * kCell, start.y, start.z};
    float depth = kDepth;
    field_->Vytvor_pole(hex::Stred_policka(origin, kCell, kStartColumn, kStartRow), kColumns, depth, start, kCell,
                        kCell, 0);
    // Both start on the field's walker, so nothing glides on the first frame.
    walker_ = target_ = field_->walker_position();
}

std::vector<std::string> HexScene::help() const
{
    return {"Left click a green tile: a path of two straight legs,", "at most 14 steps, is drawn in blue and walked."};
}

void HexScene::enter()
{
    Set_Clear_Color(30, 30, 40);
    Showcase_Lights();
    Place_Camera(kEye, 0, kPitch);
}

Vector3 HexScene::tile_on_screen(float tile) const
{
    const auto& tiles = field_->tiles();
    // The tile number arrives as a float and is rounded. A number outside the list gives (-1, -1,
    // 0), which is off the window.
    const long i = std::lround(tile);
    if (i < 0 || std::size_t(i) >= tiles.size())
        return {-1, -1, 0};
    const Hex_Cell* c = field_->cell(tiles[std::size_t(i)][0], tiles[std::size_t(i)][1]);
    const Vector3 p{c->position.x, c->position.y + 0.02f, c->position.z};
    // The identity world is used because cell positions are already world coordinates.
    return vec3_project(p, device().viewport(), Projection_Matrix, View_Matrix, matrix_identity());
}

void HexScene::click(float x, float y)
{
    // Mozem_ist other than kFalse means a walk is still under way.
    if (field_->Mozem_ist() != kFalse)
        return;  // one walk at a time
    const float tile = field_->tile_scene().Zisti_oznaceny_objekt(x, y);
    if (tile < 0) {
        last_ = "No tile there.";
        return;
    }
    field_->Pathfinding(kRange, tile);
    // Both legs of zero length are read as no path found.
    if (field_->first_last() == 0.0f && field_->second_last() == 0.0f) {
        last_ = "No two-leg path of at most 14 steps to that tile.";
        return;
    }
    last_ = "Walking.";
    field_->Spusti_pohyb();
    // A zero timer makes the first step happen on the next frame.
    step_timer_ = 0;
}

void HexScene::frame()
{
    if (field_->Mozem_ist() != kFalse) {
        step_timer_ -= Frame_Factor;
        // With Frame_Factor 3, the timer runs 9, 6, 3, 0, so a step is taken every third frame;
        // with Frame_Factor 1 it is every ninth.
        if (step_timer_ <= 0) {
            target_ = field_->Pokracuj_v_pohybe();
            step_timer_ = kStepTime;
            // This is checked after the step, so "Arrived." appears once the last step has been
            // taken.
            if (field_->Mozem_ist() == kFalse)
                last_ = "Arrived.";
        }
    }
    // Glide towards the current step.
    const Vector3 to = target_ - walker_;
    const float left = vec3_length(to), stride = 0.12f * Frame_Factor;
    // The walker moves at most one stride towards the target and snaps when closer. The division
    // only runs when left is above stride, so left is never 0 there. Example: left 0.3 and
    // Frame_Factor 1 give stride 0.12, leaving 0.18.
    walker_ = left <= stride ? target_ : walker_ + to * (stride / left);

    world_.draw_arena();
    field_->tile_scene().render(fill_mode::kSolid, true, false);
    // The path in plain, full blue: no texture left bound from the tiles, and
    // full ambient light for the unlit lines.
    device().set_texture(0, nullptr);
    Set_Ambient(255, 255, 255);
    field_->Nakresli_cestu();
    // This puts back the ambient of 140 that Showcase::start sets.
    Set_Ambient(140, 140, 140);
    // The character is drawn at floor height, below the raised field. It counts as moving while
    // any gap to the target is left, so it is animated during the glide.
    world_.draw_character({walker_.x, 0, walker_.z}, field_->Zisti_uhol(), left > 0);
}

std::string HexScene::status() const
{
    return std::to_string(field_->tiles().size()) + " walkable tiles.  " + last_;
}

} // namespace blix
