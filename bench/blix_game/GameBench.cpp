// The game's cost in a real window on the OpenGL device (run under a display,
// e.g. xvfb-run, where Mesa renders in software):
// - BM_GameFrame: one full frame of arena 1 as the game loop draws it (every
//   crate, both characters animating, 200 live explosion emitters, the
//   overlays and the head-up texts), unpaced: each frame ends with a read-back
//   of the back buffer instead of the paced present, so frames_per_second is
//   what the machine can draw (the read-back included).
// - BM_GameFramePart: the same frame with one part only (0 none, 1 the
//   characters with their lights and the camera, 2 the crates, 3 the floor and
//   walls, 4 the light pools under the players, 5 the overlays, 6 the
//   particles, 7 the head-up texts, 8 the floor alone, 9 the walls alone):
//   where a frame's time goes. With LP_NO_RAST=1 Mesa skips the pixels, which
//   leaves what the draws cost before any pixel is shaded.
// - BM_PresentedGameFrame: the frame presented at the device's pace, as the
//   game loop shows it; its CPU time is the paced game's cost per frame.
// - BM_GameFrameCrowded: the frame with thousands of crates or lights, as a
//   hostile level file would give them without the loaders' limits.
// - BM_SetupLevel: from the menu to the first drawn frame of a level (level
//   set-up, round start, one game frame presented). Aim: under 100 ms.
// - BM_FrameLimit: the limit of that frame on this renderer: the same
//   frame's triangles (captured as the game draws them, transformed to clip
//   space) with the same textures, from one vertex buffer in one draw per
//   texture (and culling and filter), unlit, opaque ones first without blending; the head-up texts and
//   the particles' point sprites are left out. Counters: our frame's CPU time
//   (the same busy frame, no read-back), the limit's, and our frame over the
//   limit (aim: at most 1.3). Last, since it leaves the device's state behind.
// - BM_PresentScale: the CPU's share of showing a finished 640 x 480 frame on
//   the software renderer: scaling what changed into a window of 640 x 480
//   (a copy) or 1280 x 1024 (full screen, 1280 x 960 with bars), when every
//   pixel changed (third argument 960) or a square of 96 x 96. No display needed.
#include "EngineAssets.h"
#include "FrontEndScreens.h"
#include "GameHookTable.h"
#include "GameHooks.h"
#include "GameRules.h"
#include "GameWorld.h"
#include "GlDevice.h"
#include "Help.h"
#include "Inicializacia.h"
#include "Level.h"
#include "LightSet.h"
#include "QuarvikLibrary.h"
#include "Scena_3D.h"
#include "SdlWindow.h"
#include "SubMain.h"

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace blix {
namespace {

// The program's start-up up to the front end, once for the whole run.
struct Program {
    std::unique_ptr<Window> window;
    std::string error;

    Program()
    {
        if (!std::getenv("DISPLAY")) {
            error = "needs a display";
            return;
        }
        // As the game starts Mesa's software renderer.
        draw_software_frames_on_this_thread();
        if (!quarvik().handle && !load_quarvik(BLIX_QUARVIK_LIBRARY, quarvik(), error))
            return;
        window = create_sdl_window(error);
        if (!window)
            return;
        Set_Global_Defaults();
        Main_Window = window.get();
        window->show(640, 480);
        if (!Init_Direct3D(*window, 640, 480, kFalse, 23, 80, 32)) {
            error = "no device";
            window.reset();
            return;
        }
        Running = kTrue;
        Set_Up_Game_Device(*window, BLIX_PROGRAM_FOLDER);
        game_hooks() = GameHooks{};
        Install_Overlay_Hooks();
        Install_Game_Hooks();
        Load_Game_Assets();
    }
};

Program& program(benchmark::State& state)
{
    static Program p;
    if (!p.window)
        state.SkipWithError(p.error.c_str());
    return p;
}

// The game loop's drawing pass (the shell's steps 6 to 17), without present.
void game_pass()
{
    GameHooks& h = game_hooks();
    The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0, 1.0f, 0);
    The_Device->begin_scene();
    h.Update_Player(0);
    h.Update_Player(1);
    Draw_Arena();
    h.Draw_Head_Up_Display();
    The_Device->end_scene();
}

// Only one part of the pass (see BM_GameFramePart); the camera stays where
// the first full pass put it.
void game_pass_part(int part)
{
    GameHooks& h = game_hooks();
    The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer, 0, 1.0f, 0);
    The_Device->begin_scene();
    h.Update_Player(0);
    h.Update_Player(1);
    switch (part) {
    case 1: h.Update_Round(); break;
    case 2: h.Draw_Main_Scene(); break;
    case 3: h.Draw_Level_Meshes(); break;
    case 4: h.Draw_Floor_Light(0); h.Draw_Floor_Light(1); break;
    case 5: h.Render_Overlays(); break;
    case 6: h.Update_Particles(); break;
    case 7: h.Draw_Head_Up_Display(); break;
    case 8: Floor_Mesh().Render_D3DXMesh(fill_mode::kSolid, true, false, false); break;
    case 9: Level_Mesh().Render_D3DXMesh(fill_mode::kSolid, true, false, false); break;
    default: break;
    }
    The_Device->end_scene();
}

void start_round()
{
    Round_Over = Hit_Registered = Match_Aborted = kFalse;
    Selected_Level = 1;
    Game_Mode = 1;
    Setup_Level(1);
    Start_Round();
}

// A round of arena 1 with every emitter alive for the whole run, after one
// pass; false when there is no window to draw in.
bool start_busy_round(benchmark::State& state)
{
    if (!program(state).window)
        return false;
    start_round();
    for (int i = Particles().active_count(); i < explozia::kEmitters; ++i)
        Particles().Pridaj_zdroj(float(i % 2), {float(i % 15 - 7), 0, float(i / 15 % 11 - 5)}, 1.0e9f);
    Frame_Factor = 1;
    game_pass();
    return true;
}

void BM_GameFrame(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        game_pass();
        The_Device->read_back_buffer(pixels);
    }
    int crates = 0;
    for (const Scene_Instance& o : Main_Scene().objects())
        crates += o.exists != kFalse;
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["crates"] = crates;
    state.counters["emitters"] = Particles().active_count();
}
// CPU is the whole process's (Mesa renders on threads of its own): with
// LP_NUM_THREADS=0 it is the frame's whole cost on one core.
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();

// The same frame presented to the window at the device's pace (60 per
// second here): the CPU time per frame is what the paced game costs a frame,
// presenting included.
void BM_PresentedGameFrame(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    for (auto _ : state) {
        game_pass();
        The_Device->present();
    }
}
BENCHMARK(BM_PresentedGameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();

void BM_GameFramePart(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        game_pass_part(int(state.range(0)));
        The_Device->read_back_buffer(pixels);
    }
}
BENCHMARK(BM_GameFramePart)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_SetupLevel(benchmark::State& state)
{
    if (!program(state).window)
        return;
    for (auto _ : state) {
        start_round();
        game_pass();
        The_Device->present();
    }
}
BENCHMARK(BM_SetupLevel)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime()->MeasureProcessCPUTime();

// The frame of BM_GameFrame with the arena's scene grown to range(0) crates
// (copies of its first one on the arena's cells) or its light set to
// range(1) point lights, as a hostile level file would make them unless the
// loaders' limits (1,024 scene records, 256 lights) stopped it.
void BM_GameFrameCrowded(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    Scena_3D& scene = Main_Scene();
    const Scene_Instance first = scene.objects().front();
    for (int i = int(scene.Pocet_objektov()); i < state.range(0); ++i) {
        std::string model = first.model_name;
        scene.Pridaj_objekt(model, first.name, float(i), {float(i % 15 - 7), 0, float(i / 15 % 11 - 5)}, 0, 0, 0, 1,
                            Model_Library());
    }
    for (int i = int(Light_Count()); i < state.range(1); ++i) {
        std::string name = "lampa";
        Add_Light(name, float(i), kTrue, 1, float(i % 15 - 7), 1, float(i / 15 % 11 - 5), 0, 0, 0, 0.01f, 0.01f, 0.01f,
                  0.3f, 0.3f, 0.3f, 0, 0, 0, 3, 0, 0, 1, 0, 0, 0);
    }
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        game_pass();
        The_Device->read_back_buffer(pixels);
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["crates"] = scene.Pocet_objektov();
    state.counters["lights"] = Light_Count();
}
BENCHMARK(BM_GameFrameCrowded)
    ->Args({0, 0})
    ->Args({512, 0})
    ->Args({1024, 0})
    ->Args({1500, 0})
    ->Args({4096, 0})
    ->Args({10000, 0})
    ->Args({0, 256})
    ->Args({0, 1000})
    ->Args({0, 10000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The CPU time of the whole process (Mesa's drawing threads included).
double process_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One frame's triangles as the limit draws them: per texture, clip-space
// positions with texture coordinates, in the order the textures came.
struct LimitFrame {
    struct Vertex {
        float x, y, z, w, u, v;
    };
    struct Batch {
        std::shared_ptr<Texture> texture;
        bool blended = false;
        std::uint32_t cull = cull_mode::kNone; // as the game culled them
        bool linear = true;                     // and filtered the texture
        std::vector<Vertex> vertices;
        GLuint name = 0;
        GLint first = 0;
    };
    std::vector<Batch> batches;
    std::size_t triangles = 0, draws = 0, left_out = 0;
    GLuint buffer = 0;

    Batch& batch(const std::shared_ptr<Texture>& texture, bool blended, std::uint32_t cull, bool linear)
    {
        for (Batch& b : batches)
            if (b.texture == texture && b.blended == blended && b.cull == cull && b.linear == linear)
                return b;
        batches.push_back({texture, blended, cull, linear, {}, 0, 0});
        return batches.back();
    }

    static bool opaque(const Texture& t)
    {
        const std::vector<std::uint8_t>& px = t.pixels();
        for (std::size_t i = 3; i < px.size(); i += 4)
            if (px[i] != 255)
                return false;
        return true;
    }

    void capture(const Device& d, const DrawCall& call)
    {
        ++draws;
        const VertexLayout& l = call.layout;
        if (call.type != PrimitiveType::TriangleList && call.type != PrimitiveType::TriangleStrip &&
            call.type != PrimitiveType::TriangleFan) {
            ++left_out;
            return;
        }
        const bool textured = d.texture(0) && d.texture_stage_state(0, TextureStageState::ColorOp) != texture_op::kDisable;
        const std::shared_ptr<Texture> texture = textured ? d.texture(0) : nullptr;
        const std::uint32_t pair = d.texture_stage_state(0, TextureStageState::TexCoordIndex) & 0xFFFF;
        const int uv = pair < 2 ? l.texcoord[pair] : -1;
        const bool blended = d.render_state(RenderState::AlphaBlendEnable) &&
                             ((texture && !opaque(*texture)) || l.diffuse >= 0 || d.material().diffuse.a < 1.0f);
        Batch& b = batch(texture, blended, d.render_state(RenderState::CullMode),
                         d.texture_stage_state(0, TextureStageState::MagFilter) == texture_filter::kLinear);
        const Matrix to_clip = d.transform(TransformKind::World) * d.transform(TransformKind::View) *
                               d.transform(TransformKind::Projection);
        const auto vertex = [&](std::uint32_t i) {
            const std::uint8_t* v = call.vertices + std::size_t(i) * l.stride;
            float p[4], t[2] = {0, 0};
            std::memcpy(p, v + l.position, sizeof p);
            if (uv >= 0)
                std::memcpy(t, v + uv, sizeof t);
            if (l.pretransformed)
                return Vertex{p[0] / 320.0f - 1.0f, 1.0f - p[1] / 240.0f, p[2] * 2 - 1, 1, t[0], t[1]};
            const Vector4 c = vec3_transform({p[0], p[1], p[2]}, to_clip);
            // Direct3D's depth 0..w to OpenGL's -w..w.
            return Vertex{c.x, c.y, 2 * c.z - c.w, c.w, t[0], t[1]};
        };
        const auto index = [&](std::uint32_t k) { return call.indices ? call.indices[k] : k; };
        const std::uint32_t n = call.indices ? call.index_count : call.vertex_count;
        for (std::uint32_t k = 0; k + 2 < n;) {
            std::uint32_t a = 0, bb = 0, c = 0;
            if (call.type == PrimitiveType::TriangleList) {
                a = index(k), bb = index(k + 1), c = index(k + 2);
                k += 3;
            } else if (call.type == PrimitiveType::TriangleStrip) {
                a = index(k), bb = index(k + 1), c = index(k + 2);
                if (k % 2)
                    std::swap(a, bb);
                k += 1;
            } else {
                a = index(0), bb = index(k + 1), c = index(k + 2);
                k += 1;
            }
            b.vertices.push_back(vertex(a));
            b.vertices.push_back(vertex(bb));
            b.vertices.push_back(vertex(c));
            ++triangles;
        }
    }

    void upload()
    {
        std::vector<Vertex> all;
        for (Batch& b : batches) {
            b.first = GLint(all.size());
            all.insert(all.end(), b.vertices.begin(), b.vertices.end());
            if (!b.texture)
                continue;
            glGenTextures(1, &b.name);
            glBindTexture(GL_TEXTURE_2D, b.name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.texture->width(), b.texture->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, b.texture->pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, b.linear ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, b.linear ? GL_LINEAR : GL_NEAREST);
        }
        // Opaque batches first, in the order the game drew them, then the blended ones.
        std::stable_partition(batches.begin(), batches.end(), [](const Batch& b) { return !b.blended; });
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(Vertex)), all.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // The simplest state: no lighting, no transform, the texture replacing the colour.
    static void set_state()
    {
        glUseProgram(0);
        for (int unit : {1, 0}) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDisable(GL_POINT_SPRITE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
        for (GLenum off : {GL_LIGHTING, GL_CULL_FACE, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_FOG, GL_BLEND, GL_COLOR_MATERIAL,
                           GL_COLOR_SUM})
            glDisable(off);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthRange(0, 1);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void draw() const
    {
        glViewport(0, 0, 640, 480);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glVertexPointer(4, GL_FLOAT, sizeof(Vertex), nullptr);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(4 * sizeof(float)));
        bool blending = false;
        glDisable(GL_BLEND);
        glFrontFace(GL_CW);
        for (const Batch& b : batches) {
            if (b.cull == cull_mode::kNone) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(b.cull == cull_mode::kClockwise ? GL_FRONT : GL_BACK);
            }
            if (b.blended != blending) {
                b.blended ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
                glDepthMask(b.blended ? GL_FALSE : GL_TRUE);
                blending = b.blended;
            }
            if (b.name) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, b.name);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            glDrawArrays(GL_TRIANGLES, b.first, GLsizei(b.vertices.size()));
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    }
};

void BM_PresentScale(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1)), side = int(state.range(2));
    std::vector<std::uint32_t> picture(640 * 480), window(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = std::uint32_t(i * 2654435761u);
    const Letterbox box = letterbox(w, h, 640, 480);
    PictureScaler scaler;
    scaler.scale(picture.data(), 640, 480, window.data(), w, h, w * 4, box.x, box.y, box.width, box.height, true);
    for (auto _ : state) {
        // A square of `side` picture pixels changes in the middle (640: all of it).
        for (int y = 240 - side / 2; y < 240 + (side + 1) / 2 && y < 480; ++y)
            for (int x = std::max(320 - side / 2, 0); x < std::min(320 + (side + 1) / 2, 640); ++x)
                picture[std::size_t(std::max(y, 0) * 640 + x)] ^= 0x00FFFFFFu;
        scaler.scale(picture.data(), 640, 480, window.data(), w, h, w * 4, box.x, box.y, box.width, box.height, false);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_PresentScale)->Args({640, 480, 960})->Args({1280, 1024, 960})->Args({640, 480, 96})
    ->Args({1280, 1024, 96})->Unit(benchmark::kMillisecond);

void BM_FrameLimit(benchmark::State& state)
{
    if (!start_busy_round(state))
        return;
    static LimitFrame limit;
    static double ours = 0;
    if (!limit.buffer) {
        The_Device->set_draw_observer([](const DrawCall& call) { limit.capture(*The_Device, call); });
        game_pass();
        The_Device->set_draw_observer(nullptr);
        // Our frame, timed as the limit is: drawn and finished, not read back.
        constexpr int kFrames = 200;
        const double start = process_seconds();
        for (int i = 0; i < kFrames; ++i) {
            game_pass();
            glFinish();
        }
        ours = (process_seconds() - start) / kFrames;
        limit.upload();
    }
    // Each run set the level up again on the device: the simplest state anew.
    limit.set_state();
    const double start = process_seconds();
    for (auto _ : state)
        limit.draw();
    const double per_frame = (process_seconds() - start) / double(state.iterations());
    state.counters["triangles"] = double(limit.triangles);
    state.counters["game_draws"] = double(limit.draws);
    state.counters["limit_draws"] = double(limit.batches.size());
    state.counters["left_out_draws"] = double(limit.left_out);
    state.counters["frame_cpu_ms"] = ours * 1e3;
    state.counters["limit_cpu_ms"] = per_frame * 1e3;
    state.counters["frame_over_limit"] = per_frame > 0 ? ours / per_frame : 0;
}
BENCHMARK(BM_FrameLimit)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
} // namespace blix

BENCHMARK_MAIN();
