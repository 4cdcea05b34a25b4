// The part of a texture that can show: a convex polygon outside which every filtered sample of
// the texture is fully transparent. Drawing a card as this polygon instead of its whole square
// leaves the picture as it was and spares the rasteriser the clear texels around the plant.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "framework/core/Bitmap.h"

namespace framework {

// How textures are sampled, which bounds how far a visible texel can spread: trilinear
// filtering over mipmaps down to this level, no further.
constexpr int kCoarsestMipLevel = 2;

// Counter-clockwise in texture coordinates (u right, v down), within the unit square, at most
// MaxVertices corners (plus up to four where it meets the square's sides). Empty when no texel
// is visible at all.
std::vector<glm::vec2> VisibleHull(const TBitmap& Texture, int MaxVertices = 8);

}  // namespace framework
