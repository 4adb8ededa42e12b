/*
 * Draws the editor mode's part of each frame: with light rendering on, the light gizmos are picked
 * under the pointer and drawn, then the scene instance under the pointer gets a three-line
 * read-out. A right click selects whatever is under the pointer, including none (-1).
 */
#include "EditorOverlays.h"

#include "EditorLevel.h"
#include "EditorState.h"
#include "Help.h"
#include "LightEditor.h"
#include "LightSet.h"
#include "ObjectEditor.h"
#include "Scena_3D.h"
#include "editor_SVETLO.h"

namespace blix {

float shown_light = -1.0f;
float shown_object = -1.0f;
float hovered_object = -1.0f;

namespace {

bool right_click() { return Mouse_Down != kFalse && Mouse_Button == 2; }

} // namespace

void Editor_Overlays()
{
    if (Light_Render != kFalse) {
        editor_SVETLO& gizmos = Light_Gizmos();
        const float picked = gizmos.Zisti_oznaceny_objekt(Mouse_X, Mouse_Y);
        gizmos.RenderE();
        if (right_click()) {
            Selected_Light = picked;
            // Refreshing only when the pick changes keeps a held right button from reloading the
            // form every frame.
            if (picked != shown_light) {
                shown_light = picked;
                Light_Editor().Me_Refresh_Nastavenia();
            }
        }
        const EditorLevel& level = Editor_Level();
        if (level.first_player_position)
            Update_Light_Culling(level.first_player_position());
    }

    Scena_3D& scene = Main_Scene();
    hovered_object = scene.Zisti_oznaceny_objekt(Mouse_X, Mouse_Y);
    if (hovered_object != -1.0f) {
        // Lines start 15 pixels right of the pointer, each Font_Size plus 3 below the one before.
        const float left = Mouse_X + 15;
        Draw_Text("Objetk : " + scene.info_udalosť(hovered_object), Mouse_Y, left);
        Draw_Text("Účinnosť : " + Number_To_Text(scene.info_účinnosť(hovered_object)), Mouse_Y + 3 + Font_Size, left);
        Draw_Text("Opotrebenie : " + Number_To_Text(scene.info_opotrebenie(hovered_object)),
                  Mouse_Y + 3 + 2 * Font_Size, left);
    }
    if (right_click()) {
        Selected_Object = hovered_object;
        if (hovered_object != shown_object) {
            shown_object = hovered_object;
            Object_Editor().Me_Refresh_Nastavenia();
        }
    }
}

void Install_Light_Gizmo_Hooks()
{
    Light_Gizmo_Hooks& hooks = light_gizmo_hooks();
    // The light loader calls these to clear and rebuild the gizmos, one per loaded light.
    hooks.Resetuj_Svela = [] { Light_Gizmos().Resetuj_Svela(); };
    hooks.pridaj_svetlo = [](float index, const Vector3& position) { Light_Gizmos().pridaj_svetlo(index, position); };
}

} // namespace blix
