/*
 * Converts between straight and premultiplied colour, for single colours and for whole RGBA pixel
 * arrays.
 */
#include "core/Premultiplied.h"

#include <algorithm>

#include <glm/vec3.hpp>

namespace framework {

glm::vec4 Premultiplied(TAlphaColor Color) {
  float a = static_cast<float>((Color >> 24) & 0xFF) / 255.0f;
  glm::vec3 rgb{static_cast<float>((Color >> 16) & 0xFF), static_cast<float>((Color >> 8) & 0xFF),
                static_cast<float>(Color & 0xFF)};
  return {rgb / 255.0f * a, a};
}

std::vector<std::uint8_t> PremultipliedPixels(const TBitmap& Bitmap) {
  std::vector<std::uint8_t> pixels = Bitmap.Pixels;
  // Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 128 gives 100.
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * pixels[i + 3] + 127) / 255);
  return pixels;
}

void Straighten(std::vector<std::uint8_t>& Pixels) {
  for (std::size_t i = 0; i < Pixels.size(); i += 4) {
    const unsigned alpha = Pixels[i + 3];
    // Alpha 0 would divide by zero, and alpha 255 changes nothing.
    if (alpha == 0 || alpha == 255) continue;
    // Rounding can lose a step: 100 at alpha 128 returns as 199. The cap stops a colour above its
    // alpha from overflowing the byte.
    for (std::size_t c = i; c < i + 3; ++c)
      Pixels[c] = static_cast<std::uint8_t>(std::min(255U, (Pixels[c] * 255U + alpha / 2) / alpha));
  }
}

}  // namespace framework
