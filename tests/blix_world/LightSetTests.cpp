// The light set: the device side of add and clear, the light file's bytes and
// reload, culling around the first player, and the accessors.
#include "WorldFixture.h"

#include "LightAccessors.h"
#include "LightFile.h"
#include "LightSet.h"

#include <cmath>
#include <limits>

using namespace blix;
using namespace world_tests;

namespace {

class Lights : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Clear_Lights also switches lights off on the device (the first test checks this), so it
        // runs only once Engine::SetUp has made the device.
        Clear_Lights();
        light_gizmo_hooks() = {};
    }
    void TearDown() override
    {
        // Lights and gizmo hooks are cleared before Engine::TearDown, so no test leaves a light or
        // a gizmo callback behind for the next one.
        Clear_Lights();
        light_gizmo_hooks() = {};
        Engine::TearDown();
    }
    // Adds a light whose colours, direction (0, -1, 0), range 5, attenuation and falloff are
    // always the same, so tests vary only name, number, type, position, on and the angles. The
    // result is the new light's table index: 0 for the first light added, 1 for the second.
    static float add(const std::string& name, float number, std::int32_t type, Vector3 p, Truth on = kTrue,
                     float phi = 0, float theta = 0)
    {
        // Add_Light takes the name by non-const reference, so a local copy is passed in.
        std::string n = name;
        return Add_Light(n, number, on, type, p.x, p.y, p.z, 0, -1, 0, 0.1f, 0.2f, 0.3f, 1, 0.5f, 0.25f, 0.4f, 0.5f,
                         0.6f, 5, phi, theta, 0.000005f, 0.00005f, 0.0005f, 1);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // One record as the file lays it out.
    static void record(Bytes& b, const std::string& name, std::uint8_t on, std::int32_t type, Vector3 p, float phi,
                       float theta)
    {
        // With 22 floats, the on byte and the type, a record is 118 bytes, which leaves 25 for the
        // name (the width names are padded to). Offsets follow from that: on byte 25, type 26,
        // position 30, direction 42, ambient 54, diffuse 66, specular 78, range 90. These are the
        // offsets the damaged-file cases below overwrite.
        b.text(name).u8(on).u32(std::uint32_t(type)).f32(p.x).f32(p.y).f32(p.z).f32(0).f32(-1).f32(0);
        b.f32(0.1f).f32(0.2f).f32(0.3f);       // ambient
        b.f32(1).f32(0.5f).f32(0.25f);         // diffuse
        b.f32(0.4f).f32(0.5f).f32(0.6f);       // specular
        b.f32(5).f32(phi).f32(theta);          // range, phi, theta
        b.f32(0.000005f).f32(0.00005f).f32(0.0005f).f32(1);  // attenuation 0..2, falloff
    }
};

TEST_F(Lights, AddAndClearReachTheDevice)
{
    // Type 3 becomes a directional light on the device and type 1 a point light (see below).
    EXPECT_EQ(add("slnko", 0, 3, {0, 50, 0}), 0);
    EXPECT_EQ(add("Postava(0)", 0, 1, {1, 2, 3}, kFalse, 90, 45), 1);
    ASSERT_EQ(Light_Count(), 2);
    const Light_Record& r = Light_Table()[1];
    // Names are padded with spaces to 25 characters.
    EXPECT_EQ(r.name, "Postava(0)               ");
    // Added off gives 0 and added on gives 255.
    EXPECT_EQ(r.enabled, 0);
    EXPECT_EQ(Light_Table()[0].enabled, 255);
    EXPECT_EQ(r.active, kTrue);
    // Phi and theta are passed in degrees and kept in radians.
    EXPECT_EQ(r.phi, 90 * kDegreesToRadians);
    EXPECT_EQ(r.theta, 45 * kDegreesToRadians);
    // The call passes only red, green and blue, so the diffuse alpha stays 0.
    EXPECT_EQ(r.diffuse.a, 0);
    EXPECT_EQ(r.ambient.b, 0.3f);
    EXPECT_EQ(r.specular.g, 0.5f);

    Light l;
    // The device's light slot is the table index.
    ASSERT_TRUE(device->get_light(1, l));
    EXPECT_EQ(l.type, LightType::Point);
    EXPECT_EQ(l.position, (Vector3{1, 2, 3}));
    EXPECT_EQ(l.range, 5);
    EXPECT_EQ(l.attenuation2, 0.0005f);
    EXPECT_EQ(l.phi, 90 * kDegreesToRadians);
    EXPECT_TRUE(device->light_enabled(0));
    EXPECT_FALSE(device->light_enabled(1));

    Clear_Lights();
    EXPECT_EQ(Light_Count(), 0);
    EXPECT_TRUE(Light_Table().empty());
    // Clearing empties the table but only switches the device lights off; their descriptions stay.
    EXPECT_FALSE(device->light_enabled(0)) << "switched off, still described";
    ASSERT_TRUE(device->get_light(0, l));
    EXPECT_EQ(l.type, LightType::Directional);
}

TEST_F(Lights, SavesTheActiveLightsInTheFilesFieldOrder)
{
    add("slnko", 0, 3, {0, 50, 0});
    add("Postava(0)", 0, 1, {1, 2, 3});
    add("Lampa", 0, 2, {4, 5, 6}, kFalse, 60, 30);
    Nastav_Svetlo& set = Editor_Light().nastav;
    std::string id = "Postava(0)";
    // Selects the light by name and number, then marks it deleted. Only lights not deleted are
    // written, so this file holds 2 of the 3.
    set.Nastav_Nastav_Svetlo(id, 0);
    set.Nastav_Svetlo_Stav_Zobrazenia(kFalse);  // deleted in the editor
    id = "Lampa";
    set.Nastav_Nastav_Svetlo(id, 0);
    // The setter stores kTrue as 1, and the file writes any light that is on as 255.
    set.Nastav_Svetlo_Stav_Zobrazenia(kTrue);   // on as 1: stored as 255

    const FileOutcome saved = Save_Light_File(path("level01.light"));
    ASSERT_TRUE(saved) << saved.message;
    EXPECT_EQ(saved.records, 2u);
    Bytes b;
    // The header is the index of the last record (count minus one): 1.0 for two records, -1.0 for
    // none.
    b.f32(1);
    record(b, "slnko", 255, 3, {0, 50, 0}, 0, 0);
    // The file holds degrees.
    const float phi = 60 * kDegreesToRadians / kDegreesToRadians, theta = 30 * kDegreesToRadians / kDegreesToRadians;
    EXPECT_NEAR(phi, 60, 1e-4);
    EXPECT_NEAR(theta, 30, 1e-4);
    record(b, "Lampa", 255, 2, {4, 5, 6}, phi, theta);
    // A 4-byte header plus two 118-byte records makes 240 bytes.
    ASSERT_EQ(b.b.size(), 4u + 2 * 118);
    EXPECT_EQ(read_all(path("level01.light")), b.b);

    // Everything deleted: the header -1.0 alone, which loads as an empty set.
    for (const char* name : {"slnko", "Lampa"}) {
        id = name;
        set.Nastav_Nastav_Svetlo(id, 0);
        set.Nastav_Svetlo_Stav_Zobrazenia(kFalse);
    }
    ASSERT_TRUE(Save_Light_File(path("none.light")));
    EXPECT_EQ(read_all(path("none.light")), Bytes().f32(-1).b);
    int gizmos = 0;
    light_gizmo_hooks().pridaj_svetlo = [&](float, const Vector3&) { ++gizmos; };
    Editor_Mode = kTrue;
    // With editor mode on, a load would make a gizmo for each light, so zero gizmos shows the set
    // is empty.
    ASSERT_TRUE(Load_Light_File(path("none.light"), "none.light"));
    EXPECT_EQ(Light_Count(), 0);
    EXPECT_EQ(gizmos, 0);
}

TEST_F(Lights, ReloadNumbersLightsByIndexAndGivesTheEditorGizmos)
{
    // On/off bytes 255, 7, 0, 9: on, as before (on), off, as before (off).
    Bytes b;
    // A header of 3 means four records follow.
    b.f32(3);
    record(b, "slnko", 255, 3, {0, 50, 0}, 0, 0);
    record(b, "Postava(0)", 7, 1, {1, 2, 3}, 0, 0);
    record(b, "Lampa", 0, 2, {4, 5, 6}, 60, 30);
    record(b, "Lampa", 9, 1, {7, 8, 9}, 0, 0);
    write_bytes(folder / "level01.light", b.b);
    // The loaded file replaces this light rather than adding to it, which is why the count is 4.
    add("old", 0, 1, {});
    int resets = 0;
    std::vector<std::pair<float, Vector3>> gizmos;
    light_gizmo_hooks().Resetuj_Svela = [&] { ++resets; };
    light_gizmo_hooks().pridaj_svetlo = [&](float i, const Vector3& p) { gizmos.push_back({i, p}); };
    Editor_Mode = kTrue;

    const FileOutcome loaded = Load_Light_File(path("level01.light"), "level01.light");
    ASSERT_TRUE(loaded) << loaded.message;
    ASSERT_EQ(Light_Count(), 4);
    // 255 is on and 0 is off. Any other byte takes the state of the record before it, so 7 follows
    // the on light and 9 follows the off one.
    const std::uint8_t enabled[4] = {255, 255, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        // Records carry no number field, so each loaded light is numbered by its index.
        EXPECT_EQ(Light_Table()[i].number, float(i));
        EXPECT_EQ(Light_Table()[i].enabled, enabled[i]) << i;
        EXPECT_EQ(device->light_enabled(std::uint32_t(i)), enabled[i] != 0) << i;
    }
    EXPECT_NEAR(Light_Table()[2].phi, 60 * kDegreesToRadians, 1e-6);
    EXPECT_EQ(Light_Table()[2].type, 2);
    EXPECT_EQ(Light_Table()[1].attenuation1, 0.00005f);
    EXPECT_EQ(Light_Table()[3].falloff, 1);
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(gizmos.size(), 4u);
    // The first two lights' gizmos are placed at (0, 100000, 0), not at their file positions. The
    // spot at index 2 keeps its own position.
    EXPECT_EQ(gizmos[0].second, (Vector3{0, 100000, 0}));
    EXPECT_EQ(gizmos[1].second, (Vector3{0, 100000, 0}));
    EXPECT_EQ(gizmos[2].second, (Vector3{4, 5, 6}));
    // The gizmo's first argument is the light's index.
    EXPECT_EQ(gizmos[3].first, 3);

    // Save after deleting light 1, reload: renumbered from 0, numbers follow.
    Nastav_Svetlo set;
    std::string id = "Postava(0)";
    set.Nastav_Nastav_Svetlo(id, 1);
    set.Nastav_Svetlo_Stav_Zobrazenia(kFalse);
    ASSERT_TRUE(Save_Light_File(path("level01.light")));
    Editor_Mode = kFalse;
    gizmos.clear();
    // With editor mode off, reloading calls no gizmo hook.
    ASSERT_TRUE(Load_Light_File(path("level01.light"), "level01.light"));
    ASSERT_EQ(Light_Count(), 3);
    EXPECT_EQ(Light_Table()[1].name, "Lampa                    ");
    EXPECT_EQ(Light_Table()[1].number, 1);
    EXPECT_NEAR(Light_Table()[1].phi, 60 * kDegreesToRadians, 1e-6) << "angles survive a save and a load";
    EXPECT_NEAR(Light_Table()[1].theta, 30 * kDegreesToRadians, 1e-6);
    EXPECT_TRUE(gizmos.empty()) << "gizmos only in editor mode";
}

TEST_F(Lights, MissingAndDamagedFiles)
{
    add("keep", 0, 3, {});
    Bytes b;
    b.f32(1);
    record(b, "a", 255, 1, {1, 0, 0}, 0, 0);
    record(b, "b", 0, 1, {2, 0, 0}, 0, 0);
    write_bytes(folder / "level01.light", b.b);
    // A path that does not exist, and a bare name whose case differs from the existing file, both
    // count as not found. In either case the current lights are kept.
    for (const auto& [file, bare] : {std::pair<std::string, std::string>{"level02.light", "level02.light"},
                                     {"level01.light", "Level01.light"}}) {
        const FileOutcome out = Load_Light_File(path(file), bare);
        EXPECT_FALSE(out.found);
        ASSERT_EQ(Light_Count(), 1) << "the current lights stay";
    }
    const std::vector<std::uint8_t> good = b.b;
    const auto with_header = [&](float h) {
        std::vector<std::uint8_t> v = good;
        std::memcpy(v.data(), &h, 4);
        return v;
    };
    // Writes a float at a byte offset inside record k, with records 118 bytes long.
    const auto number = [&](std::size_t k, std::size_t offset, float value) {
        return with_number(good, 118, k, offset, value);
    };
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        float lights;
        bool ok;
        // An empty string is found in any message, so cases with no text check only ok and the
        // count.
        const char* says = "";
    };
    const Case cases[] = {
        // Lights the game cannot use are left out, and the message counts them.
        {"a NaN diffuse red", number(0, 66, std::nanf("")), 1, false, "x.light: 1 of 2 records left out"},
        {"a NaN ambient", number(1, 54, std::nanf("")), 1, false, "1 with a number that is not finite"},
        {"an infinite position", number(1, 30, -inf), 1, false, "1 with a number that is not finite"},
        {"an infinite range", number(0, 90, inf), 1, false, "1 of 2 records left out"},
        {"the first 256 kept", first_record_copies(good, 118, kLightRecordLimit + 44), float(kLightRecordLimit), false,
         "44 of 300 records left out (44 beyond the first 256 lights)"},
        {"whole, trailing bytes ignored", [&] { auto v = good; v.resize(v.size() + 50, 1); return v; }(), 2, true},
        {"cut inside the second record", std::vector<std::uint8_t>(good.begin(), good.end() - 1), 1, false},
        {"a NaN header", with_header(std::nanf("")), 0, true},
        {"an infinite header", with_header(std::numeric_limits<float>::infinity()), 2, false},
        {"a header of 1e30", with_header(1e30f), 2, false},
        {"three bytes", {0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        write_bytes(folder / "x.light", c.bytes);
        const FileOutcome out = Load_Light_File(path("x.light"), "x.light");
        EXPECT_EQ(out.ok, c.ok) << c.what << ": " << out.message;
        EXPECT_EQ(Light_Count(), c.lights) << c.what;
        EXPECT_NE(out.message.find(c.says), std::string::npos) << c.what << ": " << out.message;
    }
    // Flips one bit at a time through the whole file. Parsing must never yield more than the two
    // records, or a name with a control character.
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::vector<std::uint8_t> v = good;
        v[bit / 8] ^= std::uint8_t(1u << (bit % 8));
        const LightFileData d = parse_light_file(v, "x.light");
        ASSERT_LE(d.records.size(), 2u);
        for (const LightFileRecord& r : d.records)
            for (char ch : r.name)
                ASSERT_FALSE(static_cast<unsigned char>(ch) < 0x20) << bit;
    }

    // A save that cannot be made says why and leaves the old file.
    const auto before = read_all(path("level01.light"));
    EXPECT_FALSE(Save_Light_File(path("no/such/folder.light")));
    // The target is the folder itself, so the save fails with a message.
    const FileOutcome onto_folder = Save_Light_File(folder.string());
    EXPECT_FALSE(onto_folder.ok);
    EXPECT_FALSE(onto_folder.message.empty());
    // Neither failed save touched the existing file.
    EXPECT_EQ(read_all(path("level01.light")), before);
}

TEST_F(Lights, CullingAroundTheFirstPlayer)
{
    add("slnko", 0, 3, {100, 0, 100});  // 0 and 1 are never touched
    add("Postava(0)", 0, 1, {100, 0, 100}, kFalse);
    struct Case {
        Vector3 at;
        bool on;
    };
    // The window is 30 on x and 30 on z, each checked alone and both strict. (-29.5, 99, -29.5)
    // lies about 41.7 away in the floor plane yet stays on, so the area is a square, and height is
    // ignored.
    const Case cases[] = {
        {{29.99f, 0, 0}, true},
        {{30, 0, 0}, false},           // exactly 30 along x
        {{-30, 5, 0}, false},
        {{0, 0, 30}, false},           // exactly 30 along z
        {{-29.5f, 99, -29.5f}, true},  // height does not count
        {{1, 0, 1}, true},             // deleted below
    };
    // These lights start off, so only culling can switch them on. They take indices 2 to 7.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        add("l", float(i), 1, cases[i].at, kFalse);

    Update_Light_Culling({0, 0, 0});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Light_Table()[i + 2].enabled, cases[i].on ? 255 : 0) << i;
        EXPECT_EQ(device->light_enabled(std::uint32_t(i + 2)), cases[i].on) << i;
    }
    EXPECT_TRUE(device->light_enabled(0));
    EXPECT_FALSE(device->light_enabled(1));
    EXPECT_EQ(Light_Table()[1].enabled, 0);

    // A deleted light stays off; moving the player moves the window.
    Nastav_Svetlo set;
    std::string id = "l";
    set.Nastav_Nastav_Svetlo(id, 5);
    // Number 5 is the sixth case, at index 5 + 2 = 7.
    ASSERT_EQ(set.selected(), 7);
    set.Nastav_Svetlo_Stav_Zobrazenia(kFalse);
    // The player at (20, 0, 0) has the deleted light only 19 away, yet it stays off.
    Update_Light_Culling({20, 0, 0});
    EXPECT_EQ(Light_Table()[7].enabled, 0);
    EXPECT_EQ(Light_Table()[3].enabled, 255) << "30 is now 10 away";
    // Case 4 is now 49.5 away on x, so it goes off.
    EXPECT_EQ(Light_Table()[6].enabled, 0);
}

TEST_F(Lights, AccessorsSelectByFittedNameAndNumber)
{
    add("slnko", 0, 3, {0, 50, 0});
    add("dvojca", 4, 1, {1, 0, 0});
    // Two lights now share the name and number. Selection finds the lower index, 1.
    add("dvojca", 4, 2, {2, 0, 0});   // the same key: the lower index is addressed
    add("dvojca", 5, 7, {3, 0, 0});   // a type the device does not know
    Info_Svetlo info;
    Nastav_Svetlo set;
    // A fresh accessor selects index 0.
    EXPECT_EQ(info.selected(), 0);
    EXPECT_EQ(info.Info_Svetlo_Typ(), "D3DLIGHT_DIRECTIONAL");

    std::string id = "dvojca";
    info.Info_Nastav_Svetlo(id, 4);
    // Selecting pads the caller's string in place to 25 characters.
    EXPECT_EQ(id, "dvojca                   ");
    EXPECT_EQ(info.selected(), 1);
    EXPECT_EQ(info.Info_Svetlo_Typ(), "D3DLIGHT_POINT");
    id = "dvojca";
    // With no match, the previous selection stays.
    info.Info_Nastav_Svetlo(id, 6);  // no such number: the selection stays
    EXPECT_EQ(info.selected(), 1);
    id = "dvojca";
    info.Info_Nastav_Svetlo(id, 5);
    EXPECT_EQ(info.Info_Svetlo_Typ(), "");
    id = "dvojca";
    set.Nastav_Nastav_Svetlo(id, 4);
    EXPECT_EQ(set.selected(), 1);

    // Setters change the table only; the device sees them on activation.
    set.Nastav_Svetlo_Typ(2);
    set.Nastav_Svetlo_Pozicia({9, 8, 7});
    set.Nastav_Svetlo_Direction_Y(-2);
    set.Nastav_Svetlo_Diffuse_G(0.75f);
    set.Nastav_Svetlo_Range(12);
    set.Nastav_Svetlo_Attenaution1(0.5f);
    set.Nastav_Svetlo_Phi(33.3f);
    set.Nastav_Svetlo_Theta(12.5f);
    set.Nastav_Svetlo_Stav_Zobrazenia(kTrue);
    // 1 and 0 are the only states shown to be stored, and 5 changes nothing.
    set.Nastav_Svetlo_Stav_Zobrazenia(5);  // neither true nor false: nothing
    Light l;
    ASSERT_TRUE(device->get_light(1, l));
    EXPECT_EQ(l.range, 5);
    id = "dvojca";
    info.Info_Nastav_Svetlo(id, 4);
    EXPECT_EQ(info.Info_Svetlo_Typ(), "D3DLIGHT_SPOT");
    EXPECT_EQ(info.Info_Svetlo_Pozicia_Y(), 8);
    EXPECT_EQ(info.Info_Svetlo_Direction_Y(), -2);
    EXPECT_EQ(info.Info_Svetlo_Diffuse_G(), 0.75f);
    EXPECT_EQ(info.Info_Svetlo_Range(), 12);
    EXPECT_EQ(info.Info_Svetlo_Attenaution1(), 0.5f);
    EXPECT_NEAR(info.Info_Svetlo_Phi(), 33.3f, 1e-4);
    EXPECT_NEAR(info.Info_Svetlo_Theta(), 12.5f, 1e-4);
    EXPECT_EQ(info.Info_Svetlo_Stav_Zobrazenia(), "True");
    // Activation copies the selected record to its device slot and switches it on.
    set.Nastav_Svetlo_Aktivuj_Zmeny();
    ASSERT_TRUE(device->get_light(1, l));
    EXPECT_EQ(l.type, LightType::Spot);
    EXPECT_EQ(l.range, 12);
    EXPECT_EQ(l.position, (Vector3{9, 8, 7}));
    EXPECT_TRUE(device->light_enabled(1));

    set.Nastav_Svetlo_Stav_Zobrazenia(kFalse);
    EXPECT_EQ(info.Info_Svetlo_Stav_Zobrazenia(), "False");
    EXPECT_EQ(Light_Table()[1].active, kFalse);
    // Names longer than 25 characters are cut to 25.
    set.Nastav_Svetlo_ID("premenovane svetlo s dlhym menom");
    EXPECT_EQ(info.Info_Svetlo_ID(), "premenovane svetlo s dlhy");
    Info_Svetlo sun;
    // Info reads "True" for 1, "False" for 0 and "" for anything else. A light added on holds 255,
    // so it reads "".
    EXPECT_EQ(sun.Info_Svetlo_Stav_Zobrazenia(), "") << "added on: 255 is neither 1 nor 0";

    // A selection left pointing past the table reads and writes nothing.
    Clear_Lights();
    EXPECT_EQ(info.Info_Svetlo_ID(), "");
    EXPECT_EQ(info.Info_Svetlo_Range(), 0);
    EXPECT_EQ(info.Info_Svetlo_Typ(), "");
    set.Nastav_Svetlo_Range(1);
    set.Nastav_Svetlo_Aktivuj_Zmeny();
    EXPECT_EQ(Light_Count(), 0);
}

TEST_F(Lights, TheProgramKeepsThreeAccessorPairs)
{
    EXPECT_NE(&Player_Light(0), &Player_Light(1));
    EXPECT_NE(&Player_Light(0), &Editor_Light());
    EXPECT_NE(&Player_Light(1), &Editor_Light());
    EXPECT_EQ(&Player_Light(1), &Player_Light(1));
    // An index of 7 gives the same pair as player 0.
    EXPECT_EQ(&Player_Light(7), &Player_Light(0));
}

} // namespace
