// Nastav_Svetlo writes the fields of one light of the set, the one at
// `selected` (0 when made). The setters change only the table; the device
// sees the light at Nastav_Svetlo_Aktivuj_Zmeny. While `selected` addresses
// no light the setters change nothing.
#pragma once

#include "Globals.h"
#include "Math.h"

#include <cstdint>
#include <string>

namespace blix {

class Nastav_Svetlo {
public:
    // Selects as Info_Svetlo::Info_Nastav_Svetlo does.
    void Nastav_Nastav_Svetlo(std::string& ID, float ID2);
    float selected() const { return selected_; }

    void Nastav_Svetlo_ID(const std::string& text);
    // kTrue: enabled 1 and active; kFalse: enabled 0 and inactive; any other value: nothing.
    void Nastav_Svetlo_Stav_Zobrazenia(Truth on);
    void Nastav_Svetlo_Typ(std::int32_t type);
    void Nastav_Svetlo_Pozicia(const Vector3& position);
    void Nastav_Svetlo_Pozicia_X(float value);
    void Nastav_Svetlo_Pozicia_Y(float value);
    void Nastav_Svetlo_Pozicia_Z(float value);
    void Nastav_Svetlo_Direction(const Vector3& direction);
    void Nastav_Svetlo_Direction_X(float value);
    void Nastav_Svetlo_Direction_Y(float value);
    void Nastav_Svetlo_Direction_Z(float value);
    void Nastav_Svetlo_Ambient_R(float value);
    void Nastav_Svetlo_Ambient_G(float value);
    void Nastav_Svetlo_Ambient_B(float value);
    void Nastav_Svetlo_Diffuse_R(float value);
    void Nastav_Svetlo_Diffuse_G(float value);
    void Nastav_Svetlo_Diffuse_B(float value);
    void Nastav_Svetlo_Specular_R(float value);
    void Nastav_Svetlo_Specular_G(float value);
    void Nastav_Svetlo_Specular_B(float value);
    void Nastav_Svetlo_Range(float value);
    void Nastav_Svetlo_Falloff(float value);
    void Nastav_Svetlo_Attenaution0(float value);
    void Nastav_Svetlo_Attenaution1(float value);
    void Nastav_Svetlo_Attenaution2(float value);
    // Degrees, stored as radians.
    void Nastav_Svetlo_Theta(float degrees);
    void Nastav_Svetlo_Phi(float degrees);
    // Hands the light's on/off value and then its description to the device.
    void Nastav_Svetlo_Aktivuj_Zmeny();

private:
    float selected_ = 0;
};

} // namespace blix
