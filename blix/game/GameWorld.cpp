#include "GameWorld.h"

#include <memory>

#include "EngineAssets.h"
#include "Globals.h"
#include "SubMain.h"

namespace blix {

namespace {

// An object bound to the device and texture manager it was made on.
template <typename T>
struct Bound {
    const Device* device = nullptr;
    const Manazer_Textur* textures = nullptr;
    std::unique_ptr<T> object;

    template <typename Make>
    T& get(Make make)
    {
        Device& d = blix::device();
        Manazer_Textur& t = Textures();
        if (!object || device != &d || textures != &t) {
            object = make(d, t);
            device = &d;
            textures = &t;
        }
        return *object;
    }
};

} // namespace

FileX_Load& Level_Mesh()
{
    static Bound<FileX_Load> slot;
    return slot.get([](Device& d, Manazer_Textur& t) { return std::make_unique<FileX_Load>(d, t, Media_Paths.Maps); });
}

FileX_Load& Floor_Mesh()
{
    static Bound<FileX_Load> slot;
    return slot.get([](Device& d, Manazer_Textur& t) { return std::make_unique<FileX_Load>(d, t, Media_Paths.Maps); });
}

explozia& Particles()
{
    static Bound<explozia> slot;
    return slot.get([](Device&, Manazer_Textur& t) {
        // The fire draws from the shell's generator; the rules' own draws
        // (bonus drops) stay apart so they can be scripted.
        return std::make_unique<explozia>(t, [] { return Rnd(); });
    });
}

} // namespace blix
