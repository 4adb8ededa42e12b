/*
 * Fills the shell's hook table with the game's functions, so the shell reaches the level, rules,
 * drawing, particle and display code only through these slots. Most slots take a function as is.
 * Lambdas adapt a signature or fix the render arguments, and the release slot chains to whatever
 * was installed before it.
 */
#include "GameHookTable.h"

#include "BlastFlames.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "Inicializacia.h"
#include "Level.h"
#include "Plocha3D.h"
#include "Scena_3D.h"

namespace blix {

void Install_Game_Hooks()
{
    GameHooks& h = game_hooks();
    h.Load_Game_Assets = Load_Game_Assets;
    h.Show_Intro = Show_Intro;
    h.Show_Authors = Show_Authors;
    h.Reset_Losses = Reset_Losses;
    h.Setup_Level = Setup_Level;
    h.Reset_Statistics = Reset_Statistics;
    h.Add_Bonus_Icons = Add_Bonus_Icons;
    // The hook passes an int, while Update_Player takes a float and ignores any value but 0 and 1.
    h.Update_Player = [](int player) { Update_Player(static_cast<float>(player)); };
    h.Update_Round = Update_Round;
    h.Place_Camera_And_Lights = Place_Camera_And_Lights;
    h.Round_End_Sequence = Round_End_Sequence;
    h.Draw_Main_Scene = [] { Main_Scene().render(fill_mode::kSolid, true, false); };
    h.Draw_Level_Meshes = [] {
        Level_Mesh().Render_D3DXMesh(fill_mode::kSolid, true, false, false);
        Floor_Mesh().Render_D3DXMesh(fill_mode::kSolid, true, false, false);
    };
    h.Draw_Bomb_Scene = [] { Bomb_Scene().render(fill_mode::kSolid, true, false); };
    h.Draw_Floor_Light = [](int player) {
        // Any player number but 1 lights player 0's floor.
        const Vector3& p = Players[player == 1 ? 1 : 0].position;
        Set_World_Transform({p.x, 0.02f, p.z}, 0, 0, 0, 1);
        Plocha_3D().Render_Plocha_3D();
    };
    h.Draw_Blast_Flames = Update_Blast_Flames;
    h.Update_Particles = [] { Particles().UpdateParticle(); };
    h.Draw_Particles = [] { Particles().Render_Particles(); };
    h.Draw_Head_Up_Display = Draw_Head_Up_Display;
    h.Release_Level = Release_Level;
    // The characters and the level mesh go before the textures and the device.
    auto previous = h.Release_Assets;
    // Wraps the earlier release hook rather than replacing it; that hook runs afterwards, and only
    // when it is set.
    h.Release_Assets = [previous] {
        Release_Game_Assets();
        if (previous)
            previous();
    };
}

} // namespace blix
