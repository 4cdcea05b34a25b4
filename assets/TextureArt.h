#pragma once

#include "core/Bitmap.h"

// Procedural paintings of the meadow's two plant cards. The committed PNGs are
// produced from these by make_textures; the program itself only ships the PNGs.
namespace sylvaro::assets {

constexpr int kTextureSize = 128;

// Both painters are deterministic: a fixed-seed PRNG and plain float maths,
// so repeated runs give the same bytes. Fully transparent texels still carry
// the colour of the nearest plant texel so that filtering or mip generation
// done on straight alpha never darkens edges.
framework::TBitmap PaintGrassTuft();
framework::TBitmap PaintFloweringPlant();

}  // namespace sylvaro::assets
