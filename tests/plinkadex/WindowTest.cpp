// The real program in a window under X: intro, Escape to the menu, a new "newbie" game,
// launch, lose a ball; the status strip and the level boxes are read back from the screen
// and compared with the pictures placed where the game's layout puts them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <thread>

#include "Fixtures.h"
#include "HighScores.h"
#include "Font.h"
#include "Renderer.h"
#include "SdlHost.h"
#include "Sprites.h"

namespace plinkadex::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

void Hold(const std::string& key, std::chrono::milliseconds time = 250ms) {
  Shell("xdotool keydown " + key);
  std::this_thread::sleep_for(time);
  Shell("xdotool keyup " + key);
  std::this_thread::sleep_for(150ms);
}

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0) return false;
    rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<size_t>(in.gcount()) == rgb.size();
  }
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3]; }
};

// What the game should show in a region: drawn twice over two different fills, the pixels
// that agree are the pictures' own; the rest is transparent and left out of the comparison.
class Expected {
 public:
  Expected(const SpriteSet& sprites, const FontSet& fonts) : sprites_(sprites), fonts_(fonts) {}

  // Share of the pictures' pixels in the region that the screen shows in another colour.
  double Mismatch(const Shot& shot, SDL_Rect region, const std::function<void(SDL_Surface*)>& draw, int* compared) const {
    SDL_Surface* a = Layer(3, draw);
    SDL_Surface* b = Layer(4, draw);
    const SDL_Color* palette = sprites_[SpriteId::Hud]->format->palette->colors;
    int defined = 0, wrong = 0;
    for (int y = region.y; y < region.y + region.h; ++y) {
      for (int x = region.x; x < region.x + region.w; ++x) {
        const Uint8 pa = static_cast<Uint8*>(a->pixels)[y * a->pitch + x];
        const Uint8 pb = static_cast<Uint8*>(b->pixels)[y * b->pitch + x];
        if (pa != pb) continue;
        ++defined;
        const unsigned char* s = shot.At(x, y);
        const SDL_Color& c = palette[pa];
        if (std::abs(s[0] - c.r) > 2 || std::abs(s[1] - c.g) > 2 || std::abs(s[2] - c.b) > 2) ++wrong;
      }
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    *compared = defined;
    return defined ? static_cast<double>(wrong) / defined : 1.0;
  }

  // Pixels in the region where the pictures are transparent and the screen is not black:
  // whatever shows through them (the menu's stars, or stale ones).
  int Foreign(const Shot& shot, SDL_Rect region, const std::function<void(SDL_Surface*)>& draw) const {
    SDL_Surface* a = Layer(3, draw);
    SDL_Surface* b = Layer(4, draw);
    int count = 0;
    for (int y = region.y; y < region.y + region.h; ++y) {
      for (int x = region.x; x < region.x + region.w; ++x) {
        if (static_cast<Uint8*>(a->pixels)[y * a->pitch + x] == static_cast<Uint8*>(b->pixels)[y * b->pitch + x]) continue;
        const unsigned char* s = shot.At(x, y);
        count += s[0] + s[1] + s[2] > 6;
      }
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return count;
  }

  const SpriteSet& sprites_;
  const FontSet& fonts_;

 private:
  SDL_Surface* Layer(int fill, const std::function<void(SDL_Surface*)>& draw) const {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 8, 0, 0, 0, 0);
    PrepareScreen(s, sprites_[SpriteId::Hud]);
    SDL_SetClipRect(s, nullptr);
    SDL_FillRect(s, nullptr, static_cast<Uint32>(fill));
    PrepareScreen(s, sprites_[SpriteId::Hud]);
    draw(s);
    return s;
  }
};

// Bricks across the bottom row that score on the first hit.
void WriteScoringMap(const fs::path& path);

// The game's pictures and fonts as the game in the folder reads them.
struct Pictures {
  SpriteSet sprites;
  FontSet fonts;
  explicit Pictures(const fs::path& folder) {
    sprites.Load(folder.string() + "/");
    fonts.Load(folder.string() + "/");
  }
};

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
    work_ = fs::temp_directory_path() / ("plinkadex_window_" + std::to_string(getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    const std::string media = PLINKADEX_MEDIA_DIR;
    if (!media.empty()) {
      for (const char* folder : {"sprites", "fonts", "sounds", "music", "maps"}) {
        if (fs::exists(fs::path(media) / folder)) fs::copy(fs::path(media) / folder, work_ / folder, fs::copy_options::recursive);
      }
    } else {
      WriteFixtureMedia(work_);
    }
    // Our own first map: its one breakable brick is walled in, so the score stays 0.
    fs::remove(work_ / "maps" / "go easy on me.map");
    WriteWalledMap(work_ / "maps" / "go easy on me.map");
    // background, no stars (they would wander through the boxes), explosions, music, sound, windowed
    std::ofstream(work_ / "options.dat", std::ios::binary) << std::string("\x01\x00\x01\x01\x01\x00", 6);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!work_.empty() && !HasFailure()) fs::remove_all(work_);
  }

  void Start() {
    // The game reads its data beside itself: it runs from its own copy in the work folder.
    const fs::path exe = work_ / "Plinkadex";
    fs::copy_file(PLINKADEX_EXECUTABLE, exe, fs::copy_options::overwrite_existing);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(work_.c_str()) != 0) _exit(127);
      execl(exe.c_str(), "Plinkadex", static_cast<char*>(nullptr));
      _exit(127);
    }
    window_ = Shell("timeout 30 xdotool search --sync --onlyvisible --name '^Plinkadex$' | head -n 1");
    ASSERT_FALSE(window_.empty()) << "no Plinkadex window appeared";
    Shell("xdotool mousemove --window " + window_ + " 320 240");
    Shell("xdotool windowfocus --sync " + window_ + " 2>/dev/null");
  }

  // A "newbie" game started through the menu on a first map whose bottom row scores; its
  // level box shows.
  void StartScoringGame() {
    fs::remove(work_ / "maps" / "go easy on me.map");
    WriteScoringMap(work_ / "maps" / "go easy on me.map");
    Start();
    if (window_.empty()) return;
    std::this_thread::sleep_for(1s);
    Hold("Escape");
    std::this_thread::sleep_for(300ms);
    Hold("Return");
    std::this_thread::sleep_for(300ms);
    Hold("Return");
    std::this_thread::sleep_for(800ms);
  }

  bool Screenshot(Shot& shot) {
    const fs::path file = work_ / "shot.ppm";
    Shell("import -silent -window " + window_ + " -depth 8 ppm:'" + file.string() + "'");
    return shot.Read(file) && shot.w >= 640 && shot.h >= 480;
  }

  // Asks the game to quit (SDL makes SIGTERM a quit request) and waits for it.
  int Quit() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path work_;
  pid_t pid_ = -1;
  std::string window_;
};

TEST_F(WindowRun, IntroMenuNewGameAndALostBall) {
  Start();
  ASSERT_FALSE(window_.empty());
  std::this_thread::sleep_for(1s);
  Hold("Escape");  // the intro gives way to the menu, cursor on "new game"
  std::this_thread::sleep_for(500ms);
  Hold("Return");  // the difficulty page, cursor on "newbie"
  std::this_thread::sleep_for(300ms);
  Hold("Return");
  std::this_thread::sleep_for(1s);

  SpriteSet sprites;
  FontSet fonts;
  sprites.Load(work_.string() + "/");
  fonts.Load(work_.string() + "/");
  Expected expected(sprites, fonts);
  auto hud = [&](int lives) {
    return [&sprites, &fonts, lives](SDL_Surface* s) {
      DrawSprite(s, sprites[SpriteId::Hud], 0, 432);
      DrawText(s, fonts.score, 43, 447, "       0");
      for (int k = 0; k < lives; ++k) DrawSprite(s, sprites[SpriteId::Life], 405 - 10 * k, 433);
    };
  };
  const SDL_Rect hudRegion{80, 432, 480, 48};

  // The level box: "newbie-1" over the map's title, boxed to the wider of the two.
  const std::string label = "newbie-1", title = "go easy on me";
  const int wl = TextWidth(fonts.menu, label), wt = TextWidth(fonts.menu, title);
  int n = (wl >= wt ? wl : wt) / 20;
  if (n % 2 == 1) ++n;
  const int column = (24 - n) / 2 - 2;
  auto levelBox = [&](SDL_Surface* s) {
    DrawBox(s, sprites[SpriteId::Message], column, 12, 5, n + 4);
    DrawText(s, fonts.menu, (480 - wl) / 2, 259, label);
    DrawText(s, fonts.menu, (480 - wt) / 2, 299, title);
  };
  const SDL_Rect boxRegion{static_cast<Sint16>(std::max(80, 20 * column + 80)), 240,
                           static_cast<Uint16>(std::min(480, 20 * (n + 4))), 100};

  Shot shot;
  ASSERT_TRUE(Screenshot(shot));
  int compared = 0;
  EXPECT_LT(expected.Mismatch(shot, hudRegion, hud(3), &compared), 0.01);
  EXPECT_GT(compared, 1000);
  EXPECT_LT(expected.Mismatch(shot, boxRegion, levelBox, &compared), 0.01);
  EXPECT_GT(compared, 1000);

  // Launch, then keep the paddle at the left wall until the ball is lost.
  Hold("space");
  Shell("xdotool keydown Left");
  auto getReady = [&](SDL_Surface* s) {
    DrawBox(s, sprites[SpriteId::Message], 8, 14, 3, 8);
    DrawText(s, fonts.menu, 198, 299, "get ready");
  };
  const SDL_Rect readyRegion{80 + 160, 280, 160, 60};
  bool lost = false, frameKept = false;
  const auto deadline = std::chrono::steady_clock::now() + 150s;
  while (!lost && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(700ms);
    if (!Screenshot(shot)) continue;
    if (!frameKept) {
      // The first frame of play stays in the build tree: the store screenshots are made from it.
      std::error_code error;
      fs::create_directories(PLINKADEX_PLAY_FRAMES_DIR, error);
      fs::copy_file(work_ / "shot.ppm", fs::path(PLINKADEX_PLAY_FRAMES_DIR) / "play.ppm",
                    fs::copy_options::overwrite_existing, error);
      frameKept = true;
    }
    int c1 = 0, c2 = 0;
    lost = expected.Mismatch(shot, hudRegion, hud(2), &c1) < 0.01 &&
           expected.Mismatch(shot, readyRegion, getReady, &c2) < 0.01;
  }
  Shell("xdotool keyup Left");
  EXPECT_TRUE(lost) << "the ball was not lost, or the strip and the get-ready box were not as placed";

  // A quit request ends the game through its shut-down, which writes the options.
  EXPECT_EQ(Quit(), 0);
  std::ifstream in(work_ / "options.dat", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(saved, std::string("\x01\x00\x01\x01\x01\x00\x02", 7) + std::string("\x14\x01\x13\x01\x20\x00\x70\x00\x06", 9));  // and the default keys
}

// A map whose bottom row is all breakable bricks right above the paddle: the first ball
// always scores. Their stored bonus (small paddle) keeps random ones, such as lives, away.
void WriteScoringMap(const fs::path& path) {
  std::vector<std::pair<int, std::vector<int>>> cells;
  for (int column = 0; column < 14; ++column) cells.push_back({14 * 17 + column, {2, 4}});
  WriteMap(path, cells);
}

TEST_F(WindowRun, QuickClicksLaunchPausesAndANameEnteredSurvivesARestart) {
  StartScoringGame();
  ASSERT_FALSE(window_.empty());

  const Pictures pictures(work_);
  const SpriteSet& sprites = pictures.sprites;
  const FontSet& fonts = pictures.fonts;
  Expected expected(sprites, fonts);
  Renderer renderer(sprites, fonts);
  const SDL_Rect messageRegion{80 + 160, 280, 160, 60};
  // The short message box; "game over" sits at x 197, "paused" centred.
  auto message = [&](const std::string& text) {
    return [&sprites, &fonts, text](SDL_Surface* s) {
      DrawBox(s, sprites[SpriteId::Message], 8, 14, 3, 8);
      DrawText(s, fonts.menu, text == "game over" ? 197 : (480 - TextWidth(fonts.menu, text)) / 2, 299, text);
    };
  };
  auto shows = [&](const SDL_Rect& region, const std::function<void(SDL_Surface*)>& draw) {
    Shot shot;
    int compared = 0;
    return Screenshot(shot) && expected.Mismatch(shot, region, draw, &compared) < 0.01 && compared > 500;
  };

  // Five quick clicks at the level box: the first launches the ball, the box goes.
  Shell("xdotool mousemove --window " + window_ + " 320 280 click --repeat 5 --delay 40 1");
  std::this_thread::sleep_for(400ms);
  Shot before;
  ASSERT_TRUE(Screenshot(before));
  int compared = 0;
  const int wide = std::max(TextWidth(fonts.menu, "newbie-1"), TextWidth(fonts.menu, "go easy on me"));
  const int n = wide / 20 + (wide / 20) % 2;
  EXPECT_GT(expected.Mismatch(before, SDL_Rect{80 + 120, 240, 240, 100},
                              [&](SDL_Surface* s) { DrawBox(s, sprites[SpriteId::Message], (24 - n) / 2 - 2, 12, 5, n + 4); },
                              &compared),
            0.3)
      << "the level box is still up: the clicks did not launch the ball";

  // "p" pauses: the box says so and nothing moves; any key resumes.
  Hold("p", 100ms);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(shows(messageRegion, message("paused")));
  Shot a, b;
  ASSERT_TRUE(Screenshot(a));
  std::this_thread::sleep_for(600ms);
  ASSERT_TRUE(Screenshot(b));
  EXPECT_EQ(a.rgb, b.rgb) << "the picture moved while paused";
  Hold("x", 100ms);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(shows(messageRegion, message("paused")));

  // Lose the three balls with the paddle held at the left wall, launching each new one.
  Shell("xdotool keydown Left");
  bool over = false;
  const auto deadline = std::chrono::steady_clock::now() + 200s;
  while (!over && std::chrono::steady_clock::now() < deadline) {
    Shell("xdotool click 1");
    std::this_thread::sleep_for(700ms);
    over = shows(messageRegion, message("game over"));
  }
  Shell("xdotool keyup Left");
  ASSERT_TRUE(over) << "the game did not end";

  // The score enters the table: type a name, Return stores it in the game's folder.
  std::this_thread::sleep_for(300ms);
  Shell("xdotool type --delay 120 Zed");
  Hold("Return", 100ms);
  std::this_thread::sleep_for(500ms);
  HighScoreTable table;
  ASSERT_TRUE(LoadHighScores((work_ / kHighScoreFile).string(), table, nullptr));
  ASSERT_EQ(table.entries().size(), 1u);
  EXPECT_EQ(table.entries()[0].name, "Zed");
  EXPECT_GT(table.entries()[0].score, 0);
  const SDL_Rect tableRegion{80 + 40, 40, 400, 240};
  EXPECT_TRUE(shows(tableRegion, [&](SDL_Surface* s) {
    renderer.DrawScoreTable(s, table, 0, 2, "high scores", "click or space: back to the menu");
  }));
  Shell("xdotool click 1");  // back to the menu
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Quit(), 0);

  // After a restart the menu's "high scores" page shows the same table.
  Start();
  std::this_thread::sleep_for(1s);
  Hold("Escape");  // the menu, cursor on "new game"
  for (int i = 0; i < 4; ++i) Hold("Down", 120ms);
  Hold("Return");
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(shows(SDL_Rect{80 + 40, 80, 400, 240}, [&](SDL_Surface* s) {
    renderer.DrawScoreTable(s, table, -1, 4, "high scores", "Escape returns to the menu");
  }));
  EXPECT_EQ(Quit(), 0);
}

// A button held down through the last lost ball and the game over: the name is still asked
// for however the mouse moves, and after Return the table stays until a fresh click.
TEST_F(WindowRun, AButtonHeldThroughGameOverStillAsksForTheName) {
  StartScoringGame();
  ASSERT_FALSE(window_.empty());

  const Pictures pictures(work_);
  const SpriteSet& sprites = pictures.sprites;
  const FontSet& fonts = pictures.fonts;
  Expected expected(sprites, fonts);
  // The table's box and heading: "new high score!" while the name is typed, then "high scores".
  auto heading = [&](const std::string& text) {
    return [&sprites, &fonts, text](SDL_Surface* s) {
      DrawBox(s, sprites[SpriteId::Message], 2, 2, 12, 20);
      DrawText(s, fonts.menu, (480 - TextWidth(fonts.menu, text)) / 2, 50, text);
    };
  };
  auto shows = [&](const std::string& text) {
    Shot shot;
    int compared = 0;
    return Screenshot(shot) && expected.Mismatch(shot, SDL_Rect{80 + 40, 40, 400, 34}, heading(text), &compared) < 0.01 &&
           compared > 500;
  };

  // The button goes down once and stays down: each new ball is launched by the hold, and the
  // paddle waits at the left wall until the last one is lost.
  Shell("xdotool mousedown 1 keydown Left");
  bool asked = false;
  const auto deadline = std::chrono::steady_clock::now() + 200s;
  while (!asked && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(700ms);
    asked = shows("new high score!");
  }
  Shell("xdotool keyup Left");
  ASSERT_TRUE(asked) << "the name was not asked for";
  for (int i = 0; i < 6; ++i) {
    Shell("xdotool mousemove_relative -- " + std::to_string(i % 2 ? -40 : 40) + " 10");
    std::this_thread::sleep_for(100ms);
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(shows("new high score!")) << "mouse motion with the button held skipped the name";

  // Released while the name is typed: after Return the table stays up.
  Shell("xdotool mouseup 1");
  std::this_thread::sleep_for(200ms);
  Shell("xdotool type --delay 120 Held");
  Hold("Return", 100ms);
  for (int i = 0; i < 4; ++i) {
    Shell("xdotool mousemove_relative -- 30 0");
    std::this_thread::sleep_for(150ms);
  }
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(shows("high scores")) << "the table vanished without a fresh press";
  HighScoreTable table;
  ASSERT_TRUE(LoadHighScores((work_ / kHighScoreFile).string(), table, nullptr));
  ASSERT_EQ(table.entries().size(), 1u);
  EXPECT_EQ(table.entries()[0].name, "Held");
  EXPECT_GT(table.entries()[0].score, 0);
  Shell("xdotool click 1");  // a fresh press: back to the menu
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(shows("high scores"));
  EXPECT_EQ(Quit(), 0);
}

// The menu in a window with its stars: they move from one look to the next, leave no trail
// behind (only what they left and entered is redrawn and shown), and the title, highlight
// and items stay whole over them.
TEST_F(WindowRun, MenuStarsMoveBehindAWholeMenuAndLeaveNoTrail) {
  std::ofstream(work_ / "options.dat", std::ios::binary) << std::string("\x01\x01\x01\x01\x01\x00", 6);
  Start();
  ASSERT_FALSE(window_.empty());
  std::this_thread::sleep_for(1s);
  Hold("Escape");  // the menu, cursor on "new game"
  SpriteSet sprites;
  FontSet fonts;
  sprites.Load(work_.string() + "/");
  fonts.Load(work_.string() + "/");
  Expected expected(sprites, fonts);
  auto menu = [&](SDL_Surface* s) {
    DrawSprite(s, sprites[SpriteId::Title], 40, 48);
    DrawBox(s, sprites[SpriteId::Menu], 6, 12, 2, 12);
    DrawText(s, fonts.menuDark, 200, 208, "continue");
    DrawText(s, fonts.menu, 196, 248, "new game");
    DrawText(s, fonts.menu, 205, 288, "options");
    DrawText(s, fonts.menu, 219, 328, "help");
    DrawText(s, fonts.menu, 204, 368, "credits");
    DrawText(s, fonts.menu, (480 - TextWidth(fonts.menu, "high scores")) / 2, 408, "high scores");
    DrawText(s, fonts.menu, 219, 448, "exit");
  };
  const SDL_Rect field{80, 0, 480, 480};
  SDL_Surface* star = sprites[SpriteId::Star];
  const int most = 64 * star->w * star->h;  // every star in the open, none overlapping
  std::vector<Shot> shots(3);
  for (size_t i = 0; i < shots.size(); ++i) {
    std::this_thread::sleep_for(i == 0 ? 500ms : 1500ms);
    ASSERT_TRUE(Screenshot(shots[i]));
    int compared = 0;
    EXPECT_LT(expected.Mismatch(shots[i], field, menu, &compared), 0.01) << "shot " << i;
    EXPECT_GT(compared, 5000);
    const int stars = expected.Foreign(shots[i], field, menu);
    EXPECT_GT(stars, 0) << "no stars in shot " << i;
    EXPECT_LE(stars, most) << "more than the stars show through in shot " << i << ": a trail";
  }
  EXPECT_NE(shots[0].rgb, shots[1].rgb) << "the stars did not move";
  EXPECT_NE(shots[1].rgb, shots[2].rgb) << "the stars did not move";
  EXPECT_EQ(Quit(), 0);
}

TEST_F(WindowRun, FullScreenFillsTheDesktopWithTheScaledPicture) {
  std::ofstream(work_ / "options.dat", std::ios::binary) << std::string("\x01\x01\x01\x01\x01\x01", 6);
  Start();
  ASSERT_FALSE(window_.empty());
  std::this_thread::sleep_for(1s);
  Hold("Escape");
  std::this_thread::sleep_for(500ms);
  const fs::path file = work_ / "root.ppm";
  Shell("import -silent -window root -depth 8 ppm:'" + file.string() + "'");
  Shot root;
  ASSERT_TRUE(root.Read(file));
  ASSERT_EQ(root.w, 1280);
  ASSERT_EQ(root.h, 1024);
  // The 640 x 480 picture at twice its size, centred: 32 black rows above and below.
  Shot picture;
  picture.w = 640;
  picture.h = 480;
  picture.rgb.resize(640 * 480 * 3);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) std::copy_n(root.At(2 * x, 2 * y + 32), 3, &picture.rgb[(static_cast<size_t>(y) * 640 + x) * 3]);
  }
  SpriteSet sprites;
  FontSet fonts;
  sprites.Load(work_.string() + "/");
  fonts.Load(work_.string() + "/");
  Expected expected(sprites, fonts);
  int compared = 0;
  EXPECT_LT(expected.Mismatch(picture, SDL_Rect{80, 0, 480, 480},
                              [&](SDL_Surface* s) {
                                DrawSprite(s, sprites[SpriteId::Title], 40, 48);
                                DrawBox(s, sprites[SpriteId::Menu], 6, 12, 2, 12);
                                DrawText(s, fonts.menu, 196, 248, "new game");
                              },
                              &compared),
            0.01);
  EXPECT_GT(compared, 5000);
  for (int x = 0; x < 1280; x += 64) {
    for (int y : {0, 31, 992, 1023}) EXPECT_EQ(root.At(x, y)[0] + root.At(x, y)[1] + root.At(x, y)[2], 0) << x << "," << y;
  }
  EXPECT_EQ(Quit(), 0);
}

}  // namespace
}  // namespace plinkadex::test
