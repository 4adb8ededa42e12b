// Info_Svetlo reads the fields of one light of the set, the one at
// `selected` (0 when made). While `selected` addresses no light (an empty or
// shorter table) the getters give 0 or an empty text.
#pragma once

#include <string>

namespace blix {

class Info_Svetlo {
public:
    // Selects the first light whose name equals `ID` fitted to 25 characters
    // (`ID` receives that form) and whose number equals `ID2`; when none
    // does, the selection stays.
    void Info_Nastav_Svetlo(std::string& ID, float ID2);
    float selected() const { return selected_; }

    std::string Info_Svetlo_ID() const;
    // "True" for enabled 1, "False" for 0, "" otherwise.
    std::string Info_Svetlo_Stav_Zobrazenia() const;
    // "D3DLIGHT_POINT", "D3DLIGHT_SPOT", "D3DLIGHT_DIRECTIONAL" or "".
    std::string Info_Svetlo_Typ() const;
    float Info_Svetlo_Pozicia_X() const;
    float Info_Svetlo_Pozicia_Y() const;
    float Info_Svetlo_Pozicia_Z() const;
    float Info_Svetlo_Direction_X() const;
    float Info_Svetlo_Direction_Y() const;
    float Info_Svetlo_Direction_Z() const;
    float Info_Svetlo_Ambient_R() const;
    float Info_Svetlo_Ambient_G() const;
    float Info_Svetlo_Ambient_B() const;
    float Info_Svetlo_Diffuse_R() const;
    float Info_Svetlo_Diffuse_G() const;
    float Info_Svetlo_Diffuse_B() const;
    float Info_Svetlo_Specular_R() const;
    float Info_Svetlo_Specular_G() const;
    float Info_Svetlo_Specular_B() const;
    float Info_Svetlo_Range() const;
    float Info_Svetlo_Falloff() const;
    float Info_Svetlo_Attenaution0() const;
    float Info_Svetlo_Attenaution1() const;
    float Info_Svetlo_Attenaution2() const;
    // Degrees.
    float Info_Svetlo_Theta() const;
    float Info_Svetlo_Phi() const;

private:
    float selected_ = 0;
};

} // namespace blix
