// Cost of the game's work per 25 ms step and of drawing one playfield frame or one menu
// frame: all must stay far below the step period so the loop spends its time asleep.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "ChangedAreas.h"
#include "Context.h"
#include "Fixtures.h"
#include "Loop.h"
#include "Renderer.h"
#include "SdlHost.h"

namespace {

using namespace plinkadex;

class NullHost : public IHost {
 public:
  uint32_t Ticks() override { return 0; }
  void Delay(uint32_t) override {}
  bool PollEvent(InputEvent&) override { return false; }
  bool KeyDown(int) override { return false; }
  void GrabInput(bool) override {}
  void WarpMouse(int, int) override {}
  void PlaySound(Sound) override {}
  void PlayMusic() override {}
  void HaltMusic() override {}
  void SetVideoMode(bool) override {}
  void DrawFrame(Context&) override {}
};

TBrickColour BrickColourForRow(int row) { return static_cast<TBrickColour>(bcBlue + row % 6); }

// A full field of breakable bricks with several balls and floaters in play.
void FillField(Context& c) {
  c.programState = psGame;
  c.gameState = gsBallInGame;
  c.energy = 40000;
  for (int row = 0; row < 18; ++row) {
    for (int column = 0; column < 14; ++column) {
      c.bricks.push_back(std::make_unique<CBrick>(32 * column + 33, 16 * row + 25, BrickColourForRow(row), bsNormal, bbNone));
    }
  }
}


void BM_GameStep(benchmark::State& state) {
  NullHost host;
  Context c(host);
  FillField(c);
  for (int i = 0; i < 3; ++i) c.balls.push_back(std::make_unique<CBall>(c, 100.0f + 120 * i, 380.0f, btNormal));
  for (int i = 0; i < 4; ++i) c.floaters.push_back(std::make_unique<CFloater>(32));
  for (auto _ : state) {
    RunStep(c);
    if (c.balls.empty()) c.balls.push_back(std::make_unique<CBall>(c, 240.0f, 380.0f, btNormal));
    if (c.bricks.size() < 100) {
      c.bricks.clear();
      FillField(c);
    }
  }
}
BENCHMARK(BM_GameStep);

// The fixture media loaded, a renderer and a prepared 640x480 screen; the media
// folder and the screen go when the benchmark ends.
struct DrawingSetUp {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "plinkadex_bench_media";
  SpriteSet sprites;
  FontSet fonts;
  std::unique_ptr<Renderer> renderer;
  SDL_Surface* screen = nullptr;

  DrawingSetUp() {
    test::WriteFixtureMedia(dir);
    sprites.Load(dir.string() + "/");
    fonts.Load(dir.string() + "/");
    renderer = std::make_unique<Renderer>(sprites, fonts);
    screen = test::MakeIndexedSurface(640, 480, 0);
    PrepareScreen(screen, sprites[SpriteId::Hud]);
  }
  ~DrawingSetUp() {
    SDL_FreeSurface(screen);
    std::filesystem::remove_all(dir);
  }
  DrawingSetUp(const DrawingSetUp&) = delete;
  DrawingSetUp& operator=(const DrawingSetUp&) = delete;
};

void BM_DrawPlayfield(benchmark::State& state) {
  DrawingSetUp set;
  NullHost host;
  Context c(host);
  FillField(c);
  c.stars = std::make_unique<CStars>(ParticleSprite::Star, *c.random);
  c.balls.push_back(std::make_unique<CBall>(c, 240.0f, 300.0f, btNormal));
  for (auto _ : state) set.renderer->Draw(set.screen, c);
}
BENCHMARK(BM_DrawPlayfield)->Unit(benchmark::kMicrosecond);

// One menu frame as the step leaves it (the stars moved twice): drawn whole and compared
// with the last frame for what to show (arg 0), or redrawn and shown only where the stars
// left and entered (arg 1). Neither counts sending the areas to the display.
void BM_MenuFrame(benchmark::State& state) {
  DrawingSetUp set;
  Renderer& renderer = *set.renderer;
  SDL_Surface* screen = set.screen;
  NullHost host;
  Context c(host);
  c.programState = psMenu;
  c.stars = std::make_unique<CStars>(ParticleSprite::Star, *c.random);
  ChangedAreas changed;
  const bool partial = state.range(0) != 0;
  size_t areas = 0;
  for (auto _ : state) {
    for (int i = 0; i < kMenuStarMovesPerStep; ++i) c.stars->Update();
    if (partial) {
      const std::vector<SDL_Rect>* drawn = renderer.DrawChanges(screen, c);
      areas += (drawn ? changed.Known(screen, *drawn) : changed.Find(screen)).size();
    } else {
      renderer.Draw(screen, c);
      areas += changed.Find(screen).size();
    }
  }
  state.counters["areas"] = benchmark::Counter(static_cast<double>(areas), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
