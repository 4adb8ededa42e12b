// The intro's pictures for the players beside the keyboard: the banner laid
// over the blue player's key line while the computer plays blue ("6"), and
// the strip along the bottom that tells the key 6 and the gamepad buttons.
#include <string>

#include "Media.h"
#include "Text.h"

namespace blixmedia {

namespace {

float fitText(const Font& font, const std::string& text, float size, float maxWidth) {
  while (size > 7 && font.measure(text, size) > maxWidth) size -= 0.5f;
  return size;
}

TextStyle plainStyle(float size, Color c) {
  TextStyle st;
  st.size = size;
  st.top = c;
  st.bottom = c;
  st.shadow = Color{0, 0, 0, 0.8f};
  st.shadowDx = 1;
  st.shadowDy = 1;
  st.shadowSoft = 1;
  return st;
}

Image computerBanner(const Font& bold) {
  const int w = 244, h = 26;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = mix(rgb(40, 70, 170), rgb(14, 22, 70), y / float(h));
      if (y < 1 || y > h - 2 || x < 1 || x > w - 2) c = rgb(140, 180, 255);
      img.at(x, y) = c;
    }
  fillShape(img, circle(12, 13, 7), rgb(60, 120, 255));
  fillShape(img, roundedBox(8, 9, 16, 16, 1.5f), rgb(220, 235, 255));  // a small screen in the dot
  const std::string text = "Modrý: hrá počítač (kláves 6)";
  bold.draw(img, text, 26, 18, plainStyle(fitText(bold, text, 13, w - 32), rgb(255, 255, 255)));
  return img;
}

Image controlsStrip(const Font& plain) {
  const int w = 640, h = 17;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = mix(rgb(20, 18, 34), rgb(8, 8, 16), y / float(h));
  const std::string text =
      "6: modrý človek / počítač  ·  9: nastavenia  ·  v hre P pauza, M zvuk  ·  Gamepad: A, X, Y aréna 1, 2, 3 · LB režim · RB počítač · Back koniec · "
      "v hre kríž alebo páčka, A bomba";
  plain.draw(img, text, w / 2.0f, 12.5f, plainStyle(fitText(plain, text, 11, w - 12), rgb(235, 225, 200)), Align::Centre);
  return img;
}

}  // namespace

void addPlayerScreens(MediaSet& media) {
  const Font bold("DejaVu Sans", true);
  const Font plain("DejaVu Sans", false);
  media.add("Maps/plocha/pocitac.bmp", encodeBmp24(computerBanner(bold)));
  media.add("Maps/plocha/ovladanie.bmp", encodeBmp24(controlsStrip(plain)));
}

}  // namespace blixmedia
