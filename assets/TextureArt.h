#pragma once

#include <cstdint>
#include <vector>

// Procedural paintings of the meadow's two plant cards. The committed PNGs are
// produced from these by make_textures; the program itself only ships the PNGs.
namespace sylvaro::assets {

constexpr int kTextureSize = 128;

// 8-bit RGBA, straight (non-premultiplied) alpha, rows top to bottom.
// Fully transparent texels still carry the colour of the nearest plant texel so
// that filtering or mip generation done on straight alpha never darkens edges.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Both painters are deterministic: a fixed-seed PRNG and plain float maths,
// so repeated runs give the same bytes.
RgbaImage PaintGrassTuft();
RgbaImage PaintFloweringPlant();

}  // namespace sylvaro::assets
