/*
 * Reads the fields of one light in the set, chosen by selected_. Info_Nastav_Svetlo changes
 * selected_ only when light_set::find reports a match. Every getter looks up
 * light_set::at(selected_) again on each call, so it always reflects the current table. When that
 * lookup gives null, text getters return an empty string and number getters return 0.
 */
#include "Info_Svetlo.h"

#include "LightTable.h"
#include "Manazer_Objektov_3D.h"

namespace blix {

void Info_Svetlo::Info_Nastav_Svetlo(std::string& ID, float ID2)
{
    // The caller's string is overwritten with the fitted name, so a caller that reuses it gets the
    // fitted form back.
    ID = Fit_Name(ID);
    const long found = light_set::find(ID, ID2);
    // A negative result means no light matched, and the previous selection stays in force.
    if (found >= 0)
        selected_ = float(found);
}

std::string Info_Svetlo::Info_Svetlo_ID() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->name : std::string();
}

std::string Info_Svetlo::Info_Svetlo_Stav_Zobrazenia() const
{
    const Light_Record* l = light_set::at(selected_);
    if (!l)
        return {};
    // Only exactly 1 and 0 are recognised. Any other stored value gives an empty string.
    return l->enabled == 1 ? "True" : l->enabled == 0 ? "False" : "";
}

std::string Info_Svetlo::Info_Svetlo_Typ() const
{
    const Light_Record* l = light_set::at(selected_);
    if (!l)
        return {};
    // Type codes 1, 2 and 3 map to the point, spot and directional names. Any other code gives an
    // empty string.
    switch (l->type) {
    case 1: return "D3DLIGHT_POINT";
    case 2: return "D3DLIGHT_SPOT";
    case 3: return "D3DLIGHT_DIRECTIONAL";
    default: return {};
    }
}

// This and each float getter below follow one pattern: a missing light reads as 0. A stale
// selection therefore shows a light at the origin with black colours and zero range.
float Info_Svetlo::Info_Svetlo_Pozicia_X() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->position.x : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Pozicia_Y() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->position.y : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Pozicia_Z() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->position.z : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Direction_X() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->direction.x : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Direction_Y() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->direction.y : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Direction_Z() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->direction.z : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Ambient_R() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->ambient.r : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Ambient_G() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->ambient.g : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Ambient_B() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->ambient.b : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Diffuse_R() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->diffuse.r : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Diffuse_G() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->diffuse.g : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Diffuse_B() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->diffuse.b : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Specular_R() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->specular.r : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Specular_G() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->specular.g : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Specular_B() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->specular.b : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Range() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->range : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Falloff() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->falloff : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Attenaution0() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->attenuation0 : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Attenaution1() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->attenuation1 : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Attenaution2() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->attenuation2 : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Theta() const
{
    const Light_Record* l = light_set::at(selected_);
    // Dividing by kDegreesToRadians undoes a degrees-to-radians scaling. For example, a stored
    // 0.5236 with a factor of π/180 gives about 30.
    return l ? l->theta / kDegreesToRadians : 0.0f;
}

float Info_Svetlo::Info_Svetlo_Phi() const
{
    const Light_Record* l = light_set::at(selected_);
    return l ? l->phi / kDegreesToRadians : 0.0f;
}

} // namespace blix
