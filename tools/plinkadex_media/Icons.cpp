/*
 * Draws the game icon and turns canvases into PNG bytes. game_icon lays the whole picture out on a
 * 16-unit grid scaled to the requested size, painting background, bricks, ball and paddle in that
 * order so later parts cover earlier ones. The canvas overload of encode_png rounds the float
 * channels into packed 8-bit RGBA and hands them to the byte overload. That overload drives
 * libpng's simplified write API.
 */
#include "Icons.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace plinkmedia {

Canvas game_icon(int size) {
  // For size 32, k = 2, so the 16-unit tile spans 32 pixels and every coordinate below doubles.
  const float k = static_cast<float>(size) / 16.0f;  // drawn on a 16-unit grid
  Canvas c(size, size);
  // A deep violet tile, lighter at the top.
  c.fill(rounded_rect(0, 0, 16 * k, 16 * k, 3 * k), vertical(0, rgb(70, 40, 130), 16 * k, rgb(22, 12, 52)));
  // Three rows of bricks, one gap knocked out.
  const Rgba rows[] = {rgb(236, 64, 64), rgb(250, 190, 40), rgb(70, 200, 90)};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Leaving out the middle brick of the bottom row opens the gap that the ball, centred at x =
      // 8, sits under.
      if (row == 2 && col == 1) continue;
      // Bricks are 4 units wide with 0.5-unit gaps: columns span 1.5..5.5, 6..10 and 10.5..14.5,
      // and rows start at 2, 4.5 and 7.
      const float x0 = (1.5f + col * 4.5f) * k, y0 = (2.0f + row * 2.5f) * k;
      const Rgba base = rows[row];
      c.fill(rect(x0, y0, x0 + 4.0f * k, y0 + 2.0f * k), vertical(y0, base, y0 + 2.0f * k, mix(base, rgb(0, 0, 0), 0.35f)));
    }
  }
  // The ball on its way up through the gap, and the paddle below it.
  c.fill(circle(8.0f * k, 10.6f * k, 1.3f * k), radial(7.6f * k, 10.2f * k, 1.3f * k, rgb(255, 255, 255), rgb(170, 200, 255)));
  c.fill(rounded_rect(3.5f * k, 13.0f * k, 12.5f * k, 14.6f * k, 0.8f * k),
         vertical(13.0f * k, rgb(120, 230, 255), 14.6f * k, rgb(30, 110, 200)));
  return c;
}

std::vector<std::uint8_t> encode_png(const Canvas& canvas) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(canvas.width()) * canvas.height() * 4);
  // Values are clamped and rounded to nearest, so 0.5 becomes 128 and anything above 1 becomes
  // 255.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgba& p = canvas.at(x, y);
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * canvas.width() + x) * 4];
      out[0] = byte(p.r);
      out[1] = byte(p.g);
      out[2] = byte(p.b);
      out[3] = byte(p.a);
    }
  }
  return encode_png(canvas.width(), canvas.height(), 4, rgba);
}

// channels other than 4 are written as RGB.
std::vector<std::uint8_t> encode_png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // First pass with a null buffer only reports the needed size; the second writes into a buffer of
  // that size. A row stride of 0 means rows are packed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  // The second call stores the actual byte count in size, and the buffer is trimmed to it.
  bytes.resize(size);
  return bytes;
}

}  // namespace plinkmedia
