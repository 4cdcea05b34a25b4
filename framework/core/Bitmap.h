// An 8-bit RGBA image in memory, rows top to bottom, straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace framework {

struct TBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes

  // Throws std::runtime_error naming what is wrong when the bytes are not a PNG image.
  static TBitmap FromPng(std::span<const std::uint8_t> Png);
  // The image as a PNG file's bytes; throws std::runtime_error when it cannot be encoded.
  std::vector<std::uint8_t> ToPng() const;
};

}  // namespace framework
