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

// A box shaded from `top` to `bottom` with a one-pixel `edge`.
Image framedBox(int w, int h, Color top, Color bottom, Color edge) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = mix(top, bottom, y / float(h));
      if (y < 1 || y > h - 2 || x < 1 || x > w - 2) c = edge;
      img.at(x, y) = c;
    }
  return img;
}

// Laid over the whole of the blue player's entry in the intro's controls
// panel (name and keys), so no key help for a person shows while the
// computer plays blue.
Image computerBanner(const Font& bold, const Font& plain) {
  const int w = 248, h = 52;
  Image img = framedBox(w, h, rgb(40, 70, 170), rgb(14, 22, 70), rgb(140, 180, 255));
  fillShape(img, circle(12, 17, 7), rgb(60, 120, 255));
  fillShape(img, roundedBox(8, 13, 16, 20, 1.5f), rgb(220, 235, 255));  // a small screen in the dot
  const std::string text = "Modrý: hrá počítač";
  bold.draw(img, text, 26, 22, plainStyle(fitText(bold, text, 14, w - 32), rgb(255, 255, 255)));
  const std::string back = "kláves 6: modrý človek";
  plain.draw(img, back, 26, 42, plainStyle(fitText(plain, back, 12, w - 32), rgb(200, 215, 255)));
  return img;
}

// A 640 x 17 line of key help, shaded from `top` to `bottom`.
Image keyStrip(const Font& plain, const std::string& text, Color top, Color bottom) {
  const int w = 640, h = 17;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = mix(top, bottom, y / float(h));
  plain.draw(img, text, w / 2.0f, 12.5f, plainStyle(fitText(plain, text, 11, w - 12), rgb(235, 225, 200)), Align::Centre);
  return img;
}

Image controlsStrip(const Font& plain) {
  const std::string text =
      "6: modrý človek / počítač  ·  9: nastavenia  ·  v hre P pauza, M zvuk  ·  Gamepad: A, X, Y aréna 1, 2, 3 · LB režim · RB počítač · Back koniec · "
      "v hre kríž alebo páčka, A bomba";
  return keyStrip(plain, text, rgb(20, 18, 34), rgb(8, 8, 16));
}

// Network play: the key line along the top of the intro, the banners over the
// title and the address box (the typed text is drawn by the game).
Image netBanner(const Font& bold, const std::string& text, Color top, Color bottom, Color edge) {
  const int w = 300;
  Image img = framedBox(w, 26, top, bottom, edge);
  bold.draw(img, text, w / 2.0f, 18, plainStyle(fitText(bold, text, 13, w - 12), rgb(255, 255, 255)), Align::Centre);
  return img;
}

Image netKeysStrip(const Font& plain) {
  const std::string text = "7: hostiť hru po sieti  ·  8: pripojiť sa (adresa, Enter)  ·  Esc: zrušiť sieťovú hru";
  return keyStrip(plain, text, rgb(8, 8, 16), rgb(20, 18, 34));
}

Image addressBox(const Font& bold) {
  Image img = framedBox(300, 40, rgb(30, 34, 60), rgb(12, 14, 30), rgb(230, 190, 90));
  fillShape(img, roundedBox(66, 8, 294, 32, 3), rgb(0, 0, 0));
  bold.draw(img, "Adresa:", 8, 25, plainStyle(13, rgb(255, 235, 190)));
  return img;
}

}  // namespace

void addNetScreens(MediaSet& media) {
  const Font bold("DejaVu Sans", true);
  const Font plain("DejaVu Sans", false);
  const Color blueTop = rgb(40, 70, 170), blueBottom = rgb(14, 22, 70), blueEdge = rgb(140, 180, 255);
  const Color redTop = rgb(170, 50, 40), redBottom = rgb(70, 14, 14), redEdge = rgb(255, 160, 140);
  const Color greenTop = rgb(40, 140, 60), greenBottom = rgb(12, 60, 20), greenEdge = rgb(150, 240, 160);
  const struct {
    const char* file;
    const char* text;
    bool bad;
    bool good;
  } banners[] = {
      {"siet_cakam.bmp", "Čakám na hráča…", false, false},
      {"siet_pripajam.bmp", "Pripájam…", false, false},
      {"siet_pripojeny.bmp", "Hráč pripojený: 1–3 spustí hru", false, true},
      {"siet_hostitel.bmp", "Pripojené: arénu vyberá hostiteľ", false, true},
      {"siet_odisiel.bmp", "Druhý hráč odišiel", true, false},
      {"siet_verzia.bmp", "Iná verzia hry: odmietnuté", true, false},
      {"siet_chyba.bmp", "Sieťová hra sa nepodarila", true, false},
  };
  for (const auto& b : banners)
    media.add(std::string("Maps/plocha/") + b.file,
              encodeBmp24(netBanner(bold, b.text, b.bad ? redTop : b.good ? greenTop : blueTop,
                                    b.bad ? redBottom : b.good ? greenBottom : blueBottom,
                                    b.bad ? redEdge : b.good ? greenEdge : blueEdge)));
  media.add("Maps/plocha/siet_klavesy.bmp", encodeBmp24(netKeysStrip(plain)));
  media.add("Maps/plocha/siet_adresa.bmp", encodeBmp24(addressBox(bold)));
}

void addPlayerScreens(MediaSet& media) {
  const Font bold("DejaVu Sans", true);
  const Font plain("DejaVu Sans", false);
  media.add("Maps/plocha/pocitac.bmp", encodeBmp24(computerBanner(bold, plain)));
  media.add("Maps/plocha/ovladanie.bmp", encodeBmp24(controlsStrip(plain)));
}

}  // namespace blixmedia
