// What the showcase's scenes share, loaded once from the game's media: the
// model library, arena 1 (its walls with their boxes in the collision
// library, its floor, its crates in the main scene), the character, a camera
// helper and a sun-like light.
#pragma once

#include "FileX_Load.h"
#include "MD2_Load.h"
#include "Manazer_Objektov_3D.h"

#include <memory>
#include <string>

namespace blix {

class ShowcaseWorld {
public:
    // Needs the shell's device and Media_Paths. Problems with the media are
    // collected in `problems` (the scenes then show what did load).
    ShowcaseWorld();

    Manazer_Objektov_3D& models() { return *models_; }
    FileX_Load& arena() { return *arena_; }
    FileX_Load& arena_floor() { return *floor_; }
    MD2_Load& character() { return *character_; }
    const std::string& problems() const { return problems_; }

    // Arena 1 again as the level set-up leaves it: boxes, crates.
    void reset_arena();
    // Walls and floor of arena 1.
    void draw_arena();
    // The character standing (`running` false) or running at `position`
    // (feet), facing `heading` degrees (from +x towards +z).
    void draw_character(const Vector3& position, float heading, bool running);

private:
    void note(const std::string& problem);

    std::unique_ptr<Manazer_Objektov_3D> models_;
    std::unique_ptr<FileX_Load> arena_, floor_;
    std::unique_ptr<MD2_Load> character_;
    std::string problems_;
};

// Places the camera at `position` looking along yaw and pitch (degrees).
void Place_Camera(const Vector3& position, float yaw, float pitch);
// One white directional light from above and the game's ambient light.
void Showcase_Lights();

} // namespace blix
