/*
 * Paints every game sprite procedurally. Each builder fills shapes (circles, rounded rectangles,
 * polygons, segments and their unions or differences) with solid colours or gradient paints on an
 * RGBA Canvas, with later fills laid over earlier ones. Builders reuse each other: ball and brick
 * also feed the title, girder gives one cross-section to the walls and the status strip, and bonus
 * icons are drawn on blank 32 x 16 canvases and laid over a frame coloured by mood. make_sprites
 * calls the builders in a fixed order and quantizes each canvas to an indexed image with
 * magenta-key transparency. Fonts are used only for lettering in the hud, logo, title and question
 * icon.
 */
#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plinkmedia {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// lighten and darken move a colour towards white or black by t while keeping its alpha.
Rgba lighten(Rgba c, float t) { return mix(c, rgb(255, 255, 255, c.a), t); }
Rgba darken(Rgba c, float t) { return mix(c, rgb(0, 0, 0, c.a), t); }

// make_sprites turns dithering on only for the background.
IndexedImage sprite(const Canvas& c, bool dither = false) { return quantize(c, Transparency::MagentaKey, dither); }

// Lettering with an outline, as its own layer.
Canvas lettering(const Typeface& face, const std::string& text, int px, const Paint& fill, Rgba outline,
                 int outline_px, int margin) {
  // The layer is the text width rounded up plus a margin on each side.
  const int w = static_cast<int>(std::ceil(face.text_width(text, px))) + 2 * margin;
  // The height is 1.5 px plus the margins. For px 12 and margin 1 that is 20 pixels, with the
  // baseline at y 13.
  const int h = px * 3 / 2 + 2 * margin;
  Canvas ink(w, h);
  const float baseline = static_cast<float>(margin) + px * 1.0f;
  // The text is drawn in white on ink only for its coverage alpha; the real colour comes from fill
  // further down.
  face.draw(ink, text, px, static_cast<float>(margin), baseline, solid(rgb(255, 255, 255)));
  Canvas out(w, h);
  if (outline_px > 0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float c = 0;
        for (int dy = -outline_px; dy <= outline_px; ++dy)
          for (int dx = -outline_px; dx <= outline_px; ++dx) {
            // Outline coverage is the largest ink alpha within a disc of radius outline_px around
            // the pixel. The +1 rounds the disc, so a radius of 1 takes the full 3 x 3 block. The
            // cost grows with the square of the radius.
            if (dx * dx + dy * dy > outline_px * outline_px + 1) continue;
            const int sx = x + dx, sy = y + dy;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) c = std::max(c, ink.at(sx, sy).a);
          }
        out.blend(x, y, outline, c);
      }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.blend(x, y, fill(x + 0.5f, y + 0.5f), ink.at(x, y).a);
  return out;
}

// ---- balls -----------------------------------------------------------------

Canvas ball(Rgba body, Rgba rim, Rgba shine) {
  // A 16 x 16 ball: a dark rim disc, a body lit by a radial gradient and a highlight up and to the
  // left of the centre.
  Canvas c(16, 16);
  c.fill(circle(8, 8, 7.6f), solid(darken(rim, 0.35f)));
  c.fill(circle(8, 8, 6.8f), radial(6.0f, 5.5f, 9.0f, lighten(body, 0.4f), rim));
  c.fill(ellipse(5.8f, 5.2f, 2.2f, 1.6f), solid(shine));
  return c;
}

Canvas fire_ball() {
  Canvas c = ball(rgb(255, 200, 60), rgb(200, 40, 10), rgb(255, 255, 210));
  // Licks of flame around the rim.
  for (int i = 0; i < 6; ++i) {
    // Six flame licks 60 degrees apart on a 6.2-pixel radius, turned 0.4 radians off the axes.
    const float a = static_cast<float>(i) * kPi / 3.0f + 0.4f;
    c.fill(circle(8 + 6.2f * std::cos(a), 8 + 6.2f * std::sin(a), 1.3f), rgb(255, 150, 30));
  }
  // Paints a warmer white highlight over the plain ball's one.
  c.fill(ellipse(5.8f, 5.2f, 2.0f, 1.4f), rgb(255, 255, 220));
  return c;
}

// ---- bricks ----------------------------------------------------------------

Canvas brick(Rgba base) {
  // A 32 x 16 brick: a darkened outline, a gradient face, light bevels along the top and left,
  // dark bevels along the bottom and right, and a highlight band near the top. Every colour is
  // derived from base.
  Canvas c(32, 16);
  c.fill(rounded_rect(0, 0, 32, 16, 3), darken(base, 0.65f));
  c.fill(rounded_rect(1, 1, 31, 15, 2.4f), vertical(1, lighten(base, 0.30f), 15, darken(base, 0.30f)));
  c.fill(rect(2, 1, 30, 2), lighten(base, 0.65f));
  c.fill(rect(1, 2, 2, 14), lighten(base, 0.35f));
  c.fill(rect(2, 13, 30, 15), darken(base, 0.45f));
  c.fill(rect(30, 2, 31, 14), darken(base, 0.35f));
  c.fill(rounded_rect(4, 3, 28, 6, 1.5f), lighten(base, 0.45f));
  return c;
}

Canvas cracked_brick() {
  // Warm sandstone with dark cracks: never to be taken for the grey steel of a solid brick.
  Canvas c = brick(rgb(196, 132, 72));
  const Rgba crack = rgb(50, 24, 10);
  // The crack segments share end points, such as (11, 6) and (17, 8), so the branches join up
  // rather than floating apart.
  c.fill(segment(7, 1.5f, 11, 6, 0.6f), crack);
  c.fill(segment(11, 6, 9, 10, 0.6f), crack);
  c.fill(segment(9, 10, 13, 14.5f, 0.6f), crack);
  c.fill(segment(11, 6, 17, 8, 0.55f), crack);
  c.fill(segment(17, 8, 22, 5, 0.55f), crack);
  c.fill(segment(22, 5, 25, 1.5f, 0.55f), crack);
  c.fill(segment(17, 8, 21, 13, 0.5f), crack);
  c.fill(segment(21, 13, 26, 14.5f, 0.5f), crack);
  c.fill(segment(26, 8, 30, 10, 0.5f), crack);
  return c;
}

// A riveted steel plate with hazard stripes over the dark gunmetal base: a brick that
// never breaks reads as such at a glance.
Canvas solid_overlay() {
  Canvas c(32, 16);
  // The outer rounded rectangle minus an inset one leaves a dark ring 2 pixels wide.
  c.fill(minus(rounded_rect(0, 0, 32, 16, 2), rounded_rect(2, 2, 30, 14, 1.5f)), rgb(18, 20, 26));
  // The stripes are parallelograms 3 pixels wide, slanting down to the left and repeating every 7
  // pixels. x0 starts left of the canvas so the slanted bands also reach the left part of the
  // plate.
  for (float x0 = -14; x0 < 32; x0 += 7) {
    c.fill(polygon({{x0 + 8, 3}, {x0 + 11, 3}, {x0 + 3, 13}, {x0, 13}}), rgb(236, 190, 40));
  }
  c.fill(minus(rect(2, 2, 30, 14), rect(3, 3, 29, 13)), rgb(20, 22, 30));
  // Four rivets, one near each corner; each is a dark disc with a highlight offset up and to the
  // left.
  for (float x : {5.0f, 27.0f})
    for (float y : {5.0f, 11.0f}) {
      c.fill(circle(x, y, 1.9f), rgb(20, 22, 30));
      c.fill(circle(x - 0.4f, y - 0.4f, 1.1f), rgb(240, 244, 252));
    }
  return c;
}

Canvas flash_mask() {
  Canvas c(32, 16);
  const Shape body = rounded_rect(0, 0, 32, 16, 3);
  c.fill(minus(body, rounded_rect(1, 1, 31, 15, 2.4f)), rgb(255, 255, 255));
  // Checkerboard: only interior pixels with x + y even are blended, so the flash covers half of
  // the face.
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 31; ++x)
      if ((x + y) % 2 == 0) c.blend(x, y, rgb(255, 255, 240));
  return c;
}

// ---- paddles ---------------------------------------------------------------

Canvas paddle(int width, Rgba core) {
  Canvas c(width, 16);
  const float w = static_cast<float>(width);
  // The body spans rows 1 to 15. The core strip runs from x 9 to width - 9, and the 7-pixel caps
  // start at x 1 and at width - 8, so the layout scales with width.
  c.fill(rounded_rect(0, 1, w, 15, 6.5f), rgb(24, 28, 40));
  c.fill(rounded_rect(1, 2, w - 1, 14, 5.5f), vertical(2, rgb(235, 240, 250), 14, rgb(70, 78, 98)));
  // Glowing core strip between the two end caps.
  c.fill(rounded_rect(9, 5, w - 9, 11, 2.5f), vertical(5, lighten(core, 0.55f), 11, darken(core, 0.25f)));
  c.fill(rect(10, 6, w - 10, 7), lighten(core, 0.8f));
  // Red end caps.
  for (float x0 : {1.0f, w - 8.0f}) {
    c.fill(rounded_rect(x0, 2, x0 + 7, 14, 3.0f), vertical(2, rgb(255, 140, 120), 14, rgb(140, 20, 20)));
    c.fill(rect(x0 + 2, 3, x0 + 5, 4), rgb(255, 220, 210));
  }
  return c;
}

// Field lines that slide down onto a magnet paddle.
Canvas magnet_overlay(int width) {
  Canvas c(width, 8);
  // Field lines every 8 pixels, starting at x 4, as long as each line keeps 4 pixels from the
  // right edge. A width of 60 gives lines at 4, 12, ..., 52, seven in all.
  for (int x = 4; x + 4 <= width; x += 8) {
    const float cx = static_cast<float>(x);
    c.fill(segment(cx, 1.5f, cx, 5.5f, 0.6f), rgb(255, 240, 120));
    c.fill(circle(cx, 6.5f, 1.0f), rgb(255, 255, 220));
  }
  return c;
}

// ---- bonus capsule and icons -----------------------------------------------

Canvas capsule() {
  // The plain capsule: a pill outline, a light gradient shell and a dark window in the middle.
  Canvas c(32, 16);
  c.fill(rounded_rect(0, 0, 32, 16, 7.5f), rgb(20, 24, 36));
  c.fill(rounded_rect(1, 1, 31, 15, 6.5f), vertical(1, rgb(240, 244, 255), 15, rgb(90, 100, 125)));
  c.fill(rounded_rect(7, 2, 25, 14, 2.5f), rgb(24, 26, 56));
  c.fill(rounded_rect(8, 3, 24, 13, 2.0f), vertical(3, rgb(48, 56, 120), 13, rgb(14, 16, 40)));
  return c;
}

Canvas icon_canvas() { return Canvas(32, 16); }

// Good and bad capsules differ by colour and by outline: good ones are green, round pills;
// bad ones red boxes with square corners (the icon fills the capsule's corners).
enum class Mood { Good, Bad, Neutral };

void capsule_frame(Canvas& c, Mood mood) {
  // Bad frames fill three regions, each smaller than the last and all on the outside. First
  // everything outside the inner pill is dark red, which squares the corners. Then everything
  // outside a 2-pixel inset is bright red. Last comes a dark border 1 pixel wide.
  if (mood == Mood::Bad) {
    c.fill(minus(rect(0, 0, 32, 16), rounded_rect(1, 1, 31, 15, 6.5f)), rgb(120, 10, 10));
    c.fill(minus(rect(0, 0, 32, 16), rect(2, 2, 30, 14)), rgb(245, 40, 30));
    c.fill(minus(rect(0, 0, 32, 16), rect(1, 1, 31, 15)), rgb(90, 0, 0));
  } else {
    // Otherwise the rim is the ring between the outer pill and one inset by 2.2 pixels: green for
    // Good, yellow for Neutral.
    const Rgba rim = mood == Mood::Good ? rgb(60, 230, 80) : rgb(250, 210, 60);
    c.fill(minus(rounded_rect(0, 0, 32, 16, 7.5f), rounded_rect(2.2f, 2.2f, 29.8f, 13.8f, 5.6f)), rim);
  }
}

Canvas framed(Canvas icon, Mood mood) {
  Canvas c = icon_canvas();
  capsule_frame(c, mood);
  // The icon is the same 32 x 16 size as the frame and is drawn at the origin after it, so the
  // icon stays on top of the rim.
  c.draw(icon, 0, 0);
  return c;
}

Canvas icon_ball() {
  Canvas c = icon_canvas();
  c.fill(circle(14, 8.5f, 4.0f), radial(13, 7, 5, rgb(255, 255, 255), rgb(150, 160, 190)));
  // A green plus sign made of two crossed rectangles, to the right of the ball.
  c.fill(rect(19, 7.5f, 23, 9.5f), rgb(120, 255, 120));
  c.fill(rect(20, 6.5f, 22, 10.5f), rgb(120, 255, 120));
  return c;
}

Canvas icon_normal() {
  Canvas c = icon_canvas();
  const Rgba col = rgb(120, 230, 255);
  // A ring with a wedge cut out, plus an arrowhead at the gap, reads as a circular arrow.
  c.fill(minus(ring(16, 8, 5.0f, 3.0f), polygon({{16, 8}, {22, 2}, {22, 7}})), col);
  c.fill(polygon({{18.5f, 1.0f}, {23.5f, 4.5f}, {18.0f, 6.5f}}), col);
  return c;
}

Canvas icon_paddle(bool grow) {
  Canvas c = icon_canvas();
  const Rgba bar = rgb(230, 235, 245), arrow = grow ? rgb(120, 255, 140) : rgb(255, 120, 110);
  // The grow icon has a long bar with arrows outside it pointing outwards. The shrink icon has a
  // short bar with arrows pointing in towards it.
  if (grow) {
    c.fill(rounded_rect(12, 6.5f, 20, 9.5f, 1.5f), bar);
    c.fill(polygon({{9, 8}, {12, 4.5f}, {12, 11.5f}}), arrow);
    c.fill(polygon({{23, 8}, {20, 4.5f}, {20, 11.5f}}), arrow);
  } else {
    c.fill(rounded_rect(14, 6.5f, 18, 9.5f, 1.2f), bar);
    c.fill(polygon({{13.5f, 8}, {9.5f, 4.5f}, {9.5f, 11.5f}}), arrow);
    c.fill(polygon({{18.5f, 8}, {22.5f, 4.5f}, {22.5f, 11.5f}}), arrow);
  }
  return c;
}

Canvas icon_fire() {
  Canvas c = icon_canvas();
  // A flame outline with a notch at (14.5, 8.5), filled yellow to red from top to bottom, under a
  // pale inner flame.
  c.fill(polygon({{16, 2}, {19.5f, 7}, {20.5f, 10}, {18.5f, 13.5f}, {13.5f, 13.5f}, {11.5f, 10}, {13, 7}, {14.5f, 8.5f}}),
         vertical(2, rgb(255, 220, 60), 14, rgb(230, 50, 20)));
  c.fill(polygon({{16, 7}, {18, 10.5f}, {17, 13}, {15, 13}, {14, 10.5f}}), rgb(255, 245, 170));
  return c;
}

Canvas icon_magnet() {
  Canvas c = icon_canvas();
  const Rgba red = rgb(235, 50, 50), tip = rgb(230, 235, 245);
  // Horseshoe: the upper half of the ring is cut away, straight legs rise on both sides, and the
  // leg tips are pale.
  c.fill(minus(ring(16, 7.5f, 5.2f, 2.4f), rect(10, 2, 22, 7.5f)), red);
  c.fill(rect(10.8f, 3, 13.6f, 7.6f), red);
  c.fill(rect(18.4f, 3, 21.2f, 7.6f), red);
  c.fill(rect(10.8f, 2, 13.6f, 4), tip);
  c.fill(rect(18.4f, 2, 21.2f, 4), tip);
  return c;
}

Canvas icon_glyph(const Typeface& face, const std::string& text, Rgba colour) {
  Canvas c = icon_canvas();
  // 12-pixel lettering with a 1-pixel outline and margin. The layer is 20 pixels high, taller than
  // the 16-pixel icon.
  Canvas l = lettering(face, text, 12, solid(colour), rgb(10, 10, 30), 1, 1);
  const int w = static_cast<int>(std::ceil(face.text_width(text, 12)));
  // Centres the glyph by its text width; the extra -1 offsets the layer's margin, and y -2 lifts
  // the glyph into the capsule.
  c.draw(l, 16 - w / 2 - 1, -2);
  return c;
}

Canvas icon_chevrons(bool up) {
  Canvas c = icon_canvas();
  const Rgba col = up ? rgb(140, 255, 120) : rgb(255, 170, 60);
  for (float o : {0.0f, 5.0f}) {
    const float y = up ? 5.5f + o : 3.5f + o;
    // d sets the direction. For up, both ends sit 1.5 pixels below the middle, so the apex points
    // up. The two chevrons are stacked 5 pixels apart.
    const float d = up ? -3.0f : 3.0f;
    c.fill(segment(11.5f, y - d / 2, 16, y + d / 2, 1.1f), col);
    c.fill(segment(16, y + d / 2, 20.5f, y - d / 2, 1.1f), col);
  }
  return c;
}

Canvas icon_heart() {
  Canvas c = icon_canvas();
  // Two circles and a downward triangle are joined into one shape, so the gradient runs over the
  // heart as a whole.
  const Shape heart = unite(unite(circle(13.7f, 6.2f, 3.0f), circle(18.3f, 6.2f, 3.0f)),
                            polygon({{10.9f, 7.2f}, {21.1f, 7.2f}, {16, 13.5f}}));
  c.fill(heart, vertical(3, rgb(255, 120, 130), 13, rgb(190, 20, 40)));
  c.fill(circle(13.2f, 5.5f, 1.0f), rgb(255, 220, 225));
  return c;
}

Canvas icon_reverse() {
  Canvas c = icon_canvas();
  const Rgba col = rgb(230, 130, 255);
  // Two arrows pointing opposite ways: right on top, left below.
  c.fill(rect(12, 4.5f, 21, 6.5f), col);
  c.fill(polygon({{23.5f, 5.5f}, {20, 2.5f}, {20, 8.5f}}), col);
  c.fill(rect(11, 9.5f, 20, 11.5f), col);
  c.fill(polygon({{8.5f, 10.5f}, {12, 7.5f}, {12, 13.5f}}), col);
  return c;
}

Canvas icon_hourglass() {
  Canvas c = icon_canvas();
  const Rgba frame = rgb(230, 235, 245), sand = rgb(255, 210, 90);
  c.fill(rect(12, 2, 20, 3.3f), frame);
  c.fill(rect(12, 12.7f, 20, 14), frame);
  // The glass outline in blue, sand piled at the bottom and a smaller heap still at the top.
  c.fill(polygon({{13, 3.3f}, {19, 3.3f}, {16.6f, 8}, {19, 12.7f}, {13, 12.7f}, {15.4f, 8}}), rgb(120, 200, 255));
  c.fill(polygon({{14.4f, 12.7f}, {17.6f, 12.7f}, {16, 10}}), sand);
  c.fill(polygon({{14.6f, 4.6f}, {17.4f, 4.6f}, {16, 6.6f}}), sand);
  return c;
}

// ---- floater and effects ---------------------------------------------------

Canvas floater() {
  Canvas c(24, 24);
  // A faint film: a soft tint on a sparse grid, so the field shows through.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const float dx = x + 0.5f - 12, dy = y + 0.5f - 12;
      // Sparse film: only pixels on a 3-pixel grid (x % 3 == 1 and y % 3 == 1) inside radius 8.5
      // are tinted, so the play field shows between them.
      if (dx * dx + dy * dy < 8.5f * 8.5f && x % 3 == 1 && y % 3 == 1) c.blend(x, y, rgb(70, 110, 170));
    }
  c.fill(ring(12, 12, 11.6f, 9.6f), [](float x, float y) {
    const float a = std::atan2(y - 12, x - 12);
    // The rim colour follows the angle. sin(2a) runs through two full cycles of cyan to pink
    // around the ring.
    return mix(rgb(110, 230, 255), rgb(255, 130, 230), 0.5f + 0.5f * std::sin(a * 2.0f));
  });
  // The inner ring minus a polygon covering the lower right leaves a highlight arc over the upper
  // left.
  c.fill(minus(ring(12, 12, 8.8f, 7.2f), polygon({{12, 12}, {24, 12}, {24, 24}, {0, 24}, {0, 16}})), rgb(235, 250, 255));
  c.fill(ellipse(8, 7, 2.2f, 1.6f), rgb(255, 255, 255));
  return c;
}

// A light shard with a white-hot core; the game tints it in the broken brick's colour.
Canvas spark() {
  Canvas c(8, 8);
  // Nested diamonds brightening to a white 2 x 2 centre.
  c.fill(polygon({{4, 0}, {8, 4}, {4, 8}, {0, 4}}), rgb(255, 214, 150));
  c.fill(polygon({{4, 1.5f}, {6.5f, 4}, {4, 6.5f}, {1.5f, 4}}), rgb(255, 236, 200));
  c.fill(rect(3, 3, 5, 5), rgb(255, 255, 255));
  return c;
}

Canvas zapp() {
  Canvas c(8, 8);
  c.fill(segment(1, 1, 7, 7, 0.6f), rgb(120, 180, 255));
  c.fill(segment(7, 1, 1, 7, 0.6f), rgb(120, 180, 255));
  c.fill(circle(4, 4, 1.8f), rgb(230, 245, 255));
  return c;
}

Canvas floater_zapp() {
  Canvas c(6, 6);
  c.fill(ring(3, 3, 3.0f, 1.6f), rgb(130, 230, 255));
  c.fill(rect(1.5f, 1.5f, 2.5f, 2.5f), rgb(255, 255, 255));
  return c;
}

Canvas fall() {
  Canvas c(4, 4);
  c.fill(rounded_rect(0, 0, 4, 4, 1.5f), rgb(120, 240, 140));
  c.fill(rect(1, 1, 3, 3), rgb(230, 255, 230));
  return c;
}

Canvas star() {
  Canvas c(3, 3);
  c.fill(unite(rect(1, 0, 2, 3), rect(0, 1, 3, 2)), rgb(90, 110, 160));
  c.fill(rect(1, 1, 2, 2), rgb(220, 230, 255));
  return c;
}

// ---- frame -----------------------------------------------------------------

// Cross-section of the frame girder, 0 at the outer edge and 1 at the inner.
Rgba girder(float t) {
  // The bands from the outer edge are: a dark rim below 0.1, a ramp up to light by 0.25, back down
  // to mid by 0.45, the cyan inlay from 0.45 to 0.55, a fade to dark by 0.9, then the inner rim.
  const Rgba dark = rgb(34, 40, 58), mid = rgb(92, 106, 138), light = rgb(190, 204, 230);
  if (t < 0.1f) return dark;
  if (t < 0.25f) return mix(mid, light, (t - 0.1f) / 0.15f);
  if (t < 0.45f) return mix(light, mid, (t - 0.25f) / 0.2f);
  if (t < 0.55f) return rgb(80, 200, 240);  // the glowing inlay
  if (t < 0.9f) return mix(mid, dark, (t - 0.55f) / 0.35f);
  return rgb(24, 28, 42);
}

// Side walls: the same picture serves left and right, so it is symmetric;
// the top wall has the same cross-section turned on its side.
Canvas wall_vertical() {
  Canvas c(20, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      // Both edges map to 0 and the centre to 0.5, so only the outer half of the cross-section is
      // used and the inlay runs down the middle. For example, x 0 gives girder(0.025), dark, and x
      // 9 gives girder(0.475), the inlay.
      const float t = std::abs(x + 0.5f - 10.0f) / 10.0f;  // 0 centre, 1 edge
      c.at(x, y) = girder(0.5f - t * 0.5f);
    }
  // A dark top row with a light row beneath it marks the seam between stacked 16-pixel tiles,
  // stopping 2 pixels short of each side.
  for (int x = 2; x < 18; ++x) {
    c.at(x, 0) = rgb(28, 32, 46);
    c.blend(x, 1, rgb(210, 220, 240), 0.35f);
  }
  return c;
}

Canvas wall_horizontal() {
  Canvas c(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) c.at(x, y) = girder(0.5f - std::abs(y + 0.5f - 10.0f) / 20.0f);
  for (int y = 2; y < 18; ++y) {
    c.at(0, y) = rgb(28, 32, 46);
    c.blend(1, y, rgb(210, 220, 240), 0.35f);
  }
  return c;
}

Canvas wall_corner() {
  Canvas c(16, 20);
  // A gradient plate with a lit glass stud in the middle.
  c.fill(rect(0, 0, 16, 20), vertical(0, rgb(70, 80, 106), 20, rgb(30, 36, 52)));
  c.fill(rounded_rect(1, 1, 15, 19, 2), vertical(1, rgb(170, 184, 212), 19, rgb(60, 70, 96)));
  c.fill(circle(8, 10, 4.6f), rgb(26, 30, 44));
  c.fill(circle(8, 10, 3.6f), radial(7, 9, 4, rgb(180, 240, 255), rgb(40, 140, 200)));
  c.fill(circle(7, 9, 1.1f), rgb(255, 255, 255));
  return c;
}

Canvas beam(Rgba colour) {
  Canvas c(24, 8);
  for (int x = 0; x < 24; ++x) {
    // A cosine with an 8-pixel period gives exactly three pulses across the 24 columns, so the
    // beam repeats without a seam.
    const float pulse = 0.5f + 0.5f * std::cos(2.0f * kPi * static_cast<float>(x) / 8.0f);
    const Rgba core = mix(lighten(colour, 0.55f), rgb(255, 255, 255), pulse);
    // Rows 3 and 4 are the core and rows 2 and 5 the fringe. Rows 1 and 6 are drawn only where
    // pulse exceeds 0.6, which widens the beam at each pulse.
    c.blend(x, 3, core);
    c.blend(x, 4, core);
    c.blend(x, 2, mix(darken(colour, 0.1f), lighten(colour, 0.3f), pulse));
    c.blend(x, 5, mix(darken(colour, 0.1f), lighten(colour, 0.3f), pulse));
    if (pulse > 0.6f) {
      c.blend(x, 1, darken(colour, 0.35f));
      c.blend(x, 6, darken(colour, 0.35f));
    }
  }
  return c;
}

Canvas beamer(bool left) {
  Canvas c(8, 8);
  c.fill(rounded_rect(0, 0, 8, 8, 2), rgb(26, 30, 44));
  c.fill(rounded_rect(0.7f, 0.7f, 7.3f, 7.3f, 1.6f), vertical(0, rgb(200, 210, 232), 8, rgb(70, 80, 104)));
  // The lens sits at x 5.5 for the left beamer and at x 2.5 for the right one.
  const float lx = left ? 5.5f : 2.5f;
  c.fill(circle(lx, 4, 1.9f), rgb(230, 250, 255));
  return c;
}

// ---- status strip ----------------------------------------------------------

void inset(Canvas& c, float x0, float y0, float x1, float y1) {
  // First a light frame one pixel larger, then a dark one covering all of it but its right and
  // bottom edges. That leaves a light lip on the right and bottom, like a recessed well, around a
  // dark gradient interior.
  c.fill(rounded_rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 4), rgb(150, 165, 196));
  c.fill(rounded_rect(x0 - 1, y0 - 1, x1, y1, 4), rgb(20, 24, 36));
  c.fill(rounded_rect(x0, y0, x1, y1, 3), vertical(y0, rgb(6, 8, 18), y1, rgb(16, 20, 40)));
}

Canvas hud(const Fonts& fonts) {
  Canvas c(480, 48);
  c.fill(rect(0, 0, 480, 48), vertical(0, rgb(76, 88, 118), 48, rgb(36, 42, 62)));
  c.fill(rect(0, 0, 480, 1), rgb(24, 28, 42));
  c.fill(rect(0, 1, 480, 2), rgb(200, 214, 240));
  c.fill(rect(0, 47, 480, 48), rgb(18, 22, 32));
  // The side girders carry on down to the bottom of the screen.
  for (int y = 2; y < 48; ++y)
    for (int x = 0; x < 20; ++x) {
      // Columns 0 to 19, and their mirror at 479 - x, use the wall_vertical mapping, so the side
      // walls continue down through the strip.
      const Rgba g = girder(0.5f - std::abs(x + 0.5f - 10.0f) / 20.0f);
      c.at(x, y) = g;
      c.at(479 - x, y) = g;
    }
  inset(c, 38, 12, 112, 33);    // score, digits at (43, 15)
  inset(c, 240, 12, 348, 33);   // energy, bars at (244 + 5i, 15)
  inset(c, 361, 1, 417, 13);    // lives left, icons at (405 - 10k, 1)
  const Paint label = solid(rgb(170, 190, 230));
  const auto put = [&](const std::string& text, float centre, float baseline) {
    // Each label is centred on centre by subtracting half its text width at 9 pixels.
    fonts.sans_bold.draw(c, text, 9, centre - fonts.sans_bold.text_width(text, 9) / 2, baseline, label);
  };
  put("SCORE", 75, 44);
  put("ENERGY", 294, 44);
  put("LIVES", 389, 24);
  // Rivets.
  for (float x : {26.0f, 140.0f, 212.0f, 340.0f + 90.0f, 454.0f})
    for (float y : {10.0f, 38.0f}) {
      c.fill(circle(x, y, 2.0f), rgb(30, 34, 48));
      c.fill(circle(x - 0.4f, y - 0.4f, 1.2f), rgb(200, 212, 236));
    }
  return c;
}

Canvas energy_bar() {
  Canvas c(4, 15);
  // A green gradient with a light left column and a dark right column for a rounded look.
  c.fill(rect(0, 0, 4, 15), vertical(0, rgb(190, 255, 120), 15, rgb(30, 150, 60)));
  c.fill(rect(0, 0, 1, 15), rgb(220, 255, 190));
  c.fill(rect(3, 0, 4, 15), rgb(20, 90, 40));
  return c;
}

// One life: the heart of the extra-life capsule, as large as the 10-pixel spacing allows.
Canvas life() {
  Canvas c(9, 11);
  // The same construction as icon_heart, scaled to fit 9 x 11.
  const Shape heart = unite(unite(circle(2.5f, 3.2f, 2.5f), circle(6.5f, 3.2f, 2.5f)),
                            polygon({{0.1f, 4.0f}, {8.9f, 4.0f}, {4.5f, 10.5f}}));
  c.fill(heart, vertical(0, rgb(255, 130, 140), 10, rgb(200, 20, 40)));
  c.fill(circle(2.3f, 2.6f, 0.9f), rgb(255, 230, 235));
  return c;
}

// 3 x 3 tiles of 20 pixels; the frame is uniform along each edge, so any box
// size tiles without seams.
Canvas box_tiles(Rgba border, Rgba glow, Rgba fill) {
  // Nested rounded rectangles inset by 1, 3 and 4 pixels: a dark edge, the border, a glow and the
  // fill. Each 20-pixel edge tile shows the same cross-section along its whole length.
  Canvas c(60, 60);
  c.fill(rounded_rect(0, 0, 60, 60, 9), darken(border, 0.6f));
  c.fill(rounded_rect(1, 1, 59, 59, 8), border);
  c.fill(rounded_rect(3, 3, 57, 57, 6), glow);
  c.fill(rounded_rect(4, 4, 56, 56, 5), fill);
  return c;
}

Canvas check(bool on) {
  Canvas c(16, 16);
  c.fill(rounded_rect(0, 0, 16, 16, 3), rgb(150, 165, 196));
  c.fill(rounded_rect(1, 1, 15, 15, 2.5f), rgb(12, 16, 34));
  // On draws a green tick from two segments; off draws a dim red cross.
  if (on) {
    c.fill(segment(3.8f, 8.2f, 6.8f, 11.5f, 1.5f), rgb(120, 255, 140));
    c.fill(segment(6.8f, 11.5f, 12.5f, 4.0f, 1.5f), rgb(120, 255, 140));
  } else {
    c.fill(segment(5, 5, 11, 11, 1.0f), rgb(120, 60, 70));
    c.fill(segment(11, 5, 5, 11, 1.0f), rgb(120, 60, 70));
  }
  return c;
}

// ---- background, logo and title --------------------------------------------

// The lower field: a glowing grid floor running to a horizon at the top edge,
// fading out into the black upper half.
Canvas background() {
  Canvas c(480, 240);
  for (int y = 0; y < 240; ++y) {
    const float t = y / 239.0f;
    // The base tint turns black towards the top; pow(t, 1.3) keeps the upper rows near black for
    // longer.
    for (int x = 0; x < 480; ++x) c.at(x, y) = mix(rgb(0, 0, 0), rgb(26, 16, 58), std::pow(t, 1.3f));
  }
  // The horizon sits 40 rows above the canvas, so depth = 1200 / (y + 40) runs from 30 on the top
  // row to about 4.3 on the bottom row and never divides by zero.
  const float horizon = -40.0f;
  for (int y = 0; y < 240; ++y) {
    const float depth = 1.0f / (y - horizon) * 1200.0f;  // distance into the floor
    const float fade = std::pow(y / 239.0f, 1.1f);
    for (int x = 0; x < 480; ++x) {
      // world_x shrinks the spacing of columns as depth grows, so the vertical grid lines converge
      // towards the horizon.
      const float world_x = (x + 0.5f - 240.0f) * depth / 200.0f;
      const float gx = std::abs(world_x - std::round(world_x));
      // Horizontal lines fall where depth / 6 is near an integer, one for every 6 units of depth.
      const float gz = std::abs(depth / 6.0f - std::round(depth / 6.0f));
      // Lines are wider far away (0.08 at the top, 0.05 at the bottom), and horizontal lines get
      // 1.6 times that width. Strength falls linearly to zero at the edge of a line.
      const float line_w = 0.05f + 0.03f * (1.0f - fade);
      float strength = 0.0f;
      if (gx < line_w) strength = std::max(strength, 1.0f - gx / line_w);
      if (gz < line_w * 1.6f) strength = std::max(strength, 1.0f - gz / (line_w * 1.6f));
      // fade is 0 on the top row, so the grid vanishes into the black above. The line colour moves
      // from purple to blue towards the bottom.
      if (strength > 0) c.blend(x, y, mix(rgb(120, 40, 170), rgb(60, 170, 255), fade), strength * fade * 0.85f);
    }
  }
  return c;
}

Canvas logo(const Fonts& fonts) {
  Canvas c(240, 120);
  // Emblem: a ring with a ball in orbit.
  c.fill(ring(120, 36, 28, 22), vertical(8, rgb(120, 230, 255), 64, rgb(40, 90, 220)));
  // A lit core inside the ring, with a small ball up and to the right as if in orbit.
  c.fill(circle(120, 36, 15), radial(114, 30, 20, rgb(255, 230, 140), rgb(230, 90, 30)));
  c.fill(circle(146, 16, 6), radial(144, 14, 7, rgb(255, 255, 255), rgb(130, 140, 170)));
  Canvas word = lettering(fonts.sans_bold, "ZERADED", 30, vertical(72, rgb(240, 246, 255), 104, rgb(140, 160, 210)),
                          rgb(20, 40, 90), 2, 3);
  // The text width plus twice the 3-pixel margin, so 120 - w/2 centres the word layer.
  const int w = static_cast<int>(fonts.sans_bold.text_width("ZERADED", 30)) + 6;
  c.draw(word, 120 - w / 2, 66);
  return c;
}

Canvas title(const Fonts& fonts) {
  Canvas c(400, 140);
  // A row of bricks under the name, a ball flying off it.
  const Rgba row[8] = {rgb(230, 60, 60),  rgb(245, 140, 40), rgb(250, 215, 40), rgb(90, 210, 80),
                       rgb(50, 190, 230), rgb(60, 110, 240), rgb(160, 70, 230), rgb(240, 90, 180)};
  // Eight bricks of 32 pixels starting at x 72 span 72 to 328, centred in the 400-pixel width.
  for (int i = 0; i < 8; ++i) {
    Canvas br = brick(row[i]);
    c.draw(br, 72 + i * 32, 112);
  }
  Canvas name = lettering(fonts.sans_bold, "PLINKADEX", 62,
                          [](float, float y) {
                            // y is in the lettering layer's coordinates. t runs from 0 to 1 over
                            // rows 18 to 74: pale yellow to gold in the first half, gold to red in
                            // the second.
                            const float t = std::clamp((y - 18.0f) / 56.0f, 0.0f, 1.0f);
                            return t < 0.5f ? mix(rgb(255, 250, 190), rgb(255, 200, 50), t * 2.0f)
                                            : mix(rgb(255, 200, 50), rgb(235, 80, 40), (t - 0.5f) * 2.0f);
                          },
                          rgb(40, 16, 60), 3, 5);
  // The text width plus twice the 5-pixel margin, so 200 - w/2 centres the name.
  const int w = static_cast<int>(fonts.sans_bold.text_width("PLINKADEX", 62)) + 10;
  c.draw(name, 200 - w / 2, 6);
  Canvas ballc = ball(rgb(235, 240, 255), rgb(110, 120, 150), rgb(255, 255, 255));
  c.draw(ballc, 340, 92);
  // Three trail dots behind the ball, shrinking from radius 1.9 to 0.9 as they go left and down.
  for (int i = 1; i <= 3; ++i) c.fill(circle(340.0f - 7.0f * i, 106.0f + 3.0f * i, 2.4f - 0.5f * i), rgb(150, 200, 255));
  return c;
}

}  // namespace

// Returns the images in the order they are added here, each named sprites/<name>.bmp after
// quantizing.
std::vector<NamedImage> make_sprites(const Fonts& fonts) {
  std::vector<NamedImage> out;
  const auto add = [&](const std::string& name, const Canvas& c, bool dither = false) {
    out.push_back({"sprites/" + name + ".bmp", sprite(c, dither)});
  };
  add("ball", ball(rgb(235, 240, 255), rgb(110, 120, 150), rgb(255, 255, 255)));
  add("ball_fire", fire_ball());
  add("wall_v", wall_vertical());
  add("wall_h", wall_horizontal());
  add("wall_rt", wall_corner());
  add("gray", brick(rgb(84, 92, 110)));
  add("blue", brick(rgb(50, 110, 235)));
  add("green", brick(rgb(60, 195, 80)));
  add("purple", brick(rgb(165, 70, 225)));
  add("red", brick(rgb(225, 50, 50)));
  add("yellow", brick(rgb(245, 205, 40)));
  add("white", brick(rgb(250, 248, 236)));
  add("cracked", cracked_brick());
  add("solid", solid_overlay());
  // Each magnet overlay is 4 pixels narrower than its paddle's width.
  add("paddle", paddle(kPaddleWidth, rgb(60, 150, 255)));
  add("paddle_large", paddle(kPaddleLargeWidth, rgb(70, 220, 90)));
  add("paddle_small", paddle(kPaddleSmallWidth, rgb(240, 70, 60)));
  add("paddle_magnet", magnet_overlay(kPaddleWidth - 4));
  add("paddle_small_magnet", magnet_overlay(kPaddleSmallWidth - 4));
  add("paddle_large_magnet", magnet_overlay(kPaddleLargeWidth - 4));
  add("bonus", capsule());
  // The mood only chooses the frame: a green pill for Good, a red box for Bad and a yellow pill
  // for Neutral.
  add("bonus_ball", framed(icon_ball(), Mood::Good));
  add("bonus_normal", framed(icon_normal(), Mood::Neutral));
  add("bonus_paddlelarge", framed(icon_paddle(true), Mood::Good));
  add("bonus_paddlesmall", framed(icon_paddle(false), Mood::Bad));
  add("bonus_fire", framed(icon_fire(), Mood::Good));
  add("bonus_magnet", framed(icon_magnet(), Mood::Good));
  add("bonus_question", framed(icon_glyph(fonts.sans_bold, "?", rgb(255, 225, 80)), Mood::Neutral));
  add("bonus_speedup", framed(icon_chevrons(true), Mood::Bad));
  add("bonus_speeddown", framed(icon_chevrons(false), Mood::Good));
  add("bonus_life", framed(icon_heart(), Mood::Good));
  add("bonus_reverse", framed(icon_reverse(), Mood::Bad));
  add("bonus_paddlespeed", framed(icon_hourglass(), Mood::Bad));
  add("floater", floater());
  add("beam_blue", beam(rgb(60, 140, 255)));
  add("beam_red", beam(rgb(255, 70, 60)));
  add("beam_green", beam(rgb(70, 230, 90)));
  add("beamer_left", beamer(true));
  add("beamer_right", beamer(false));
  add("life", life());
  add("hud", hud(fonts));
  add("energy_bar", energy_bar());
  add("message", box_tiles(rgb(255, 190, 60), rgb(120, 60, 20), rgb(34, 18, 44)));
  add("menu", box_tiles(rgb(90, 210, 255), rgb(30, 70, 140), rgb(12, 20, 52)));
  // The background is the only sprite quantized with dithering.
  add("background", background(), true);
  add("mask", flash_mask());
  add("spark", spark());
  add("zapp", zapp());
  add("floater_zapp", floater_zapp());
  add("fall", fall());
  add("star", star());
  add("logo", logo(fonts));
  add("plinkadex", title(fonts), false);
  add("check_off", check(false));
  add("check_on", check(true));
  return out;
}

}  // namespace plinkmedia
