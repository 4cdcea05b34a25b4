// Frames are drawn in premultiplied colour, so that filtering and blending never pull in the
// colour of clear texels; what goes into a frame and comes out of a renderer is straight colour.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Bitmap.h"
#include "core/Types.h"

namespace framework {

glm::vec4 Premultiplied(TAlphaColor Color);
// Bitmap's RGBA pixels, premultiplied.
std::vector<std::uint8_t> PremultipliedPixels(const TBitmap& Bitmap);
// Undoes the premultiplication of RGBA pixels read back: left as it is, a see-through pixel
// would be stored too dark.
void Straighten(std::vector<std::uint8_t>& Pixels);

}  // namespace framework
