#include "Canvas.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sylvaro::assets {
namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// The rounded mean colour of the coloured texels around (x, y), if there are any.
std::optional<std::array<std::uint8_t, 3>> MeanColouredNeighbour(const framework::TBitmap& image,
                                                                 const std::vector<bool>& coloured, int x, int y) {
  const int w = image.Width;
  const int h = image.Height;
  int sum[3] = {0, 0, 0};
  int count = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
        continue;
      }
      const std::size_t n = TexelIndex(nx, ny, w);
      if (!coloured[n]) {
        continue;
      }
      for (std::size_t c = 0; c < 3; ++c) {
        sum[c] += image.Pixels[n * 4 + c];
      }
      ++count;
    }
  }
  if (count == 0) {
    return std::nullopt;
  }
  std::array<std::uint8_t, 3> mean{};
  for (std::size_t c = 0; c < 3; ++c) {
    mean[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
  }
  return mean;
}

// Gives every transparent texel the colour of the nearest painted texels by
// growing the painted region one ring at a time; each new texel averages its
// already coloured neighbours from the previous ring.
void BleedColourIntoTransparency(framework::TBitmap& image, std::vector<bool> coloured) {
  const int w = image.Width;
  const int h = image.Height;
  std::vector<std::uint8_t> next = image.Pixels;
  for (bool grew = true; grew;) {
    grew = false;
    std::vector<bool> nextColoured = coloured;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = TexelIndex(x, y, w);
        if (coloured[i]) {
          continue;
        }
        const auto mean = MeanColouredNeighbour(image, coloured, x, y);
        if (!mean) {
          continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
          next[i * 4 + c] = (*mean)[c];
        }
        nextColoured[i] = true;
        grew = true;
      }
    }
    image.Pixels = next;
    coloured = std::move(nextColoured);
  }
}

}  // namespace

Canvas::Premultiplied Canvas::SumOfSamples(int tx, int ty) const {
  Premultiplied sum;
  for (int sy = 0; sy < kSuper; ++sy) {
    for (int sx = 0; sx < kSuper; ++sx) {
      const Premultiplied& s = premultiplied_[TexelIndex(tx * kSuper + sx, ty * kSuper + sy, kCanvasSize)];
      sum.r += s.r;
      sum.g += s.g;
      sum.b += s.b;
      sum.a += s.a;
    }
  }
  return sum;
}

framework::TBitmap Canvas::Resolve() const {
  framework::TBitmap image{kTextureSize, kTextureSize,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4)};
  std::vector<bool> coloured(static_cast<std::size_t>(kTextureSize) * kTextureSize);
  constexpr float kInvSamples = 1.0f / (kSuper * kSuper);
  for (int ty = 0; ty < kTextureSize; ++ty) {
    for (int tx = 0; tx < kTextureSize; ++tx) {
      const Premultiplied sum = SumOfSamples(tx, ty);
      const std::size_t i = TexelIndex(tx, ty, kTextureSize);
      const std::uint8_t alpha = ToByte(sum.a * kInvSamples);
      image.Pixels[i * 4 + 3] = alpha;
      if (alpha > 0) {
        image.Pixels[i * 4 + 0] = ToByte(sum.r / sum.a);
        image.Pixels[i * 4 + 1] = ToByte(sum.g / sum.a);
        image.Pixels[i * 4 + 2] = ToByte(sum.b / sum.a);
        coloured[i] = true;
      }
    }
  }
  BleedColourIntoTransparency(image, std::move(coloured));
  return image;
}

}  // namespace sylvaro::assets
