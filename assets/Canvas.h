#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "PaintMaths.h"
#include "TextureArt.h"

// The supersampled canvas both painters draw on, resolved to a texture at the end.
namespace sylvaro::assets {

inline constexpr int kSuper = 4;  // 4x4 samples per texel
inline constexpr int kCanvasSize = kTextureSize * kSuper;

struct Fragment {
  Rgb color;
  float coverage = 0.0f;
};

// Coverage of one sample given its signed distance (in texels, positive
// inside) to a shape's edge; the ramp spans one sample, which on top of the
// 4x4 box filter gives edges without stair steps.
// Where texel (x, y) of a row-major image Width texels wide sits.
inline std::size_t TexelIndex(int x, int y, int Width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
}

inline float EdgeCoverage(float insideDistance) { return Clamp01(insideDistance * kSuper + 0.5f); }

class Canvas {
 public:
  Canvas() : premultiplied_(static_cast<std::size_t>(kCanvasSize) * kCanvasSize) {}

  // Composites shade(p) over the canvas for every sample centre p (in texel
  // units) inside the box [lo, hi]. Compositing per sample rather than per
  // texel keeps abutting shapes from leaking background through their seam.
  // Atop only tints what is already painted, for shadows that must not spill
  // a dark halo onto the transparent background.
  enum class Blend { kOver, kAtop };
  template <typename Shader>
  void Paint(Vec2 lo, Vec2 hi, Shader&& shade, Blend blend = Blend::kOver) {
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * kSuper)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y * kSuper)));
    const int x1 = std::min(kCanvasSize - 1, static_cast<int>(std::ceil(hi.x * kSuper)));
    const int y1 = std::min(kCanvasSize - 1, static_cast<int>(std::ceil(hi.y * kSuper)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p{(static_cast<float>(x) + 0.5f) / kSuper, (static_cast<float>(y) + 0.5f) / kSuper};
        const Fragment f = shade(p);
        if (f.coverage <= 0.0f) {
          continue;
        }
        Premultiplied& dst = premultiplied_[TexelIndex(x, y, kCanvasSize)];
        const float a = Clamp01(f.coverage);
        const float keep = 1.0f - a;
        const float added = blend == Blend::kOver ? a : a * dst.a;
        dst.r = f.color.r * added + dst.r * keep;
        dst.g = f.color.g * added + dst.g * keep;
        dst.b = f.color.b * added + dst.b * keep;
        dst.a = added + dst.a * keep;
      }
    }
  }

  framework::TBitmap Resolve() const;

 private:
  struct Premultiplied {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
  };
  // Texel (tx, ty)'s kSuper x kSuper samples, added up.
  Premultiplied SumOfSamples(int tx, int ty) const;

  std::vector<Premultiplied> premultiplied_;
};

}  // namespace sylvaro::assets
