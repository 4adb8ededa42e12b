// The generated level media and the corpus of X and MD2 files from elsewhere
// go through FileX_Load, the model library and MD2_Load. The corpus is there
// on the project's own machines only: its tests skip with one line elsewhere,
// and the generated media and small fixtures cover the same paths everywhere.
#include "EngineFixture.h"

#include "../blix_assets/CorpusDir.h"
#include "../blix_assets/XFixtures.h"

#include "FileX_Load.h"
#include "MD2_Load.h"
#include "Manazer_Objektov_3D.h"

#include <fstream>
#include <iterator>
#include <map>

using namespace blix;
using namespace engine_tests;

namespace {

// BLIX_MEDIA_DIR is set by the build. kCorpus may name a folder that is not there; the corpus
// tests skip in that case.
const fs::path kMedia = BLIX_MEDIA_DIR;
const fs::path kCorpus = corpus::dir();

// Collects the regular files in dir whose extension, lowercased, equals ending, so ending must be
// given in lowercase. A missing folder gives an empty list rather than an exception.
std::vector<fs::path> files_in(const fs::path& dir, const std::string& ending)
{
    std::vector<fs::path> out;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir)) {
            // Lowercasing lets "00bomba.X" match ".x". The cast to unsigned char keeps
            // std::tolower defined for bytes above 127.
            std::string ext = e.path().extension().string();
            for (char& ch : ext)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            if (e.is_regular_file() && ext == ending)
                out.push_back(e.path());
        }
    // directory_iterator has no fixed order; sorting keeps the load order and the traces the same
    // on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

class Media : public Engine {};

TEST_F(Media, TheGeneratedLevelsLoadTheirMeshesAndBoxes)
{
    // The trailing slash matters: it is the texture folder given to the loaders, and the fallback
    // check below compares against maps + "nic.bmp".
    const std::string maps = (kMedia / "Maps").string() + "/";
    Manazer_Textur media_textures(*device, maps);
    for (const char* level : {"level01.x", "level02.x", "level03.x"}) {
        SCOPED_TRACE(level);
        const float capacity = 1500;
        // The box database gets a capacity of 1500 before each level is loaded with its second
        // argument true.
        quarvik().DatabazaBBoxuSET(&capacity);
        FileX_Load x(*device, media_textures, maps);
        ASSERT_TRUE(x.Load((kMedia / "FileX" / level).string(), true)) << x.last_error();
        ASSERT_GT(x.model_count(), 0);
        // The tiny radius makes the probe almost a point at the centre of each model's box.
        const float r = 0.001f;
        for (const auto& m : x.models()) {
            ASSERT_TRUE(m.mesh) << m.name;
            EXPECT_LE(m.box_min.x, m.box_max.x) << m.name;
            const QuarvikVector centre{(m.box_min.x + m.box_max.x) / 2, (m.box_min.y + m.box_max.y) / 2,
                                       (m.box_min.z + m.box_max.z) / 2};
            EXPECT_TRUE(quarvik().DatabazaBBoxuDetekcia(&centre, &r)) << m.name << " is in the box database";
            // Each texture id must resolve to a path other than the fallback, which means the
            // level's texture file was found.
            for (float id : m.texture_ids)
                EXPECT_NE(media_textures.Cesta_textury(id), maps + "nic.bmp") << m.name << ": its texture exists";
        }
    }
    // Plane.x is loaded with the second argument false, unlike the levels.
    FileX_Load plane(*device, media_textures, maps);
    ASSERT_TRUE(plane.Load((kMedia / "FileX" / "Plane.x").string(), false)) << plane.last_error();
    EXPECT_GT(plane.model_count(), 0);

    Manazer_Objektov_3D library(*device, media_textures, maps);
    // Indices follow the order of adding, so "bomba", added second, is 1 and "BonusE", added last,
    // is 6.
    const char* models[7][2] = {{"00krabica.X", "bedna"},   {"00bomba.X", "bomba"},     {"00bonusA.X", "BonusA"},
                                {"00bonusB.X", "BonusB"},   {"00bonusC.X", "BonusC"},   {"00bonusD.X", "BonusD"},
                                {"00bonusE.X", "BonusE"}};
    for (const auto& m : models)
        library.PridajModel((kMedia / "models" / m[0]).string(), m[1]);
    ASSERT_EQ(library.Pocet_objektov(), 7) << library.last_error();
    // Look-ups compare the padded 25-character field, so the name goes through Fit_Name first.
    EXPECT_EQ(library.Hladaj_model(Fit_Name("bomba")), 1);
    EXPECT_EQ(library.Hladaj_model(Fit_Name("BonusE")), 6);

    MD2_Load player(*device, media_textures);
    ASSERT_TRUE(player.LoadMD2((kMedia / "MD2" / "Bomber01.md2").string())) << player.last_error();
    bool run = false, stand = false;
    // Citaj_NumFrames gives the last frame index, not the count (five frames report 4), hence <=.
    for (std::int32_t f = 0; f <= player.Citaj_NumFrames(); ++f) {
        run = run || player.Citaj_GetFrameName(f).starts_with("run");
        stand = stand || player.Citaj_GetFrameName(f).starts_with("stand");
    }
    EXPECT_TRUE(run && stand);
}

TEST_F(Media, EveryCorpusFileLoadsAndTheBrokenOnesFailCleanly)
{
    // Skips with one line when the corpus folder is absent.
    SKIP_WITHOUT_CORPUS();
    // The MANIFEST names the data objects of each file ("Mesh:3,Frame:4,...").
    std::map<std::string, int> meshes;
    std::ifstream manifest(kCorpus / "x" / "MANIFEST.tsv");
    // Each line starts with a path and a tab. Files missing from the manifest read as 0 meshes
    // through the map's default.
    for (std::string line; std::getline(manifest, line);) {
        const std::string name = line.substr(0, line.find('\t'));
        // "Mesh:" follows the tab when it is the first entry, or a comma otherwise. Both markers
        // are 6 characters long. For "a.x\tFrame:4,Mesh:3", at points at the comma and atoi reads
        // 3.
        const auto at = line.find("\tMesh:") != std::string::npos ? line.find("\tMesh:") : line.find(",Mesh:");
        meshes[fs::path(name).filename().string()] = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6);
    }
    const auto x_files = files_in(kCorpus / "x", ".x");
    // Requiring more than 20 files catches a corpus folder that is present but empty or pointed at
    // the wrong place.
    ASSERT_GT(x_files.size(), 20u);
    for (const fs::path& p : x_files) {
        SCOPED_TRACE(p.filename().string());
        FileX_Load x(*device, *textures, texture_folder());
        EXPECT_TRUE(x.Load(p.string(), true)) << x.last_error();
        // model_count returns a float, so the expected count is converted.
        EXPECT_EQ(x.model_count(), float(meshes[p.filename().string()]));
        Manazer_Objektov_3D library(*device, *textures, texture_folder());
        library.PridajModel(p.string(), "m");
        // The library turns a whole file into one model, so a file yields one record exactly when
        // the manifest lists any Mesh.
        EXPECT_EQ(library.Pocet_objektov(), meshes[p.filename().string()] > 0 ? 1 : 0) << library.last_error();
    }
    // Broken files end the load with a reason, or (where the fault lies in data
    // the loader does not use) load what they can; neither takes the program down.
    for (const fs::path& p : files_in(kCorpus / "x" / "invalid", ".x")) {
        SCOPED_TRACE(p.filename().string());
        FileX_Load x(*device, *textures, texture_folder());
        // A refusal must carry a reason. Either way the render below must run without bringing the
        // program down.
        if (!x.Load(p.string(), true)) {
            EXPECT_FALSE(x.last_error().empty());
        }
        x.Render_D3DXMesh(fill_mode::kSolid, true, true, false);
    }
    const auto md2_files = files_in(kCorpus / "md2", ".md2");
    ASSERT_FALSE(md2_files.empty());
    for (const fs::path& p : md2_files) {
        SCOPED_TRACE(p.filename().string());
        MD2_Load m(*device, *textures);
        EXPECT_TRUE(m.LoadMD2(p.string())) << m.last_error();
        // render reports true only for a loaded model; refused models return false, as the MD2
        // tests show.
        EXPECT_TRUE(m.render(nullptr, nullptr, 0, 0, 0, 0, 0, false));
    }
    for (const fs::path& p : files_in(kCorpus / "md2" / "invalid", ".md2")) {
        MD2_Load m(*device, *textures);
        EXPECT_FALSE(m.LoadMD2(p.string())) << p;
    }
}

// Cut and bit-flipped copies of `sources`: every one is either loaded or
// refused with a reason, drawn, queried, and never takes the program down.
void load_damaged_copies(HeadlessDevice& device, Manazer_Textur& textures, const fs::path& folder,
                         const std::vector<fs::path>& sources)
{
    const std::string texture_folder = folder.string() + "/";
    // A fixed-seed linear congruential generator, so every run flips the same bits. The seed is
    // shared across sources, so each source continues the sequence.
    std::uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.filename().string());
        std::ifstream in(source, std::ios::binary);
        const std::vector<std::uint8_t> original((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(original.empty());
        const bool md2 = source.extension() == ".md2";
        // Variants 0 to 11 truncate the file to variant/12 of its size: 1200 bytes at variant 3
        // keeps 300, and variant 0 empties it. Variants 12 to 59 flip 1 + variant % 4 bits, that
        // is 1 to 4 bits.
        for (int variant = 0; variant < 60; ++variant) {
            std::vector<std::uint8_t> bytes = original;
            if (variant < 12) {
                bytes.resize(bytes.size() * std::size_t(variant) / 12);
            } else {
                for (int flips = 0; flips < 1 + variant % 4; ++flips)
                    bytes[next() % bytes.size()] ^= std::uint8_t(1u << (next() % 8));
            }
            // One file name is overwritten by every variant.
            const fs::path damaged = folder / (md2 ? "d.md2" : "d.x");
            write_bytes(damaged, bytes);
            if (md2) {
                MD2_Load m(device, textures);
                if (m.LoadMD2(damaged.string())) {
                    for (int i = 0; i < 3; ++i)
                        m.render(nullptr, nullptr, 0, 0, 0, 0, 0, false);
                } else {
                    EXPECT_FALSE(m.last_error().empty());
                }
                // MD2 copies stop here; the X steps below do not apply to them.
                continue;
            }
            FileX_Load x(device, textures, texture_folder);
            if (!x.Load(damaged.string(), true)) {
                EXPECT_FALSE(x.last_error().empty());
            }
            // Every call runs whether or not the load succeeded: drawing, picking at (320, 240),
            // box detection and a triangle list per model.
            x.Render_D3DXMesh(fill_mode::kSolid, true, true, false);
            x.Zisti_oznaceny_objekt(320, 240);
            x.Detekcia_B_Boxu({0, 0, 0}, 1, "");
            // k is a float because model_count returns one.
            for (float k = 0; k < x.model_count(); ++k)
                x.Vytvor_zoznam_trojuholnikov(k);
            Manazer_Objektov_3D library(device, textures, texture_folder);
            library.PridajModel(damaged.string(), "d");
            // Only a counted model is drawn.
            if (library.Pocet_objektov() == 1)
                library.Render_D3DXMesh(0, {0, 0, 0}, 1, fill_mode::kSolid, true, true);
            // Clearing keeps the device's draw log from growing over the 60 variants of every
            // source.
            device.clear_records();
        }
    }
}

// The generated media, and a binary and a compressed copy of a generated
// model (the media are text), damaged.
TEST_F(Media, DamagedCopiesLoadOrFailCleanly)
{
    // The bomb model again as binary tokens and in MSZIP blocks.
    fixtures::BinaryX binary;
    // Four vertices. Two faces, (0,1,2) and (0,2,3), both using normal 0 and material 0. One red
    // material with power 8 and the texture bomba.bmp. Five opens match five closes.
    binary.name("Mesh").name("bomb").open().ints({4}).floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})
        .ints({2, 3, 0, 1, 2, 3, 0, 2, 3}).name("MeshNormals").open().ints({1}).floats({0, 0, -1})
        .ints({2, 3, 0, 0, 0, 3, 0, 0, 0}).close().name("MeshMaterialList").open().ints({1, 2, 0, 0})
        .name("Material").open().floats({1, 0, 0, 1, 8, 0, 0, 0, 0, 0, 0}).name("TextureFilename").open()
        .str("bomba.bmp").close().close().close().close();
    // The 16-byte binary header precedes the token body.
    std::vector<std::uint8_t> binary_file = fixtures::bytes_of("xof 0303bin 0032");
    binary_file.insert(binary_file.end(), binary.body().begin(), binary.body().end());
    std::ifstream text_in(kMedia / "models" / "00bomba.X", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(text_in)), {});
    // Drops the 16-byte text header, so only the body is compressed; min keeps a short file from
    // throwing.
    const std::string body = text.substr(std::min<std::size_t>(16, text.size()));
    write_bytes(folder / "bomb-bin.x", binary_file);
    // "tzip" is the X format tag for compressed text.
    write_bytes(folder / "bomb-zip.x", fixtures::ms_zip(fixtures::bytes_of(body), "tzip", 4096));
    const std::vector<fs::path> sources = {kMedia / "models" / "00bomba.X", kMedia / "models" / "00krabica.X",
                                           kMedia / "FileX" / "Plane.x", kMedia / "MD2" / "Bomber01.md2",
                                           folder / "bomb-bin.x", folder / "bomb-zip.x"};
    // Both built copies must load undamaged with one model; otherwise their damaged variants would
    // test nothing.
    for (const fs::path& source : {sources[4], sources[5]}) {
        FileX_Load x(*device, *textures, texture_folder());
        ASSERT_TRUE(x.Load(source.string(), false)) << x.last_error();
        EXPECT_EQ(x.model_count(), 1);
    }
    load_damaged_copies(*device, *textures, folder, sources);
}

TEST_F(Media, DamagedCorpusCopiesLoadOrFailCleanly)
{
    SKIP_WITHOUT_CORPUS();
    load_damaged_copies(*device, *textures, folder,
                        {kCorpus / "x" / "assimp-test_cube_text.x", kCorpus / "x" / "assimp-test_cube_binary.x",
                         kCorpus / "x" / "assimp-test_cube_compressed.x", kCorpus / "x" / "dxsdk-Cube.x",
                         kCorpus / "md2" / "flag.md2"});
}

} // namespace
