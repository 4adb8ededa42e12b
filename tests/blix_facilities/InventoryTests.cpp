// The inventory: its column of overlays, eleven items and a refused twelfth,
// the slot under the pointer, item names, and dropping items into the scene.
#include "EngineFixture.h"

#include <cmath>

#include "inventar.h"

#include "Help.h"

using namespace blix;
using namespace engine_tests;

namespace {

class Inventory : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Both media paths point at the test's texture folder, so any picture the bag looks up
        // through them is read from there.
        Media_Paths.Maps = Media_Paths.Inventar = texture_folder();
        library = std::make_unique<Manazer_Objektov_3D>(*device, *textures, texture_folder());
        overlays = std::make_unique<Manazer_Objektov_2D>(*device, *textures);
        // The lambda reads the fixture's player field at each call, so a drop uses the player
        // position current at that moment.
        bag = std::make_unique<inventar>(*overlays, scene, *library, [this] { return player; });
    }
    // Items vecN get value N, model bedna, event Oprava, 50 and 10; a failed ASSERT here ends only
    // this helper, not the calling test.
    void fill(int n)
    {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(bag->l_Pridaj_objekt("vec" + std::to_string(i), "bedna", 0, float(i), "Oprava", 50, 10));
    }
    // Frame overlays carry the id vak while item icons carry an empty id, so this counts frames
    // alone.
    std::size_t frames() const
    {
        std::size_t n = 0;
        for (const auto& o : overlays->overlays())
            n += o.id == "vak";
        return n;
    }
    Scena_3D scene;
    Vector3 player{3, 0, -2};
    std::unique_ptr<Manazer_Objektov_3D> library;
    std::unique_ptr<Manazer_Objektov_2D> overlays;
    std::unique_ptr<inventar> bag;
};

TEST_F(Inventory, ElevenFramesDownTheRightEdgeAndElevenItemsAtMost)
{
    ASSERT_EQ(overlays->overlays().size(), 11u);
    for (int i = 1; i <= 11; ++i) {
        const auto& frame = overlays->overlays()[std::size_t(i - 1)];
        EXPECT_EQ(frame.id, "vak");
        EXPECT_TRUE(frame.show);
        EXPECT_FLOAT_EQ(frame.vertices[0].x, 590.0f);
        EXPECT_FLOAT_EQ(frame.vertices[0].y, 34.0f * float(i));
        EXPECT_FLOAT_EQ(frame.vertices[3].x, 622.0f);
    }
    fill(11);
    ASSERT_EQ(overlays->overlays().size(), 22u);
    // The eleven frames come first, so index 11 + 4 is the fifth icon; its corner (592, 172) is
    // slot 5's frame corner (590, 170) moved 2 in from the border.
    const auto& icon = overlays->overlays()[11 + 4];  // slot 5
    EXPECT_EQ(icon.id, "");
    EXPECT_FLOAT_EQ(icon.vertices[0].x, 592.0f);
    EXPECT_FLOAT_EQ(icon.vertices[0].y, 172.0f);
    EXPECT_FLOAT_EQ(icon.vertices[3].y, 200.0f);

    const auto before = bag->slots();
    EXPECT_FALSE(bag->l_Pridaj_objekt("navyse", "bedna", 0, 12, "None", 0, 0));
    EXPECT_EQ(overlays->overlays().size(), 22u);
    // Twelve entries are compared, so slots holds index 0 as well; the checks show slot 0 is never
    // filled.
    for (int i = 0; i <= 11; ++i)
        EXPECT_EQ(bag->slots()[std::size_t(i)].name, before[std::size_t(i)].name);
    EXPECT_EQ(bag->slots()[0].occupied, kFalse);
}

TEST_F(Inventory, TheSlotUnderThePointerAndTheItemNames)
{
    fill(3);
    // Slot 3's icon spans 592..620 x 104..132, borders excluded.
    struct Case {
        float x, y, slot;
    };
    // Slot N's icon spans y 34N + 2 to 34N + 30, open at both edges: (593, 37) falls in slot 1,
    // while x 592 or 620 and y 104 or 132 lie on slot 3's borders and give -1, as does NaN.
    for (const Case& c : {Case{600, 110, 3}, Case{593, 37, 1}, Case{619.9f, 131.9f, 3}, Case{592, 110, -1},
                          Case{620, 110, -1}, Case{600, 104, -1}, Case{600, 132, -1}, Case{600, 150, -1},
                          Case{0, 0, -1}, Case{std::nanf(""), 110, -1}})
        EXPECT_FLOAT_EQ(bag->Oznaceny_slot(c.x, c.y), c.slot) << c.x << ", " << c.y;

    // The name is padded to 25 characters, then a space and the value follow: 25 + 1 + 1 = 27.
    EXPECT_EQ(bag->info_meno(3), "vec3                      3");
    EXPECT_EQ(bag->info_meno(3).size(), 27u);
    EXPECT_EQ(bag->info_meno(4), "None");
    EXPECT_EQ(bag->info_meno(0), "None");
    for (float outside : {-1.0f, 12.0f, 1e9f, std::nanf("")})
        EXPECT_EQ(bag->info_meno(outside), "") << outside;
    // Long texts are cut to 25 characters.
    ASSERT_TRUE(bag->l_Pridaj_objekt(std::string(40, 'x'), "bedna", 0, 1, "None", 0, 0));
    // The new item takes the first free slot, 4, after the three filled ones.
    EXPECT_EQ(bag->slots()[4].name, std::string(25, 'x'));
}

TEST_F(Inventory, DroppingSlotTwoPutsTheItemAtThePlayersFeet)
{
    fill(3);
    std::string model = "bedna";
    // An object already in the scene makes the dropped item index 1, with ID2 1.
    scene.Pridaj_objekt(model, "stara", 0, {0, 0, 0}, 0, 0, 0, 1, *library);
    // y 78 lies in slot 2's icon span 70..98.
    const float slot2 = bag->Oznaceny_slot(600, 34 * 2 + 10);
    ASSERT_FLOAT_EQ(slot2, 2.0f);
    bag->Zmaz_slot(slot2);

    ASSERT_FLOAT_EQ(scene.Pocet_objektov(), 2.0f);
    EXPECT_EQ(scene.info_meno(1), Fit_Name("vec2"));
    EXPECT_EQ(scene.info_meno_objektu(1), Fit_Name("bedna"));
    EXPECT_FLOAT_EQ(scene.info_ID2(1), 1.0f);  // the scene's count before the drop
    EXPECT_FLOAT_EQ(scene.Info_Pozicia_X(1), 3.0f);
    // The item is placed 1 above the player's y of 0, at the player's x and z.
    EXPECT_FLOAT_EQ(scene.Info_Pozicia_Y(1), 1.0f);
    EXPECT_FLOAT_EQ(scene.Info_Pozicia_Z(1), -2.0f);
    EXPECT_FLOAT_EQ(scene.Info_Rotacia_X(1), 45.0f);
    EXPECT_FLOAT_EQ(scene.Info_Rotacia_Y(1), 0.0f);
    EXPECT_FLOAT_EQ(scene.Info_Rotacia_Z(1), 45.0f);
    EXPECT_FLOAT_EQ(scene.Info_Mierka(1), 1.0f);
    EXPECT_EQ(scene.info_udalosť(1), Fit_Name("Oprava"));
    EXPECT_FLOAT_EQ(scene.info_účinnosť(1), 50.0f);
    EXPECT_FLOAT_EQ(scene.info_opotrebenie(1), 10.0f);

    EXPECT_EQ(bag->slots()[1].occupied, kTrue);
    EXPECT_EQ(bag->slots()[2].occupied, kFalse);
    EXPECT_EQ(bag->slots()[3].occupied, kTrue);
    EXPECT_EQ(bag->info_meno(2), "None");
    // The column is added again over the old one: 11 frames and the icons of
    // slots 1 and 3 on top of the 11 + 3 from before.
    EXPECT_EQ(overlays->overlays().size(), 14u + 13u);
    // The overlay count is the 14 from before plus 11 new frames and 2 icons; 11 + 11 = 22 frames.
    EXPECT_EQ(frames(), 22u);
    // A freed slot keeps its rectangle.
    EXPECT_FLOAT_EQ(bag->Oznaceny_slot(600, 34 * 2 + 10), 2.0f);

    // Dropping a free slot, or one outside the column, does nothing.
    for (float slot : {2.0f, 0.0f, 7.0f, -1.0f, 12.0f, std::nanf("")}) {
        // Cases: the slot just freed, slot 0 that never held anything, the empty slot 7, indices
        // outside 1..11, and NaN; none of them changes the scene or the overlays.
        bag->Zmaz_slot(slot);
        EXPECT_FLOAT_EQ(scene.Pocet_objektov(), 2.0f) << slot;
        EXPECT_EQ(overlays->overlays().size(), 27u) << slot;
    }

    // The next item fills slot 2 again.
    ASSERT_TRUE(bag->l_Pridaj_objekt("nova", "bedna", 0, 9, "None", 0, 0));
    // The new item reuses freed slot 2 rather than the next free slot, 4.
    EXPECT_EQ(bag->info_meno(2), Fit_Name("nova") + " 9");
}

} // namespace
