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

void Release_Textures()
{
    if (slot().manager)
        slot().manager->Uvolni_pamet_textur();
}

} // namespace blix
