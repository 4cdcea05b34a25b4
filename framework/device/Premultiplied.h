// Frames are drawn in premultiplied colour, so that filtering and blending never pull in the
// colour of clear texels; what goes in and comes out of a renderer is straight colour.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Bitmap.h"
#include "core/Form.h"

namespace framework {

glm::vec4 Premultiplied(TAlphaColor Color);
// Bitmap's RGBA pixels, premultiplied.
std::vector<std::uint8_t> PremultipliedPixels(const TBitmap& Bitmap);
// Undoes the premultiplication of RGBA pixels read back: left as it is, a see-through pixel
// would be stored too dark.
void Straighten(std::vector<std::uint8_t>& Pixels);
// Gradient's premultiplied colour at offset T (0 … 1): the first point's colour before it, the
// last's after it, and between two points a blend of theirs.
glm::vec4 GradientColour(const TGradient& Gradient, float T);

}  // namespace framework
