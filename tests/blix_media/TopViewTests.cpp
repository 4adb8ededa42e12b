// The media as the player sees it: frames of the arenas drawn through the
// game's camera (16 units up, straight down, 640 x 480) with the game's
// lights, measured pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MediaFiles.h"
#include "Raster.h"
#include "TopView.h"

using namespace blixmedia;

namespace {

float luma(const Color& c) { return 255 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b); }

struct Extent {
  int pixels = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

Extent extentOf(const PlayFrame& f, Shows what) {
  Extent e;
  for (int y = 0; y < f.image.height(); ++y)
    for (int x = 0; x < f.image.width(); ++x)
      if (f.at(x, y) == what) {
        ++e.pixels;
        e.x0 = std::min(e.x0, x);
        e.y0 = std::min(e.y0, y);
        e.x1 = std::max(e.x1, x);
        e.y1 = std::max(e.y1, y);
      }
  return e;
}

float medianLuma(const PlayFrame& f, Shows what) {
  std::vector<float> v;
  for (int y = 0; y < f.image.height(); ++y)
    for (int x = 0; x < f.image.width(); ++x)
      if (f.at(x, y) == what) v.push_back(luma(f.image.at(x, y)));
  if (v.empty()) return -1000;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

class PlayFrames : public ::testing::TestWithParam<int> {};

// Floor, walls and crates must part by brightness, not by hue alone: the
// median brightness of each kind of pixel differs from the others' by a
// clear step, in the start frame and in play (lights moved, crates gone).
TEST_P(PlayFrames, FloorWallsAndCratesDifferInBrightness) {
  MediaReader media(mediatest::mediaDir());
  PlayScene start;
  start.level = GetParam();
  std::vector<PlayScene> scenes = {start};
  for (const PlayScene& s : samplePlay())
    if (s.level == GetParam()) scenes.push_back(s);
  for (const PlayScene& s : scenes) {
    PlayFrame f = renderPlay(media, s);
    float floor = medianLuma(f, Shows::Floor), wall = medianLuma(f, Shows::Wall), crate = medianLuma(f, Shows::Crate);
    SCOPED_TRACE(::testing::Message() << "arena " << s.level << ": floor " << floor << ", crates " << crate << ", walls " << wall);
    EXPECT_GE(std::fabs(floor - crate), 30);
    EXPECT_GE(std::fabs(crate - wall), 30);
    EXPECT_GE(std::fabs(floor - wall), 30);
  }
}

INSTANTIATE_TEST_SUITE_P(Arenas, PlayFrames, ::testing::Values(1, 2, 3));

// The pool of light under each player shows on the floor round its feet:
// the floor just outside the character is clearly brighter than a few cells
// away (where the player's own light still reaches).
TEST(PlayFrames, EachPlayerStandsInAPoolOfLight) {
  MediaReader media(mediatest::mediaDir());
  PlayScene start;
  PlayFrame f = renderPlay(media, start);
  for (int who : {0, 1}) {
    Extent e = extentOf(f, who == 0 ? Shows::Player0 : Shows::Player1);
    ASSERT_GT(e.pixels, 0);
    float cx = (e.x0 + e.x1) / 2.0f, cy = (e.y0 + e.y1) / 2.0f;
    auto ring = [&](float from, float to) {
      double sum = 0;
      int n = 0;
      for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x) {
          float d = std::hypot(x - cx, y - cy) / f.cellPixels;
          if (d >= from && d < to && f.at(x, y) == Shows::Floor) {
            sum += luma(f.image.at(x, y));
            ++n;
          }
        }
      return n ? sum / n : -1.0;
    };
    double near = ring(0.45f, 0.9f), far = ring(2.2f, 3.2f);
    EXPECT_GT(near, 2.4 * far) << "player " << who << ": " << near << " by the feet, " << far << " further off";
  }
}

// One player alone on the open floor of arena 1, drawn in a frame.
PlayFrame alone(MediaReader& media, float heading, int frame) {
  PlayScene s;
  s.level = 1;
  s.players[0] = {{-6, 0, -5}, heading, frame};
  s.players[1] = {{7, 0, 5}, 225, 0};
  return renderPlay(media, s);
}

TEST(Character, FromTheCameraItIsAtLeastHalfACellAcross) {
  MediaReader media(mediatest::mediaDir());
  for (float heading : {45.0f, 225.0f, -45.0f, 135.0f})
    for (int frame : {0, 4, 8, 10, 12, 14}) {
      PlayFrame f = alone(media, heading, frame);
      Extent e = extentOf(f, Shows::Player0);
      SCOPED_TRACE(::testing::Message() << "heading " << heading << ", frame " << frame << ": " << e.width() << " x " << e.height()
                                        << " pixels, a cell is " << f.cellPixels);
      ASSERT_GT(e.pixels, 0);
      EXPECT_GE(std::min(e.width(), e.height()), 0.5f * f.cellPixels);
      EXPECT_LE(std::max(e.width(), e.height()), 1.2f * f.cellPixels);
    }
}

// Which way a standing character faces reads from above: its dark parts
// (the visor and the wedge's point) sit ahead of the middle of its outline,
// the light tank behind, for each of the four headings the rules give. (In
// the running frames the dark legs swing both ways; there the lean and the
// arms carry the facing.)
TEST(Character, FacingReadsFromAbove) {
  MediaReader media(mediatest::mediaDir());
  struct Case {
    float heading, dx, dy;  // screen direction of the front (y down)
  };
  for (const Case& c : {Case{45, 1, 0}, Case{225, -1, 0}, Case{-45, 0, -1}, Case{135, 0, 1}})
    for (int frame : {0, 4}) {
      PlayScene s;
      s.level = 2;
      s.players[0] = {{0, 0, 2}, c.heading, frame};
      s.players[1] = {{-7, 0, -5}, 45, 0};
      PlayFrame f = renderPlay(media, s);
      double mx = 0, my = 0, dx = 0, dy = 0;
      int n = 0, dark = 0;
      for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x)
          if (f.at(x, y) == Shows::Player0) {
            mx += x;
            my += y;
            ++n;
            if (luma(f.image.at(x, y)) < 45) {
              dx += x;
              dy += y;
              ++dark;
            }
          }
      ASSERT_GT(dark, 10) << "heading " << c.heading;
      double ahead = (dx / dark - mx / n) * c.dx + (dy / dark - my / n) * c.dy;
      EXPECT_GT(ahead, 1.5) << "heading " << c.heading << ", frame " << frame;
    }
}

// The run is readable from above: the outline the camera sees changes from
// one running frame to the next and differs from standing.
TEST(Character, RunningChangesTheOutlineSeenFromAbove) {
  MediaReader media(mediatest::mediaDir());
  auto mask = [&](int frame) {
    PlayFrame f = alone(media, 45, frame);
    std::vector<bool> m;
    for (Shows s : f.shows) m.push_back(s == Shows::Player0);
    return m;
  };
  auto differ = [](const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0, both = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      n += a[i] != b[i];
      both += a[i] || b[i];
    }
    return static_cast<float>(n) / std::max(both, 1);
  };
  std::vector<bool> stand = mask(0), runA = mask(8 + 2), runB = mask(8 + 6);
  EXPECT_GT(differ(stand, runA), 0.15f);
  EXPECT_GT(differ(runA, runB), 0.15f) << "the two halves of the stride look alike";
}

// Number of 8-connected groups of set pixels.
int pieces(const std::vector<uint8_t>& mask, int w, int h) {
  std::vector<int> seen(mask.size(), 0);
  int n = 0;
  for (size_t start = 0; start < mask.size(); ++start) {
    if (!mask[start] || seen[start]) continue;
    ++n;
    std::vector<size_t> todo{start};
    seen[start] = 1;
    while (!todo.empty()) {
      size_t at = todo.back();
      todo.pop_back();
      int x = static_cast<int>(at % w), y = static_cast<int>(at / w);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          size_t next = static_cast<size_t>(ny) * w + nx;
          if (mask[next] && !seen[next]) {
            seen[next] = 1;
            todo.push_back(next);
          }
        }
    }
  }
  return n;
}

// Limbs stay joined to the body: seen from the front, from the side and from
// above, every frame of the figure is one piece.
TEST(Character, EveryFrameIsInOnePiece) {
  MediaReader media(mediatest::mediaDir());
  const Vec3 eyes[] = {{60, 0, 0}, {0, 0, 60}, {0.01f, 60, 0}};
  for (int frame = 0; frame < 16; ++frame) {
    std::string name;
    std::vector<Vertex> tris = media.md2Frame("MD2/Bomber01.md2", frame, name);
    for (Vec3 eye : eyes) {
      Raster r(200, 200, rgb(0, 0, 0));
      Camera cam;
      cam.eye = eye;
      cam.target = {0, 0, 0};
      cam.fovY = 0;
      cam.orthoHeight = 50;
      r.setCamera(cam);
      r.tag = 1;
      r.draw(tris, nullptr, {1, 1, 1, 1});
      EXPECT_EQ(pieces(r.tags(), 200, 200), 1) << name << " seen from " << eye.x << "," << eye.y << "," << eye.z;
    }
  }
}

// In play the two players keep their colours under any of the lights.
TEST(Character, RedAndBlueInEveryArena) {
  MediaReader media(mediatest::mediaDir());
  for (const PlayScene& s : samplePlay()) {
    PlayFrame f = renderPlay(media, s);
    for (Shows who : {Shows::Player0, Shows::Player1}) {
      double r = 0, b = 0;
      int n = 0;
      for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x)
          if (f.at(x, y) == who) {
            r += f.image.at(x, y).r;
            b += f.image.at(x, y).b;
            ++n;
          }
      ASSERT_GT(n, 0) << "arena " << s.level;
      if (who == Shows::Player0) {
        EXPECT_GT((r - b) / n, 0.25) << "arena " << s.level;
      } else {
        EXPECT_GT((b - r) / n, 0.25) << "arena " << s.level;
      }
    }
  }
}

// Every sample moment shows both players, a bomb and crates.
TEST(PlayFrameSamples, ShowWhatThePlayerMustTellApart) {
  MediaReader media(mediatest::mediaDir());
  std::vector<PlayScene> scenes = samplePlay();
  ASSERT_EQ(scenes.size(), 3u);
  for (const PlayScene& s : scenes) {
    PlayFrame f = renderPlay(media, s);
    for (Shows what : {Shows::Player0, Shows::Player1, Shows::Bomb, Shows::Crate, Shows::Floor, Shows::Wall})
      EXPECT_GT(extentOf(f, what).pixels, 100) << "arena " << s.level << ", kind " << static_cast<int>(what);
  }
}

}  // namespace
