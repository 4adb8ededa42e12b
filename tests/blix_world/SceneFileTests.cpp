// The scene file: bytes as laid out, reload renumbering, the exact-name
// look-up, damaged files and saves that cannot be made.
#include "WorldFixture.h"

#include "SceneFile.h"
#include "Scena_3D.h"

#include <cmath>
#include <limits>

using namespace blix;
using namespace world_tests;

namespace {

// Fixture that builds a scene on the crate library and, by hand, the bytes that scene must save
// to. The save and load tests compare the engine's output against that written layout.
class SceneFile : public World {
protected:
    // Adds three instances and deletes the middle one, so a save must skip it. Krabica is on
    // "bedna" with id 5 and the event Bonus, Zmazana is on "velka", and Posledna is on "velka"
    // with id 7, event None and wear 100. Pridaj_vlastnosti sets the properties of the instance
    // added just before it.
    void fill(Scena_3D& s)
    {
        std::string m = "bedna";
        s.Pridaj_objekt(m, "Krabica", 5, {1.5f, 0, -2}, 0, 90, 0, 1, *library);
        s.Pridaj_vlastnosti("Bonus", 50, 10);
        // Pridaj_objekt rewrites m to its 25-character fitted form, so the text is set again
        // before each add.
        m = "velka";
        s.Pridaj_objekt(m, "Zmazana", 6, {3, 0, 3}, 0, 0, 0, 2, *library);
        m = "velka";
        s.Pridaj_objekt(m, "Posledna", 7, {-1, 0.5f, 4}, 10, 20, 30, 0.5f, *library);
        s.Pridaj_vlastnosti("None", 0, 100);
        s.Nastav_existenciu(1, kFalse);
    }
    // One 125-byte scene record holds three 25-byte texts (name, model, event), eleven floats and
    // three 16-bit fields written as -1. The offsets used below follow from this: position at 62,
    // rotation at 74, scale at 86, efficiency at 117 and wear at 121.
    static void record(Bytes& b, const std::string& name, const std::string& model, float model_id, float id2,
                       Vector3 p, float rx, float ry, float rz, float scale, const std::string& event, float eff,
                       float wear)
    {
        b.text(name).text(model).f32(model_id).f32(id2).i16(-1).i16(-1).f32(p.x).f32(p.y).f32(p.z);
        b.f32(rx).f32(ry).f32(rz).f32(scale).i16(-1).text(event).f32(eff).f32(wear);
    }
    // Builds the file fill() should save to. The header 1.0 announces two records (the count minus
    // one), followed by Krabica with model 0 and Posledna with model 1; the deleted instance is
    // left out. The saved id2 values 5 and 7 are the ids given when adding.
    Bytes two_records() const
    {
        Bytes b;
        b.f32(1);
        record(b, "Krabica", "bedna", 0, 5, {1.5f, 0, -2}, 0, 90, 0, 1, "Bonus", 50, 10);
        record(b, "Posledna", "velka", 1, 7, {-1, 0.5f, 4}, 10, 20, 30, 0.5f, "None", 0, 100);
        return b;
    }
};

TEST_F(SceneFile, SavesTheExistingInstancesByteForByte)
{
    Scena_3D s;
    fill(s);
    const FileOutcome saved = s.Uloz_databazu_sceny(path("level01.scena"));
    ASSERT_TRUE(saved) << saved.message;
    EXPECT_EQ(saved.records, 2u);
    const std::vector<std::uint8_t> expected = two_records().b;
    // 4 header bytes plus two records of 125 bytes, 254 bytes in all.
    ASSERT_EQ(expected.size(), 4u + 2 * 125);
    EXPECT_EQ(read_all(path("level01.scena")), expected);

    // Nothing left: the header -1.0 alone, and that loads as an empty scene.
    Scena_3D empty;
    ASSERT_TRUE(empty.Uloz_databazu_sceny(path("empty.scena")));
    EXPECT_EQ(read_all(path("empty.scena")), Bytes().f32(-1).b);
    Scena_3D loaded;
    // fill() runs first, so a count of 0 afterwards shows that loading the empty file replaced the
    // three instances rather than adding to them.
    fill(loaded);
    ASSERT_TRUE(loaded.Nacitaj_databazu_sceny(path("empty.scena"), "empty.scena", *library));
    EXPECT_EQ(loaded.Pocet_objektov(), 0);
}

TEST_F(SceneFile, ReloadRenumbersAndLooksModelsUpAgain)
{
    Scena_3D s;
    fill(s);
    ASSERT_TRUE(s.Uloz_databazu_sceny(path("level01.scena")));
    Scena_3D back;
    std::string m = "bedna";
    // A stale instance added before the load must be gone afterwards, because the load replaces
    // the scene with exactly the file's records.
    back.Pridaj_objekt(m, "stale", 0, {}, 0, 0, 0, 1, *library);
    const FileOutcome loaded = back.Nacitaj_databazu_sceny(path("level01.scena"), "level01.scena", *library);
    ASSERT_TRUE(loaded) << loaded.message;
    EXPECT_EQ(loaded.records, 2u);
    ASSERT_EQ(back.Pocet_objektov(), 2);
    // The former instance 2 is now 1, with id2 = its place in the file.
    EXPECT_EQ(back.info_meno(1), "Posledna                 ");
    EXPECT_EQ(back.info_ID2(0), 0);
    EXPECT_EQ(back.info_ID2(1), 1);
    EXPECT_EQ(back.info_ID_Objekt(1), 1);
    EXPECT_EQ(back.Info_Pozicia_Z(1), 4);
    EXPECT_EQ(back.Info_Rotacia_Z(1), 30);
    EXPECT_EQ(back.Info_Mierka(1), 0.5f);
    EXPECT_EQ(back.info_udalosť(0), "Bonus                    ");
    EXPECT_EQ(back.info_účinnosť(0), 50);
    EXPECT_EQ(back.info_opotrebenie(1), 100);
    // Every loaded instance comes back existing, drawn and with the spare flag on, tied to the
    // library passed to the load.
    for (const Scene_Instance& o : back.objects()) {
        EXPECT_EQ(o.exists, kTrue);
        EXPECT_EQ(o.render_flag, kTrue);
        EXPECT_EQ(o.spare_flag, kTrue);
        EXPECT_EQ(o.library, library.get());
    }
    // The stored model id and flags are not used: a model the library does
    // not hold becomes model 0 whatever id the file gives.
    Bytes b;
    // Header 0.0 announces one record. Its model "nic" is not in the library, and its id2 of 99 is
    // replaced by its place in the file, 0.
    b.f32(0);
    record(b, "x", "nic", 1, 99, {}, 0, 0, 0, 1, "None", 0, 0);
    write_bytes(folder / "other.scena", b.b);
    ASSERT_TRUE(back.Nacitaj_databazu_sceny(path("other.scena"), "other.scena", *library));
    EXPECT_EQ(back.info_ID_Objekt(0), 0);
    EXPECT_EQ(back.info_ID2(0), 0);
}

TEST_F(SceneFile, OnlyAFileListedUnderExactlyTheGivenNameIsRead)
{
    write_bytes(folder / "level01.scena", two_records().b);
    Scena_3D s;
    std::string m = "bedna";
    s.Pridaj_objekt(m, "keep", 0, {}, 0, 0, 0, 1, *library);
    struct Case {
        std::string file, bare;
    };
    // Each pair is the path opened and the bare name it must be listed under; the last pair has
    // neither.
    const Case cases[] = {
        {"level02.scena", "level02.scena"},   // no such file
        {"level01.scena", "LEVEL01.scena"},   // case differs
        {"level01.scena", "level01.scen"},
        {"level01.scena", "../level01.scena"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // An empty file name is passed as an empty path rather than joined to the folder.
        const FileOutcome out = s.Nacitaj_databazu_sceny(c.file.empty() ? "" : path(c.file), c.bare, *library);
        EXPECT_FALSE(out.ok) << c.file << " as " << c.bare;
        EXPECT_FALSE(out.found);
        EXPECT_FALSE(out.message.empty());
        // A refused load leaves the scene untouched, so "keep" is still its only record.
        ASSERT_EQ(s.Pocet_objektov(), 1) << "the scene keeps its content";
        EXPECT_EQ(s.info_meno(0), "keep                     ");
    }
    // The exact pair of path and name reads both records of the file.
    EXPECT_TRUE(s.Nacitaj_databazu_sceny(path("level01.scena"), "level01.scena", *library));
    EXPECT_EQ(s.Pocet_objektov(), 2);
}

TEST_F(SceneFile, DamagedFilesKeepTheWholeRecordsBeforeTheDamage)
{
    const std::vector<std::uint8_t> good = two_records().b;
    // Returns the good file with its 4-byte header overwritten by h and `extra` bytes of 0xAB
    // appended after the two records.
    const auto with_header = [&](float h, std::size_t extra = 0) {
        std::vector<std::uint8_t> b = good;
        std::memcpy(b.data(), &h, 4);
        b.insert(b.end(), extra, 0xAB);
        return b;
    };
    // Returns the first n bytes of the good file.
    const auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + long(n)); };
    // The good file with one number of the second record (at `offset` in it) replaced.
    const auto second_with = [&](std::size_t offset, float value) { return with_number(good, 125, 1, offset, value); };
    // Returns n copies of Krabica's record under a header of n - 1.
    const auto copies = [&](std::size_t n) { return first_record_copies(good, 125, n); };
    // Each case gives the bytes to load, how many instances must result, whether the load reports
    // success, and a piece of text the message must contain. The empty default text is found in
    // any message.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        float records;
        bool ok;
        const char* says = "";
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Traces through the cases: header 1.0 with 77 extra bytes reads two records, since 77 bytes
    // are less than a record. Header 2.0 with 124 extra bytes announces a third record one byte
    // short, so the two whole ones are kept and ok is false. A cut at 4 + 125 + 60 leaves only the
    // first record whole. The bad numbers sit at offset 62 (position x), 78 (rotation y), 86
    // (scale) and 121 (wear).
    const Case cases[] = {
        {"whole", good, 2, true},
        {"trailing bytes are ignored", with_header(1, 77), 2, true},
        {"header 0 reads one record", with_header(0), 1, true},
        {"header 0.5 reads one record", with_header(0.5f), 1, true},
        {"header -1 reads none", with_header(-1), 0, true},
        {"a negative header reads none", with_header(-1e30f), 0, true},
        {"a NaN header reads none", with_header(std::nanf("")), 0, true},
        {"an infinite header", with_header(inf), 2, false},
        {"a huge header", with_header(3e9f), 2, false},
        {"header 2.0 announces three", with_header(2, 124), 2, false},
        {"cut inside the second record", cut(4 + 125 + 60), 1, false},
        {"cut after the first record", cut(4 + 125), 1, false},
        {"cut inside the header", cut(3), 0, false},
        {"empty", {}, 0, false},
        // Records the game cannot play are left out, and the message counts them.
        {"a NaN position", second_with(62, std::nanf("")), 1, false, "x.scena: 1 of 2 records left out (1 with a"},
        {"an infinite angle", second_with(78, inf), 1, false, "1 with a number that is not finite"},
        {"a scale of -inf", second_with(86, -inf), 1, false, "1 with a number that is not finite"},
        {"a NaN wear", second_with(121, std::nanf("")), 1, false, "1 of 2 records left out"},
        {"the first 1024 kept", copies(kSceneRecordLimit + 4), float(kSceneRecordLimit), false,
         "4 of 1028 records left out (4 beyond the first 1024 scene records)"},
        {"1024 whole", copies(kSceneRecordLimit), float(kSceneRecordLimit), true},
    };
    for (const Case& c : cases) {
        write_bytes(folder / "x.scena", c.bytes);
        Scena_3D s;
        const FileOutcome out = s.Nacitaj_databazu_sceny(path("x.scena"), "x.scena", *library);
        EXPECT_EQ(out.ok, c.ok) << c.what << ": " << out.message;
        // The file exists under its name in each case, so found holds even when its contents are
        // refused.
        EXPECT_TRUE(out.found) << c.what;
        EXPECT_EQ(s.Pocet_objektov(), c.records) << c.what;
        if (!c.ok) {
            // Any failure message names the file.
            EXPECT_NE(out.message.find("x.scena"), std::string::npos) << out.message;
        }
        EXPECT_NE(out.message.find(c.says), std::string::npos) << c.what << ": " << out.message;
        if (c.records >= 1) {
            EXPECT_EQ(s.info_meno(0), "Krabica                  ") << c.what;
        }
    }
    // Header 2.0 over three whole records reads all three.
    std::vector<std::uint8_t> three = with_header(2);
    // Appending a copy of the first record completes the third record that header 2.0 announces.
    three.insert(three.end(), good.begin() + 4, good.begin() + 4 + 125);
    write_bytes(folder / "x.scena", three);
    Scena_3D s;
    EXPECT_TRUE(s.Nacitaj_databazu_sceny(path("x.scena"), "x.scena", *library));
    EXPECT_EQ(s.Pocet_objektov(), 3);
}

TEST_F(SceneFile, EveryCutAndBitFlipReadsSafelyWithPrintableTexts)
{
    const std::vector<std::uint8_t> good = two_records().b;
    // Parses the bytes directly and checks three things: never more records than whole 125-byte
    // blocks, every text exactly 25 characters, and no byte below 0x20 or equal to 0x7F.
    const auto check = [](const std::vector<std::uint8_t>& bytes, const char* what, std::size_t at) {
        const SceneFileData d = parse_scene_file(bytes, "f.scena");
        ASSERT_LE(d.records.size(), bytes.size() / 125) << what << " " << at;
        for (const SceneFileRecord& r : d.records)
            for (const std::string* t : {&r.name, &r.model_name, &r.event}) {
                ASSERT_EQ(t->size(), 25u);
                for (char c : *t)
                    ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << what << " " << at;
            }
    };
    // Checks every prefix, from 0 bytes up to all 254.
    for (std::size_t n = 0; n <= good.size(); ++n)
        check(std::vector<std::uint8_t>(good.begin(), good.begin() + long(n)), "cut at", n);
    // Flips each of the 2032 bits once, one at a time.
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::vector<std::uint8_t> b = good;
        b[bit / 8] ^= std::uint8_t(1u << (bit % 8));
        check(b, "bit", bit);
    }
    // NUL and control bytes in a name come back as spaces.
    std::vector<std::uint8_t> b = good;
    // Bytes 3 and 4 of the first name, the 'b' and 'i' of Krabica, become NUL and a newline, which
    // should read back as "Kra  ca".
    b[4 + 3] = 0;
    b[4 + 4] = '\n';
    const SceneFileData d = parse_scene_file(b, "f.scena");
    ASSERT_EQ(d.records.size(), 2u);
    EXPECT_EQ(d.records[0].name, "Kra  ca                  ");
}

TEST_F(SceneFile, ASaveThatCannotBeMadeLeavesTheOldFile)
{
    Scena_3D s;
    fill(s);
    const std::vector<std::uint8_t> old = Bytes().f32(-1).b;
    write_bytes(folder / "level01.scena", old);
    fs::create_directories(folder / "a_folder");
    // Three saves that cannot be made: a path inside a folder that does not exist, a path naming a
    // directory, and an empty path.
    const std::string targets[] = {path("missing/level01.scena"), path("a_folder"), ""};
    for (const std::string& target : targets) {
        const FileOutcome out = s.Uloz_databazu_sceny(target);
        EXPECT_FALSE(out.ok) << target;
        EXPECT_FALSE(out.message.empty()) << target;
    }
    // The file written before the failed saves is byte for byte the same after them.
    EXPECT_EQ(read_all(path("level01.scena")), old);
    // A good save replaces it whole and leaves no temporary file behind.
    const auto names_before = folder_names(folder);
    ASSERT_TRUE(s.Uloz_databazu_sceny(path("level01.scena")));
    EXPECT_EQ(read_all(path("level01.scena")).size(), 4u + 2 * 125);
    EXPECT_EQ(folder_names(folder), names_before);
}

} // namespace
