// xinfo on scene and light files: one line per record, a count line; a
// damaged file gives one line on stderr and exit status 1.
#include "WorldFixture.h"

#include "LightFile.h"
#include "SceneFile.h"

#include "Command.h"

#include <cmath>

using namespace blix;
using namespace world_tests;

namespace {

// Result of one xinfo run: its exit status, standard output and standard error.
struct XinfoRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the xinfo program through the shell with the paths in single quotes and standard error sent
// to a file in folder. The error file is read back and then removed.
XinfoRun xinfo(const std::string& file, const fs::path& folder)
{
    const std::string err_path = (folder / "xinfo.err").string();
    XinfoRun r;
    const testsupport::CommandRun run =
        testsupport::run_command("'" + std::string(BLIX_XINFO) + "' '" + file + "' 2>'" + err_path + "'");
    r.status = run.status;
    r.out = run.output;
    std::ifstream e(err_path);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    fs::remove(err_path);
    return r;
}

// Counts newline characters, so a last line without one is not counted.
int lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

class Xinfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the process id, so concurrent test processes do not share it.
        folder = fs::temp_directory_path() / ("blix-world-xinfo-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        write_bytes(folder / name, bytes);
        return (folder / name).string();
    }
    fs::path folder;
};

TEST_F(Xinfo, ListsSceneAndLightRecords)
{
    SceneFileRecord crate;
    crate.name = "Krabica";
    crate.model_name = "bedna";
    crate.position = {-4, 0, 2.5f};
    crate.event = "None";
    SceneFileRecord odd = crate;
    // A 4-byte name holding a double quote and a byte above 0x7F. xinfo prints the quote with a
    // backslash before it and the byte as a \x hex escape.
    odd.name = std::string("a\"b\xE1", 4);
    odd.exists = 0;
    const XinfoRun scene = xinfo(put("level01.scena", encode_scene_file({crate, odd})), folder);
    EXPECT_EQ(scene.status, 0) << scene.err;
    EXPECT_EQ(scene.out,
              "object 0 name \"Krabica\" model \"bedna\" model_id 0 id2 0 position -4 0 2.5 rotation 0 0 0 scale 1 "
              "exists -1 render -1 spare -1 event \"None\" efficiency 0 wear 0\n"
              "object 1 name \"a\\\"b\\xE1\" model \"bedna\" model_id 0 id2 0 position -4 0 2.5 rotation 0 0 0 scale 1 "
              "exists 0 render -1 spare -1 event \"None\" efficiency 0 wear 0\n"
              "records 2\n");

    LightFileRecord sun;
    sun.name = "slnko";
    // Type 3 prints as directional and type 2 as spot; enabled 0 prints as off.
    sun.type = 3;
    sun.direction = {0, -1, 0};
    sun.diffuse[0] = 1;
    LightFileRecord lamp = sun;
    lamp.name = "Lampa";
    lamp.type = 2;
    lamp.enabled = 0;
    lamp.range = 5;
    lamp.phi = 60;
    const XinfoRun light = xinfo(put("level01.light", encode_light_file({sun, lamp})), folder);
    EXPECT_EQ(light.status, 0) << light.err;
    EXPECT_EQ(light.out,
              "light 0 name \"slnko\" type directional on position 0 0 0 direction 0 -1 0 ambient 0 0 0 diffuse 1 0 0 "
              "specular 0 0 0 range 0 phi 0 theta 0 attenuation 0 0 0 falloff 0\n"
              "light 1 name \"Lampa\" type spot off position 0 0 0 direction 0 -1 0 ambient 0 0 0 diffuse 1 0 0 "
              "specular 0 0 0 range 5 phi 60 theta 0 attenuation 0 0 0 falloff 0\n"
              "lights 2\n");

    const XinfoRun empty = xinfo(put("none.light", encode_light_file({})), folder);
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "lights 0\n");

    // What the game leaves out (numbers that are not finite, records beyond its
    // limits) xinfo still lists.
    std::vector<LightFileRecord> many(kLightRecordLimit + 10, lamp);
    many[0].diffuse[1] = std::nanf("");
    const XinfoRun all = xinfo(put("many.light", encode_light_file(many)), folder);
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(lines(all.out), int(many.size()) + 1);
    EXPECT_NE(all.out.find("diffuse 1 nan 0"), std::string::npos);
    // The last line counts every record written.
    EXPECT_EQ(all.out.substr(all.out.rfind("lights ")), "lights " + std::to_string(many.size()) + "\n");
}

TEST_F(Xinfo, DamagedOrMissingFilesGiveOneLineAndStatusOne)
{
    // Two default records with the final byte removed, so the second record is cut short.
    std::vector<std::uint8_t> scene = encode_scene_file({SceneFileRecord{}, SceneFileRecord{}});
    scene.pop_back();
    std::vector<std::uint8_t> light = encode_light_file({LightFileRecord{}});
    const float huge = 1e9f;
    // A header of 1e9 announces far more records than the file holds.
    std::memcpy(light.data(), &huge, 4);
    for (const std::string& file : {put("cut.scena", scene), put("huge.light", light), put("two.scena", {1, 2}),
                                    (folder / "missing.light").string()}) {
        const XinfoRun r = xinfo(file, folder);
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_EQ(r.out, "") << file;
    }
}

TEST_F(Xinfo, ListsTheCratesOfTheGeneratedLevel)
{
    const std::string level = std::string(BLIX_MEDIA_DIR) + "/Scena/level01.scena";
    // The test is skipped when the built media are absent.
    if (!fs::exists(level))
        GTEST_SKIP() << "the generated media are not built: " << level;
    const XinfoRun r = xinfo(level, folder);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(lines(r.out), 1);
    EXPECT_NE(r.out.find("model \"bedna\""), std::string::npos);
    // The final count equals the number of record lines above it.
    EXPECT_EQ(r.out.substr(r.out.rfind("records ")), "records " + std::to_string(lines(r.out) - 1) + "\n");
}

} // namespace
