// Text set in a real typeface (FreeType, found through fontconfig) onto pictures.
#pragma once

#include <memory>
#include <string>

#include "Image.h"

namespace blixmedia {

struct TextStyle {
  float size = 24;            // pixel height of the em square
  Color top{1, 1, 1, 1};      // fill colour at the top of the letters
  Color bottom{1, 1, 1, 1};   // fill colour at the baseline
  Color outline{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;
  Color shadow{0, 0, 0, 0};   // alpha 0: no shadow
  float shadowDx = 2, shadowDy = 2, shadowSoft = 2;
  Color glow{0, 0, 0, 0};     // alpha 0: no glow
  float glowSpread = 8;
};

enum class Align { Left, Centre, Right };

class Font {
 public:
  // Looks the family up through fontconfig; throws std::runtime_error when the
  // family found is not the one asked for (the output would not be reproducible).
  Font(const std::string& family, bool bold);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float measure(const std::string& utf8, float size) const;
  // Draws one line; y is the baseline. Returns the advance width.
  float draw(Image& img, const std::string& utf8, float x, float y, const TextStyle& style,
             Align align = Align::Left) const;
  const std::string& file() const { return file_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

}  // namespace blixmedia
