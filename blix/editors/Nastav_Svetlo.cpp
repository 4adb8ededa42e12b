/*
 * Edits one record of the light table in place, the one at selected_, which Nastav_Nastav_Svetlo
 * moves by name and number. Every setter looks the record up afresh through light_set::at. So a
 * fractional selected_ rounds to the nearest index, and an index past the table makes the call do
 * nothing. Changes stay in the table until Nastav_Svetlo_Aktivuj_Zmeny describes the light to the
 * device.
 */
#include "Nastav_Svetlo.h"

#include "LightTable.h"
#include "Manazer_Objektov_3D.h"

#include <cmath>

namespace blix {

void Nastav_Svetlo::Nastav_Nastav_Svetlo(std::string& ID, float ID2)
{
    // ID is rewritten to its fitted form before the lookup, because find compares fitted names.
    ID = Fit_Name(ID);
    const long found = light_set::find(ID, ID2);
    // When no light matches, the previous selection stays.
    if (found >= 0)
        selected_ = float(found);
}

void Nastav_Svetlo::Nastav_Svetlo_ID(const std::string& text)
{
    // The text is fitted first, so names keep the same form that Add_Light and find use.
    if (Light_Record* l = light_set::at(selected_))
        l->name = Fit_Name(text);
}

void Nastav_Svetlo::Nastav_Svetlo_Stav_Zobrazenia(Truth on)
{
    Light_Record* l = light_set::at(selected_);
    if (!l)
        return;
    if (on == kTrue) {
        // Switching on stores 1 rather than Add_Light's 255; any nonzero value counts as on, and
        // the saver writes 255 for both.
        l->enabled = 1;
        l->active = kTrue;
    } else if (on == kFalse) {
        l->enabled = 0;
        // Switching off also clears active, which drops the light from the saved file and stops
        // culling from turning it back on.
        l->active = kFalse;
    }
}

void Nastav_Svetlo::Nastav_Svetlo_Typ(std::int32_t type)
{
    // The type is stored unchecked; description later casts it to LightType.
    if (Light_Record* l = light_set::at(selected_))
        l->type = type;
}

void Nastav_Svetlo::Nastav_Svetlo_Pozicia(const Vector3& position)
{
    // The whole-vector setters and the per-axis setters write the same fields, and none of them
    // reaches the device.
    if (Light_Record* l = light_set::at(selected_))
        l->position = position;
}

void Nastav_Svetlo::Nastav_Svetlo_Direction(const Vector3& direction)
{
    if (Light_Record* l = light_set::at(selected_))
        l->direction = direction;
}

void Nastav_Svetlo::Nastav_Svetlo_Pozicia_X(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->position.x = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Pozicia_Y(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->position.y = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Pozicia_Z(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->position.z = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Direction_X(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->direction.x = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Direction_Y(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->direction.y = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Direction_Z(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->direction.z = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Ambient_R(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->ambient.r = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Ambient_G(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->ambient.g = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Ambient_B(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->ambient.b = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Diffuse_R(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->diffuse.r = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Diffuse_G(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->diffuse.g = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Diffuse_B(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->diffuse.b = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Specular_R(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->specular.r = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Specular_G(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->specular.g = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Specular_B(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->specular.b = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Range(float value)
{
    // Range, falloff and the attenuations are stored as given, with no bounds check.
    if (Light_Record* l = light_set::at(selected_))
        l->range = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Falloff(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->falloff = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Attenaution0(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->attenuation0 = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Attenaution1(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->attenuation1 = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Attenaution2(float value)
{
    if (Light_Record* l = light_set::at(selected_))
        l->attenuation2 = value;
}

void Nastav_Svetlo::Nastav_Svetlo_Theta(float degrees)
{
    // Converted the same way as Add_Light's angles: 90 degrees becomes about 1.5708 radians.
    if (Light_Record* l = light_set::at(selected_))
        l->theta = degrees * kDegreesToRadians;
}

void Nastav_Svetlo::Nastav_Svetlo_Phi(float degrees)
{
    if (Light_Record* l = light_set::at(selected_))
        l->phi = degrees * kDegreesToRadians;
}

void Nastav_Svetlo::Nastav_Svetlo_Aktivuj_Zmeny()
{
    // Rounded the same way at rounds, so the index cast below is the same record that at
    // validated.
    const float r = std::nearbyint(selected_);
    // at serves only as the bounds check; a NaN or out-of-range selection sends nothing to the
    // device.
    if (light_set::at(selected_))
        light_set::describe(std::size_t(r), false);
}

} // namespace blix
