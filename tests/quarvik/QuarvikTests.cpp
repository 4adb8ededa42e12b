// The collision library through dlopen, bound exactly as blix binds it.
#include "QuarvikLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using V = QuarvikVector;

// Every test shares one loaded library through the static `lib`, and the library's record stores
// persist between tests, so several tests end by setting the box store back to 1500.
class Quarvik : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        // Loading comes first: if it fails, the assertion returns from set-up before the working
        // folder is changed.
        ASSERT_TRUE(blix::load_quarvik(QUARVIK_LIBRARY_PATH, lib, error)) << error;
        // The log goes to the working folder: keep it out of the build tree.
        folder = fs::temp_directory_path() / ("quarvik-" + std::to_string(getpid()));
        fs::create_directories(folder);
        // The library writes "log.txt" relative to the working folder, and log_lines reads the
        // same relative name, so both depend on this change of folder.
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    // The process stays in the removed folder afterwards; nothing in the suite runs after this.
    static void TearDownTestSuite() { fs::remove_all(folder); }

    // A missing or unreadable log gives an empty vector, because the stream fails and the loop
    // never runs.
    static std::vector<std::string> log_lines()
    {
        std::ifstream in("log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The library takes every argument by pointer, so each wrapper copies its values into locals
    // to pass their addresses; a nonzero int result reads as true.
    static bool kolizia(V a, V b, V c, V p, V q) { return lib.Kolizia(&a, &b, &c, &p, &q) != 0; }
    static void set_boxes(float capacity) { lib.DatabazaBBoxuSET(&capacity); }
    static bool add_box(V low, V high) { return lib.DatabazaBBoxuADD(&low, &high) != 0; }
    static bool detect(V p, float r) { return lib.DatabazaBBoxuDetekcia(&p, &r) != 0; }

    // These are inline statics, so a single definition lives in the class and there is no separate
    // out-of-class definition.
    static inline blix::QuarvikLibrary lib;
    static inline fs::path folder;
};

// The triangle lies in the plane y = 0, and each segment runs along y. A crossing is expected only
// when the two ends lie strictly on opposite sides and the pierce point is close enough to the
// triangle.
TEST_F(Quarvik, SegmentTriangleCases)
{
    const V a{0, 0, 0}, b{3, 0, 0}, c{0, 0, 3};
    const struct {
        const char* what;
        V p, q;
        bool crosses;
    } cases[] = {
        {"through the centroid", {1, 1, 1}, {1, -1, 1}, true},
        {"reversed direction", {1, -1, 1}, {1, 1, 1}, true},
        {"end exactly on the plane", {1, 1, 1}, {1, 0, 1}, false},
        {"start exactly on the plane", {1, 0, 1}, {1, -1, 1}, false},
        {"segment lying in the plane", {0.5f, 0, 0.5f}, {1, 0, 1}, false},
        {"both ends above", {1, 2, 1}, {1, 1, 1}, false},
        {"well outside the triangle", {5, 1, 5}, {5, -1, 5}, false},
        // Just past the hypotenuse: the angle sum is still above 6.22.
        {"just outside an edge", {1.52f, 1, 1.52f}, {1.52f, -1, 1.52f}, true},
        {"further outside the same edge", {1.8f, 1, 1.8f}, {1.8f, -1, 1.8f}, false},
        {"exactly through a corner", {0, 1, 0}, {0, -1, 0}, false},
    };
    // The case name is streamed into any failure, so the failing case can be identified.
    for (const auto& k : cases)
        EXPECT_EQ(kolizia(a, b, c, k.p, k.q), k.crosses) << k.what;

    // Two equal corners: no plane, never a crossing.
    EXPECT_FALSE(kolizia({0, 0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 1, 1}, {0, -1, 1}));
    // All three corners are equal, so once again there is no plane.
    EXPECT_FALSE(kolizia({1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, -1, 1}));
}

// The triangle store is sized through a float pointer; the test checks that adding returns 1 when
// stored and 0 when refused.
TEST_F(Quarvik, TriangleDatabase)
{
    float two = 2;
    lib.DatabazaVertexovSET(&two);
    V p{1, 1, 1}, q{1, -1, 1};
    EXPECT_EQ(lib.DatabazaVertexovKolizia(&p, &q), 0) << "empty database";

    V far_a{10, 0, 10}, far_b{13, 0, 10}, far_c{10, 0, 13};
    V a{0, 0, 0}, b{3, 0, 0}, c{0, 0, 3};
    EXPECT_EQ(lib.DatabazaVertexovADD(&far_a, &far_b, &far_c), 1);
    // Only the far triangle is stored, and the segment at x = z = 1 misses it.
    EXPECT_EQ(lib.DatabazaVertexovKolizia(&p, &q), 0);
    EXPECT_EQ(lib.DatabazaVertexovADD(&a, &b, &c), 1);
    EXPECT_EQ(lib.DatabazaVertexovKolizia(&p, &q), 1);
    // The store already holds two triangles, which fills capacity 2, so a third add is refused
    // even though it duplicates one already stored.
    EXPECT_EQ(lib.DatabazaVertexovADD(&a, &b, &c), 0) << "capacity 2";

    float zero = 0;
    // Setting size 0 also empties the store, so the triangle that was hit before is gone.
    lib.DatabazaVertexovSET(&zero);
    EXPECT_EQ(lib.DatabazaVertexovKolizia(&p, &q), 0) << "a new size drops the records";
}

TEST_F(Quarvik, BoxDetection)
{
    // Sizing the box store empties it, and the getters then read 0 until a detection succeeds.
    set_boxes(1500);
    EXPECT_FALSE(detect({0, 0, 0}, 0.25f)) << "empty database";
    EXPECT_EQ(lib.DatabazaBBoxuMinY(), 0.0f);

    ASSERT_TRUE(add_box({1, 2, 1}, {3, 5, 3}));
    ASSERT_TRUE(add_box({0, 7, 0}, {4, 9, 4})); // overlaps the first in x and z only
    ASSERT_TRUE(add_box({1.5f, 0, 1.5f}, {2.5f, 8, 2.5f}));

    // min_y and max_y are the hit box's low and high y plus 0.001, for example 2 → 2.001 and 5 →
    // 5.001; on a miss both are 0.
    const struct {
        const char* what;
        V p;
        float r;
        bool hit;
        float min_y, max_y;
    } cases[] = {
        {"inside the first box", {2, 3, 2}, 0.25f, true, 2.001f, 5.001f},
        {"both first and third hit: the first-added wins", {2, 4, 2}, 0.1f, true, 2.001f, 5.001f},
        {"only the third", {2, 6, 2}, 0.1f, true, 0.001f, 8.001f},
        {"touching the low x face exactly", {0.75f, 3, 2}, 0.25f, false, 0, 0},
        {"touching the high z face exactly", {0.5f, 3, 3.25f}, 0.25f, false, 0, 0},
        {"just over the low x face", {0.76f, 3, 2}, 0.25f, true, 2.001f, 5.001f},
        {"nothing near", {-5, 3, -5}, 0.25f, false, 0, 0},
    };
    // The overlap test is strict on every axis. For "touching the low x face exactly", p.x + r =
    // 0.75 + 0.25 = 1, which is not above the box's low x of 1, so it misses. At 0.76 the sum is
    // 1.01, so it hits.
    for (const auto& k : cases) {
        EXPECT_EQ(detect(k.p, k.r), k.hit) << k.what;
        EXPECT_FLOAT_EQ(lib.DatabazaBBoxuMinY(), k.min_y) << k.what;
        EXPECT_FLOAT_EQ(lib.DatabazaBBoxuMaxY(), k.max_y) << k.what;
        // MaxY is read twice, which shows that reading it does not change what it reports.
        EXPECT_FLOAT_EQ(lib.DatabazaBBoxuMaxY(), k.max_y) << "getters have no side effect: " << k.what;
    }
}

// Many boxes over several storage blocks, a partial last one included: every
// answer must be the first-added box a plain scan would find.
TEST_F(Quarvik, BoxDetectionMatchesAPlainScanInAddingOrder)
{
    // A fixed seed makes any failing probe reproducible by its index.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10, 10), extent(0.1f, 3);
    std::vector<std::pair<V, V>> added;
    // A capacity of 1001 is filled exactly by the 1001 adds, so every box is stored.
    set_boxes(1001);
    for (int i = 0; i < 1001; ++i) {
        // Dividing y by 4 squeezes the boxes into a band from -2.5 to 2.5, which makes probe hits
        // common enough for the check at the end.
        const V low{coordinate(random), coordinate(random) / 4, coordinate(random)};
        const V high{low.x + extent(random), low.y + extent(random), low.z + extent(random)};
        ASSERT_TRUE(add_box(low, high));
        added.emplace_back(low, high);
    }
    int hits = 0;
    for (int probe = 0; probe < 2000; ++probe) {
        const V p{coordinate(random), coordinate(random) / 4, coordinate(random)};
        const float r = extent(random) / 4;
        int expected = -1;
        // This reference scan stops at the first overlapping box in adding order, and it uses the
        // same strict comparisons as the face cases above.
        for (int i = 0; i < int(added.size()) && expected < 0; ++i) {
            const auto& [lo, hi] = added[i];
            if (p.x + r > lo.x && p.x - r < hi.x && p.y + r > lo.y && p.y - r < hi.y && p.z + r > lo.z &&
                p.z - r < hi.z)
                expected = i;
        }
        ASSERT_EQ(detect(p, r), expected >= 0) << probe;
        if (expected >= 0) {
            ++hits;
            // ASSERT_EQ compares the floats exactly, so the library's value must equal low.y +
            // 0.001f computed in float.
            ASSERT_EQ(lib.DatabazaBBoxuMinY(), added[expected].first.y + 0.001f) << probe;
            ASSERT_EQ(lib.DatabazaBBoxuMaxY(), added[expected].second.y + 0.001f) << probe;
        }
    }
    EXPECT_GT(hits, 200) << "the probes should exercise hits as well as misses";
}

TEST_F(Quarvik, ExportsExactlyTheTwelveNames)
{
    // The path is spliced into the shell command by literal concatenation inside single quotes, so
    // the macro must be a string literal that contains no quote.
    FILE* pipe = popen("nm -D --defined-only '" QUARVIK_LIBRARY_PATH "'", "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // Each line of nm output is split into address, kind and name; a line with fewer fields is
        // skipped.
        if (fields >> address >> kind >> name)
            names.push_back(name);
    }
    pclose(pipe);
    // The names are sorted to match the alphabetical list, so any extra or missing export fails
    // the comparison.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "AnimateLinearDLL",    "DatabazaBBoxuADD",        "DatabazaBBoxuDetekcia", "DatabazaBBoxuMaxY",
        "DatabazaBBoxuMinY",   "DatabazaBBoxuSET",        "DatabazaVertexovADD",   "DatabazaVertexovKolizia",
        "DatabazaVertexovSET", "DozovLOG",                "Kolizia",               "Rotacia_Okolo_Y"};
    EXPECT_EQ(names, expected);
}

TEST_F(Quarvik, BoxCapacityAndLog)
{
    // Starting the log first makes sure the messages checked below are written.
    lib.DozovLOG();
    set_boxes(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(add_box({float(i), 0, 0}, {float(i) + 0.5f, 1, 1})) << i;
    EXPECT_FALSE(add_box({10, 0, 0}, {11, 1, 1}));
    // A detection at the refused box's centre misses, so the refused add left nothing behind.
    EXPECT_FALSE(detect({10.5f, 0.5f, 0.5f}, 0.1f)) << "the refused box was not stored";

    const auto lines = log_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Nastavujem databazu BBoxu ... ");
    EXPECT_EQ(lines[lines.size() - 2], "Vrchol zasobnika 3");
    EXPECT_EQ(lines.back(), "!!! Pozor , bol prekroceny zasobnik BBoxov !!!");

    set_boxes(3);
    EXPECT_TRUE(add_box({10, 0, 0}, {11, 1, 1})) << "a new size empties the database";

    // The size 2.9 gives capacity 2: the log reports 2, and the third add is refused.
    set_boxes(2.9f);
    EXPECT_EQ(log_lines().back(), "Vrchol zasobnika 2");
    EXPECT_TRUE(add_box({0, 0, 0}, {1, 1, 1}));
    EXPECT_TRUE(add_box({0, 0, 0}, {1, 1, 1}));
    EXPECT_FALSE(add_box({0, 0, 0}, {1, 1, 1}));

    // Zero, negative, NaN and huge sizes each leave no room, so the very first add fails.
    for (float odd : {0.0f, -4.0f, NAN, 1e30f}) {
        set_boxes(odd);
        EXPECT_FALSE(add_box({0, 0, 0}, {1, 1, 1})) << odd;
    }
    // Restores the size that later tests assume.
    set_boxes(1500);
}

TEST_F(Quarvik, LogBannerAndRestart)
{
    lib.DozovLOG();
    float cap = 5;
    lib.DatabazaVertexovSET(&cap);
    std::vector<std::string> lines = log_lines();
    // The log holds the start-up banner's eight lines plus two from the triangle store's size
    // message.
    ASSERT_EQ(lines.size(), 10u);
    const std::string stars(44, '*');
    EXPECT_EQ(lines[0], stars);
    EXPECT_EQ(lines[1], "<<<<<<<<<<<<<<<<TORVAL ENGINE>>>>>>>>>>>>>>>");
    EXPECT_EQ(lines[2], stars);
    EXPECT_EQ(lines[4], stars);
    EXPECT_EQ(lines[5], "");
    // rfind at position 0 tests only the prefix; the rest of this line is not checked.
    EXPECT_EQ(lines[6].rfind(">>>Inicializijem TORVAL ENGINE DLL", 0), 0u);
    EXPECT_EQ(lines[7], " ");
    EXPECT_EQ(lines[8], "Nastavujem databazu trojuholnikov ... ");
    EXPECT_EQ(lines[9], "Vrchol zasobnika 5");

    lib.DozovLOG();
    // Eight lines means the file was truncated back to the banner alone.
    EXPECT_EQ(log_lines().size(), 8u) << "a second start empties the log";

    // Without a log file, messages are dropped rather than creating one.
    fs::remove("log.txt");
    // This would log two lines, but because the file is gone, the test checks that none is
    // created.
    lib.DatabazaVertexovSET(&cap);
    EXPECT_FALSE(fs::exists("log.txt"));
}

// Only a regular "log.txt" is written: a symlink is not followed (its target
// stays as it was), a FIFO never blocks, with or without a reader, and is never
// written to. The calls go on as usual and stderr says once that no log is kept.
TEST_F(Quarvik, LogThatIsNotARegularFileIsLeftAlone)
{
    const fs::path outside = folder / "outside.txt";
    const std::string precious = "not the log\n";
    struct Case {
        const char* name;
        void (*make)(const fs::path& log, const fs::path& outside);
    };
    // Each case puts something other than a regular file at "log.txt"; "outside.txt" is the file a
    // symlink could reach.
    const Case cases[] = {
        {"symlink to a file", [](const fs::path& log, const fs::path& target) { fs::create_symlink(target, log); }},
        {"dangling symlink",
         [](const fs::path& log, const fs::path& target) { fs::create_symlink(target.string() + ".absent", log); }},
        {"fifo", [](const fs::path& log, const fs::path&) { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }},
        {"folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); }},
    };
    // Stderr is captured across all four cases, so the notice can be counted once for the whole
    // run.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is needed because the previous case may have left a directory.
        fs::remove_all("log.txt");
        std::ofstream(outside) << precious;
        c.make(folder / "log.txt", outside);
        // A reader on the FIFO: opening for writing would succeed, writing must not happen.
        const int reader = fs::is_fifo("log.txt") ? open("log.txt", O_RDONLY | O_NONBLOCK) : -1;
        float cap = 5;
        EXPECT_EQ(lib.DozovLOG(), 1);
        EXPECT_EQ(lib.DatabazaVertexovSET(&cap), 1);
        // A refused add, like the overflow in BoxCapacityAndLog, is one more message the library
        // would log.
        set_boxes(0);
        EXPECT_FALSE(add_box({0, 0, 0}, {1, 1, 1}));
        if (reader >= 0) {
            char byte = 0;
            // read returns 0 when no writer is attached and -1 when the pipe is empty in
            // non-blocking mode; either result means no byte arrived.
            EXPECT_LE(read(reader, &byte, 1), 0) << "nothing written into the FIFO";
            close(reader);
        }
        std::ifstream in(outside);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, precious);
        EXPECT_FALSE(fs::exists(outside.string() + ".absent")) << "a dangling link is not created through";
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string notice = "running without a log";
    const std::size_t at = said.find(notice);
    EXPECT_NE(at, std::string::npos) << said;
    // Searching again past the first match must find nothing, which means the notice appeared once
    // across all cases.
    EXPECT_EQ(said.find(notice, at + 1), std::string::npos) << "said once: " << said;

    // A regular log again: kept as before.
    fs::remove_all("log.txt");
    lib.DozovLOG();
    // After the odd cases, a regular file gets the usual eight-line banner.
    EXPECT_EQ(log_lines().size(), 8u);
    set_boxes(1500);
}

// The expected points follow x = centre.x + radius·cos(angle) and z = centre.z −
// radius·sin(angle). For example, centre (2, 7, −3) with radius 2 at π gives x = 2 − 2 = 0 and z =
// −3.
TEST_F(Quarvik, RotationAboutY)
{
    const float pi = 3.14159265f;
    const struct {
        V centre;
        float radius, angle;
        V expected;
    } cases[] = {
        {{0, 0, 0}, 1, pi / 2, {0, 0, -1}},
        {{0, 0, 0}, 1, 0, {1, 0, 0}},
        {{2, 7, -3}, 2, pi, {0, 7, -3}},
    };
    for (const auto& k : cases) {
        // The result is pre-filled with 99 so that a component left unwritten would fail.
        V result{99, 99, 99};
        V centre = k.centre;
        lib.Rotacia_Okolo_Y(&result, &centre, &k.radius, &k.angle);
        EXPECT_NEAR(result.x, k.expected.x, 1e-6);
        EXPECT_EQ(result.y, k.centre.y);
        EXPECT_NEAR(result.z, k.expected.z, 1e-6);
        EXPECT_EQ(centre.x, k.centre.x) << "the centre is not changed";
    }
}

// Each element is expected to be (1 − t)·first + t·second. For example, at t = 0.5 and i = 1,
// first is 1 and second is 98, giving 49.5. The t values 1.5 and −0.5 check extrapolation beyond
// the ends.
TEST_F(Quarvik, LinearBlend)
{
    // Three records of eight floats: an odd count exercises the tail.
    std::vector<float> first(24), second(24);
    for (int i = 0; i < 24; ++i) {
        first[i] = float(i);
        second[i] = float(100 - 2 * i);
    }
    const struct {
        float t;
    } cases[] = {{0}, {0.5f}, {1}, {1.5f}, {-0.5f}};
    for (const auto& k : cases) {
        std::vector<float> result(24, -1);
        int count = 3;
        // count gives the number of eight-float records, so 3 covers all 24 floats; the last two
        // arguments are passed as null.
        EXPECT_EQ(lib.AnimateLinearDLL(result.data(), first.data(), second.data(), &count, &k.t, nullptr, nullptr), 1);
        for (int i = 0; i < 24; ++i)
            EXPECT_FLOAT_EQ(result[i], (1 - k.t) * first[i] + k.t * second[i]) << "t " << k.t << " i " << i;
    }

    std::vector<float> untouched(24, -1);
    const float half = 0.5f;
    // A zero or negative count still returns 1 and leaves the output untouched.
    for (int count : {0, -3}) {
        EXPECT_EQ(lib.AnimateLinearDLL(untouched.data(), first.data(), second.data(), &count, &half, nullptr, nullptr), 1);
        EXPECT_EQ(untouched, std::vector<float>(24, -1)) << "count " << count << " writes nothing";
    }

    // In place: the result is the first array.
    std::vector<float> in_place = first;
    int count = 3;
    // The result aliases the first input, so each element must be read before it is overwritten.
    lib.AnimateLinearDLL(in_place.data(), in_place.data(), second.data(), &count, &half, nullptr, nullptr);
    for (int i = 0; i < 24; ++i)
        EXPECT_FLOAT_EQ(in_place[i], 0.5f * first[i] + 0.5f * second[i]);
}

} // namespace
