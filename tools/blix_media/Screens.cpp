// Full-screen pictures of the front end (loading, title menu, authors, game
// over, winners), the duel banner and the light editor's colour field.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "Media.h"
#include "Text.h"

namespace blixmedia {

namespace {

// Team colours shared by the heads, the caught and winner screens and the controls legend.
const Color kRed = rgb(235, 60, 45);
const Color kBlue = rgb(60, 130, 255);

// Font throws if fontconfig offers a different family, so building this struct fails unless both
// DejaVu families are installed.
struct Fonts {
  Font sans{"DejaVu Sans", true};
  Font serif{"DejaVu Serif", true};
  Font plain{"DejaVu Sans", false};
};

// Builds the 640 × 480 backdrop from these layers: a dark vertical gradient, a tint glow around
// the upper middle, a perspective grid in the lower part, fbm noise, a vignette, and 70 stars. The
// seed drives both the noise and the star placement, so each screen passes its own seed.
Image background(Color tint, uint32_t seed) {
  Image img(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      float u = x / 640.0f, v = y / 480.0f;
      Color c = mix(rgb(18, 20, 40), rgb(6, 6, 14), v);
      // The glow weight is 0.5 at (0.5, 0.25) and falls off faster vertically than horizontally.
      c = mix(c, scale(tint, 0.35f), 0.5f * std::exp(-((u - 0.5f) * (u - 0.5f) * 3 + (v - 0.25f) * (v - 0.25f) * 6)));
      // Arena floor in perspective across the lower half.
      if (v > 0.62f) {
        // Dividing by depth makes the grid coordinates change fastest near the horizon. At v =
        // 0.62 depth is 0.04 and gz = 3; at v = 1 depth is 0.42 and gz ≈ 0.29, so the cross lines
        // crowd together toward the top.
        float depth = (v - 0.58f);
        float gx = (u - 0.5f) / depth * 0.35f, gz = 0.12f / depth;
        float lx = std::fabs(gx - std::round(gx)), lz = std::fabs(gz - std::round(gz));
        float line = std::max(1.0f - lx / (0.02f / depth * 0.3f + 0.01f), 1.0f - lz / (0.03f + 0.02f / depth * 0.1f));
        // The grid fades in from v = 0.62 and reaches full strength at v = 0.745, where (v − 0.62)
        // × 8 = 1.
        c = mix(c, scale(tint, 0.6f), clamp01(line) * 0.35f * clamp01((v - 0.62f) * 8));
      }
      float n = fbm(u, v, 6, 4, seed);
      c = scale(c, 0.85f + 0.3f * n);
      // The vignette is 1 at the centre and falls to 1 − 0.55 × 0.5 × 2.2 ≈ 0.40 in the corners.
      float vig = 1.0f - 0.55f * ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.2f;
      img.at(x, y) = scale(c, vig);
    }
  Rng rng(seed);
  // Stars go only into the top 270 rows, above most of the floor.
  for (int i = 0; i < 70; ++i) {
    float x = rng.range(0, 640), y = rng.range(0, 270), r = rng.range(0.4f, 1.3f);
    fillShape(img, circle(x, y, r), Color{1, 1, 1, rng.range(0.25f, 0.8f)});
  }
  return img;
}

// Draws a semi-transparent panel with a drop shadow. The border is a 3-pixel band, made by
// subtracting a box inset by 3 whose corner radius is smaller by 3, so the band keeps an even
// width around the corners.
void panel(Image& img, float x0, float y0, float x1, float y1, Color border) {
  Shape p = roundedBox(x0, y0, x1, y1, 14);
  shadowShape(img, p, 5, 7, 12, 0.6f);
  fillShape(img, p, [&](float, float y) { return mix(Color{0.10f, 0.11f, 0.20f, 0.86f}, Color{0.04f, 0.04f, 0.09f, 0.9f}, (y - y0) / (y1 - y0)); });
  fillShape(img, subtract(p, roundedBox(x0 + 3, y0 + 3, x1 - 3, y1 - 3, 11)), border);
}

// Draws a 30-pixel-tall key with a bevel highlight. Multi-character labels such as "Esc" get size
// 14 and single characters get 19.
void keyCap(Image& img, const Fonts& f, float x, float y, float w, const std::string& label) {
  Shape k = roundedBox(x, y, x + w, y + 30, 6);
  shadowShape(img, k, 2, 3, 4, 0.6f);
  fillShape(img, k, [&](float px, float py) {
    Color c = mix(rgb(238, 236, 228), rgb(170, 168, 160), (py - y) / 30);
    return mix(c, rgb(255, 255, 255), clamp01(bevel(k, px, py, 4)) * 0.6f);
  });
  TextStyle st;
  st.size = label.size() > 1 ? 14 : 19;
  st.top = st.bottom = rgb(30, 30, 40);
  f.sans.draw(img, label, x + w / 2, y + 22, st, Align::Centre);
}

// Shrinks a text size until the line fits the width.
float fit(const Font& font, const std::string& text, float size, float maxWidth) {
  while (size > 8 && font.measure(text, size) > maxWidth) size -= 0.5f;
  // The size drops in 0.5 steps and never goes below 8, even if the text is still too wide at that
  // size.
  return size;
}

// Every effect scales with the text size. At 62, for example, the outline is about 2.8 and the
// shadow offset about (2.2, 3.1). The glow keeps its colour but always gets alpha 0.55.
TextStyle titleStyle(float size, Color top, Color bottom, Color glow) {
  TextStyle st;
  st.size = size;
  st.top = top;
  st.bottom = bottom;
  st.outline = rgb(20, 10, 6);
  st.outlineWidth = size / 22;
  st.shadow = Color{0, 0, 0, 0.7f};
  st.shadowDx = size / 28;
  st.shadowDy = size / 20;
  st.shadowSoft = size / 20;
  st.glow = Color{glow.r, glow.g, glow.b, 0.55f};
  st.glowSpread = size / 6;
  return st;
}

// The fill darkens to 82 % at the bottom, and the shadow offset does not depend on the size.
TextStyle bodyStyle(float size, Color c) {
  TextStyle st;
  st.size = size;
  st.top = c;
  st.bottom = scale(c, 0.82f);
  st.shadow = Color{0, 0, 0, 0.8f};
  st.shadowDx = 1.5f;
  st.shadowDy = 2;
  st.shadowSoft = 1.5f;
  return st;
}

// A player's head as on the title: helmet in the team colour, visor, eyes.
void drawHead(Image& img, float cx, float cy, float r, Color team) {
  // Drawing order: the shadow, then the face circle set slightly lower, then the helmet over it.
  // The helmet is a full circle minus a rounded face opening, so the face shows through.
  shadowShape(img, circle(cx, cy, r), r * 0.1f, r * 0.15f, r * 0.25f, 0.5f);
  fillShape(img, circle(cx, cy + r * 0.15f, r * 0.85f), rgb(250, 206, 170));
  Shape helmet = subtract(circle(cx, cy, r), roundedBox(cx - r * 0.7f, cy - r * 0.05f, cx + r * 0.7f, cy + r * 1.2f, r * 0.3f));
  fillShape(img, helmet, [&](float x, float y) {
    // A diagonal shade running light at the top left to dark at the bottom right, at its midpoint
    // through the centre.
    Color c = mix(mix(team, rgb(255, 255, 255), 0.35f), scale(team, 0.55f), clamp01((x - cx + y - cy) / (2.6f * r) + 0.5f));
    return c;
  });
  fillShape(img, roundedBox(cx - r * 0.08f, cy - r, cx + r * 0.08f, cy - r * 0.1f, r * 0.05f), Color{1, 1, 1, 0.85f});
  // s mirrors each eye across the centre line, and the highlight sits slightly left in both.
  for (float s : {-1.0f, 1.0f}) {
    fillShape(img, roundedBox(cx + s * r * 0.32f - r * 0.12f, cy + r * 0.12f, cx + s * r * 0.32f + r * 0.12f, cy + r * 0.5f, r * 0.1f), rgb(30, 30, 40));
    fillShape(img, circle(cx + s * r * 0.32f - r * 0.03f, cy + r * 0.2f, r * 0.05f), rgb(255, 255, 255));
  }
  fillShape(img, capsule(cx - r * 0.18f, cy + r * 0.68f, cx + r * 0.18f, cy + r * 0.68f, r * 0.05f), rgb(150, 60, 50));
}

// h is the full height from top. The cup, handles and stem are joined into one shape, so the
// shadow and bevel treat the outline as a whole.
void drawTrophy(Image& img, float cx, float top, float h, Color gem) {
  Color gold = rgb(250, 200, 60);
  glowShape(img, circle(cx, top + h * 0.35f, h * 0.45f), gold, h * 0.35f, 0.35f);
  Shape cup = polygon({cx - h * 0.32f, top, cx + h * 0.32f, top, cx + h * 0.22f, top + h * 0.42f, cx + h * 0.06f, top + h * 0.55f,
                       cx - h * 0.06f, top + h * 0.55f, cx - h * 0.22f, top + h * 0.42f});
  Shape handles = unite(ring(cx - h * 0.33f, top + h * 0.16f, h * 0.12f, h * 0.04f), ring(cx + h * 0.33f, top + h * 0.16f, h * 0.12f, h * 0.04f));
  Shape stem = unite(roundedBox(cx - h * 0.05f, top + h * 0.5f, cx + h * 0.05f, top + h * 0.78f, 2),
                     roundedBox(cx - h * 0.22f, top + h * 0.78f, cx + h * 0.22f, top + h * 0.9f, 4));
  Shape all = unite(unite(cup, handles), stem);
  shadowShape(img, all, 4, 6, 8, 0.6f);
  fillShape(img, all, [&](float x, float y) {
    float b = bevel(all, x, y, 6);
    Color c = mix(gold, rgb(170, 110, 20), clamp01((x - cx) / (h * 0.6f) + 0.5f));
    // Positive bevel values lighten toward cream and negative ones darken toward brown.
    return mix(c, b > 0 ? rgb(255, 250, 220) : rgb(90, 60, 10), std::fabs(b) * 0.7f);
  });
  fillShape(img, roundedBox(cx - h * 0.3f, top + h * 0.9f, cx + h * 0.3f, top + h, 3), rgb(70, 40, 24));
  fillShape(img, circle(cx, top + h * 0.22f, h * 0.07f), gem);
  fillShape(img, circle(cx - h * 0.02f, top + h * 0.2f, h * 0.025f), Color{1, 1, 1, 0.8f});
}

void burst(Image& img, float cx, float cy, float r, Color c) {
  std::vector<float> pts;
  for (int i = 0; i < 24; ++i) {
    // The angle step of 0.2617994 rad is 15°, and the radius alternates between r and 0.55 r, so
    // the 24 points make a 12-pointed star.
    float a = i * 0.2617994f, rr = (i % 2 ? 0.55f : 1.0f) * r;
    pts.push_back(cx + std::cos(a) * rr);
    pts.push_back(cy + std::sin(a) * rr);
  }
  Shape s = polygon(pts);
  glowShape(img, s, c, r * 0.3f, 0.5f);
  fillShape(img, s, [&](float x, float y) {
    float d = std::hypot(x - cx, y - cy) / r;
    // The colour goes from pale at the centre to full c at 1/1.3 ≈ 0.77 r.
    return mix(rgb(255, 250, 210), c, clamp01(d * 1.3f));
  });
}

// Builds a 269 × 40 strip, red for a duel and blue for a points match. The top two and bottom two
// rows are rim colour.
Image modeBanner(const Fonts& f, bool duel) {
  Image img(269, 40);
  Color a = duel ? rgb(200, 40, 30) : rgb(40, 60, 110), b = duel ? rgb(110, 10, 10) : rgb(18, 26, 56);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 269; ++x) {
      Color c = mix(a, b, y / 40.0f);
      if (y < 2 || y > 37) c = duel ? rgb(255, 200, 80) : rgb(120, 150, 220);
      // Darkens the last 16 columns, from about 0.97 at x = 253 to 0.5 at x = 268.
      if (x > 252) c = scale(c, 0.5f + 0.5f * ((268 - x) / 16.0f));  // tapering end
      img.at(x, y) = c;
    }
  if (duel) burst(img, 22, 20, 14, rgb(255, 150, 30));
  else fillShape(img, circle(22, 20, 9), rgb(250, 200, 60));
  const char* text = duel ? "Režim: SÚBOJ na 3 zásahy" : "Režim: zápas o body";
  // The text starts at 42, right of the icon, and keeps 22 pixels free at the right, leaving 205
  // pixels.
  TextStyle st = bodyStyle(fit(f.sans, text, 16, 269 - 42 - 22), rgb(255, 255, 255));
  f.sans.draw(img, text, 42, 26, st);
  return img;
}

// What the four bonus icons of the head-up display stand for, one line
// each, in the title screen's top left corner.
void drawIconLegend(Image& img, const Fonts& f) {
  struct Line {
    char letter;
    const char* text;
  };
  const Line lines[] = {{'A', "počet bômb naraz"}, {'B', "dosah výbuchu"}, {'C', "rýchlosť chôdze"}, {'D', "prieraznosť cez bedne"}};
  panel(img, 6, 8, 166, 150, rgb(120, 100, 60));
  float size = 14;
  // All four lines use the smallest size that fits any of them, within 110 pixels from x = 48.
  for (const Line& l : lines) size = std::min(size, fit(f.plain, l.text, 14, 166 - 48 - 8));
  float y = 18;
  for (const Line& l : lines) {
    img.draw(bonusIcon(l.letter, 26, true), 16, static_cast<int>(y));
    f.plain.draw(img, l.text, 48, y + 18, bodyStyle(size, rgb(240, 236, 225)));
    // With 32-pixel steps, the four rows run from y = 18 to y = 114 and stay inside the panel,
    // which ends at 150.
    y += 32;
  }
}

// Between duel rounds: who the blast caught. The game writes the hits so far
// into the panel at the bottom.
Image caughtScreen(const Fonts& f, bool red) {
  Color team = red ? kRed : kBlue;
  Image img = background(team, red ? 207 : 208);
  burst(img, 320, 190, 150, Color{1.0f, 0.5f, 0.1f, 0.4f});
  drawHead(img, 320, 190, 70, team);
  f.serif.draw(img, "ZÁSAH!", 320, 330, titleStyle(62, rgb(255, 240, 200), rgb(255, 110, 30), rgb(255, 90, 20)), Align::Centre);
  const char* who = red ? "Výbuch chytil červeného hráča" : "Výbuch chytil modrého hráča";
  f.sans.draw(img, who, 320, 380, titleStyle(fit(f.sans, who, 28, 600), mix(team, rgb(255, 255, 255), 0.55f), team, team), Align::Centre);
  // This panel is left empty.
  panel(img, 130, 408, 510, 462, team);
  return img;
}

// Below the bomb and captions sits a 12-segment bar: the first 8 segments are lit from yellow to
// orange with a glow, and the last 4 are dark.
Image loadingScreen(const Fonts& f) {
  Image img = background(rgb(255, 140, 40), 201);
  drawBomb(img, 320, 215, 78);
  f.serif.draw(img, "NAHRÁVAM…", 320, 370, titleStyle(48, rgb(255, 240, 170), rgb(255, 130, 30), rgb(255, 120, 20)), Align::Centre);
  f.sans.draw(img, "Pripravujem arénu, chvíľku strpenia", 320, 405, bodyStyle(17, rgb(220, 220, 235)), Align::Centre);
  for (int i = 0; i < 12; ++i) {
    // The segments are 16 wide every 20.5 pixels, so the bar spans x 200 to 441.5.
    float x = 200 + i * 20.5f;
    Shape seg = roundedBox(x, 428, x + 16, 442, 3);
    Color c = i < 8 ? mix(rgb(255, 220, 80), rgb(255, 90, 20), i / 8.0f) : rgb(50, 50, 70);
    if (i < 8) glowShape(img, seg, c, 6, 0.35f);
    fillShape(img, seg, c);
  }
  return img;
}

// Layout: title and burst at the top; at the left, the heads, crate and bomb, with the icon legend
// above; across the middle, the mode strip; at the lower left, the controls; on the right, the
// menu of six keys.
Image titleScreen(const Fonts& f) {
  Image img = background(rgb(255, 120, 30), 202);
  burst(img, 320, 88, 120, Color{1.0f, 0.45f, 0.1f, 0.35f});
  f.serif.draw(img, "BLIX", 320, 138, titleStyle(124, rgb(255, 250, 190), rgb(255, 110, 20), rgb(255, 110, 20)), Align::Centre);
  f.sans.draw(img, "Bombová aréna pre dvoch hráčov", 320, 174, bodyStyle(19, rgb(240, 230, 210)), Align::Centre);

  // Left: the two players facing each other over a crate, a bomb between.
  drawHead(img, 62, 238, 34, kRed);
  drawHead(img, 218, 238, 34, kBlue);
  drawCrate(img, 116, 214, 48);
  drawBomb(img, 140, 198, 16);

  drawIconLegend(img, f);

  // The game mode strip; the duel banner is laid over it at (0, 286).
  img.draw(modeBanner(f, false), 0, 286);

  // Controls: each player's name and then the keys on a line of their own,
  // large enough to read at 640 x 480.
  panel(img, 16, 336, 276, 466, rgb(90, 110, 170));
  // 146 is the middle of the controls panel, which runs from 16 to 276.
  f.sans.draw(img, "Ovládanie", 146, 358, bodyStyle(17, rgb(255, 220, 120)), Align::Centre);
  struct Controls {
    const char* who;
    const char* keys;
    Color team;
  };
  const Controls players[] = {{"Červený hráč", "šípky · bomba: pravý Shift", kRed}, {"Modrý hráč", "W A S D · bomba: medzerník", kBlue}};
  float keySize = 16;
  // Both key lines share one size that fits 218 pixels from x = 50.
  for (const Controls& c : players) keySize = std::min(keySize, fit(f.plain, c.keys, 16, 218));
  float y = 382;
  for (const Controls& c : players) {
    // The dot sits 5 pixels above the baseline so it lines up with the name.
    fillShape(img, circle(36, y - 5, 7), c.team);
    f.sans.draw(img, c.who, 50, y, bodyStyle(16, mix(c.team, rgb(255, 255, 255), 0.45f)));
    f.plain.draw(img, c.keys, 50, y + 20, bodyStyle(keySize, rgb(240, 240, 245)));
    y += 46;
  }

  panel(img, 296, 200, 624, 462, rgb(200, 120, 40));
  struct Item {
    const char* key;
    const char* text;
    Color dot;
  };
  const Item items[] = {{"1", "Aréna 1 – Hradné nádvorie", rgb(200, 190, 170)},
                        {"2", "Aréna 2 – Záhradné bludisko", rgb(110, 190, 80)},
                        {"3", "Aréna 3 – Zlievareň", rgb(255, 150, 50)},
                        {"4", "Zápas o body / súboj", rgb(255, 220, 120)},
                        {"5", "Autori", rgb(170, 190, 255)},
                        {"Esc", "Koniec", rgb(240, 110, 100)}};
  float itemSize = 16;
  // The menu texts share one size that fits between x = 384 and 612.
  for (const Item& it : items) itemSize = std::min(itemSize, fit(f.sans, it.text, 16, 612 - 384));
  y = 216;
  // Six rows 40 pixels apart run from y = 216 to 416, so the last key ends at 446, inside the
  // panel's 462.
  for (const Item& it : items) {
    keyCap(img, f, 314, y, 44, it.key);
    fillShape(img, circle(374, y + 15, 4), it.dot);
    f.sans.draw(img, it.text, 384, y + 21, bodyStyle(itemSize, rgb(245, 240, 230)));
    y += 40;
  }
  return img;
}

// In the credits, roles are right-aligned to x = 250 and names start at 270, forming two columns
// on either side of a 20-pixel gap.
Image authorsScreen(const Fonts& f) {
  Image img = background(rgb(90, 140, 255), 203);
  f.serif.draw(img, "AUTORI", 320, 92, titleStyle(64, rgb(230, 240, 255), rgb(110, 160, 255), rgb(80, 130, 255)), Align::Centre);
  panel(img, 40, 120, 600, 400, rgb(90, 120, 200));
  struct Line {
    const char* role;
    const char* who;
  };
  const Line lines[] = {{"Hra a engine", "štúdio ZERADED"},
                        {"Pravidlá a arény", "štúdio ZERADED"},
                        {"Grafika a postavy", "generované vlastným kódom"},
                        {"Zvuk výbuchu", "syntetizovaný vlastným kódom"},
                        {"Písmo", "DejaVu"}};
  float y = 166;
  for (const Line& l : lines) {
    f.plain.draw(img, l.role, 250, y, bodyStyle(16, rgb(170, 185, 225)), Align::Right);
    // Each name is fitted on its own, to 310 pixels from x = 270.
    f.sans.draw(img, l.who, 270, y, bodyStyle(fit(f.sans, l.who, 18, 310), rgb(255, 245, 225)));
    y += 42;
  }
  f.sans.draw(img, "Ďakujeme, že hráte!", 320, 440, titleStyle(26, rgb(255, 240, 170), rgb(255, 150, 40), rgb(255, 130, 30)), Align::Centre);
  drawBomb(img, 64, 440, 22);
  drawCrate(img, 560, 414, 44);
  return img;
}

// Shows the red burst, the title, a subtitle, a return notice and two bombs.
Image gameOverScreen(const Fonts& f) {
  Image img = background(rgb(200, 40, 30), 204);
  burst(img, 320, 200, 150, Color{0.9f, 0.25f, 0.05f, 0.4f});
  f.serif.draw(img, "KONIEC HRY", 320, 232, titleStyle(78, rgb(255, 230, 200), rgb(220, 40, 20), rgb(255, 60, 20)), Align::Centre);
  f.sans.draw(img, "Zápas sa skončil", 320, 290, bodyStyle(22, rgb(240, 225, 215)), Align::Centre);
  f.plain.draw(img, "Návrat do hlavnej ponuky…", 320, 420, bodyStyle(16, rgb(190, 180, 200)), Align::Centre);
  drawBomb(img, 110, 380, 30);
  drawBomb(img, 530, 380, 30);
  return img;
}

Image winnerScreen(const Fonts& f, bool red) {
  Color team = red ? kRed : kBlue;
  // Each team gets its own background seed.
  Image img = background(team, red ? 205 : 206);
  burst(img, 320, 190, 170, Color{team.r, team.g, team.b, 0.35f});
  drawTrophy(img, 320, 70, 190, team);
  f.serif.draw(img, "VÍŤAZSTVO!", 320, 330, titleStyle(62, rgb(255, 250, 210), rgb(255, 170, 40), rgb(255, 180, 40)), Align::Centre);
  const char* who = red ? "Vyhral červený hráč" : "Vyhral modrý hráč";
  f.sans.draw(img, who, 320, 384, titleStyle(34, mix(team, rgb(255, 255, 255), 0.55f), team, team), Align::Centre);
  drawHead(img, 120, 200, 46, team);
  drawHead(img, 520, 200, 46, team);
  // The game writes both final scores into this panel.
  panel(img, 130, 408, 510, 462, team);
  return img;
}

// The settings page: its lines are written over the panel by the game.
Image settingsScreen(const Fonts& f) {
  // Only the title and a large panel are drawn here.
  Image img = background(rgb(120, 200, 140), 207);
  f.serif.draw(img, "NASTAVENIA", 320, 56, titleStyle(44, rgb(230, 255, 235), rgb(110, 200, 140), rgb(80, 180, 110)), Align::Centre);
  panel(img, 16, 66, 624, 470, rgb(90, 170, 120));
  return img;
}

// Builds a 320 × 240 colour field for picking colours.
Image paletteField() {
  // Hue across, from white at the top through the full colour to black at the
  // bottom, with a grey ramp in the last columns.
  const int W = 320, H = 240, grey = 24;
  Image img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // v runs from 0 at the top row to exactly 1 at the bottom row.
      float v = y / static_cast<float>(H - 1);
      if (x >= W - grey) {
        float g = 1.0f - v;
        img.at(x, y) = {g, g, g, 1};
        continue;
      }
      // The 296 colour columns cover six hue sectors. For example, x = 148 gives h = 3.0, so i = 3
      // and t = 0, which is cyan (0, 1, 1).
      float h = x / static_cast<float>(W - grey) * 6.0f;
      int i = static_cast<int>(h) % 6;
      float t = h - std::floor(h);
      Color c;
      switch (i) {
        case 0: c = {1, t, 0, 1}; break;
        case 1: c = {1 - t, 1, 0, 1}; break;
        case 2: c = {0, 1, t, 1}; break;
        case 3: c = {0, 1 - t, 1, 1}; break;
        case 4: c = {t, 0, 1, 1}; break;
        default: c = {1, 0, 1 - t, 1}; break;
      }
      // The top half blends from white to the full colour at v = 0.5, and the bottom half blends
      // from it to black.
      img.at(x, y) = v < 0.5f ? mix(rgb(255, 255, 255), c, v * 2) : mix(c, rgb(0, 0, 0), (v - 0.5f) * 2);
    }
  return img;
}

}  // namespace

// All screens share one set of fonts. Each image is stored as a 24-bit BMP under the given name.
void addScreens(MediaSet& media) {
  Fonts f;
  media.add("Maps/plocha/Nahravam.bmp", encodeBmp24(loadingScreen(f)));
  media.add("Maps/plocha/UVOD.bmp", encodeBmp24(titleScreen(f)));
  // Only the duel banner is stored on its own; the points-match banner is drawn into the title
  // screen.
  media.add("Maps/plocha/zmenanastavenia.BMP", encodeBmp24(modeBanner(f, true)));
  media.add("Maps/plocha/O autoroch.bmp", encodeBmp24(authorsScreen(f)));
  media.add("Maps/plocha/koniec hry.bmp", encodeBmp24(gameOverScreen(f)));
  media.add("Maps/plocha/vyhralc.bmp", encodeBmp24(winnerScreen(f, true)));
  media.add("Maps/plocha/vyhralm.bmp", encodeBmp24(winnerScreen(f, false)));
  media.add("Maps/plocha/zasahc.bmp", encodeBmp24(caughtScreen(f, true)));
  media.add("Maps/plocha/zasahm.bmp", encodeBmp24(caughtScreen(f, false)));
  media.add("Maps/plocha/Paleta.bmp", encodeBmp24(paletteField()));
  media.add("Maps/plocha/nastavenia.bmp", encodeBmp24(settingsScreen(f)));
}

}  // namespace blixmedia
