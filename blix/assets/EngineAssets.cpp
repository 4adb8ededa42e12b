/*
 * Keeps one texture manager and one model library in function-local statics, each rebuilt when
 * what it was made from changes. The texture manager is rebuilt when device() returns another
 * object; the model library is rebuilt when the device or the texture manager changes.
 */
#include "EngineAssets.h"

#include "Globals.h"

#include <memory>

namespace blix {

namespace {

struct TextureSlot {
    const Device* device = nullptr;
    std::unique_ptr<Manazer_Textur> manager;
};

TextureSlot& slot()
{
    static TextureSlot s;
    return s;
}

} // namespace

Manazer_Textur& Textures()
{
    TextureSlot& s = slot();
    Device& d = device();
    if (!s.manager || s.device != &d) {
        s.manager = std::make_unique<Manazer_Textur>(d, Media_Paths.Maps);
        s.device = &d;
    }
    return *s.manager;
}

Manazer_Objektov_3D& Model_Library()
{
    static const Device* made_on = nullptr;
    static const Manazer_Textur* made_with = nullptr;
    static std::unique_ptr<Manazer_Objektov_3D> library;
    Device& d = device();
    Manazer_Textur& t = Textures();
    if (!library || made_on != &d || made_with != &t) {
        library = std::make_unique<Manazer_Objektov_3D>(d, t, Media_Paths.Maps);
        made_on = &d;
        made_with = &t;
    }
    return *library;
}

void Release_Textures()
{
    // Does nothing before a texture manager exists.
    if (slot().manager)
        slot().manager->Uvolni_pamet_textur();
}

} // namespace blix
