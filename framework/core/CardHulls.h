// The shapes a card is drawn as: for each bucket of mip levels the card may sample, the convex
// hull of what its texture can show there, so that the rasteriser spends nothing on the clear
// corners of the square. A card is a mesh that says it is one (TMeshData::DrawnAsCard): a
// textured quad, corners 0 … 3 at texture coordinates (0,0), (1,0), (0,1), (1,1), drawn as the
// triangles 0 1 2 and 2 1 3.
//
// A shape holds every point where the drawn picture could differ from the whole quad's:
// - the texels of alpha above 0 at every level the card samples, taking a texel of a smaller
//   level as visible where any texel under it is (the box filter that makes mipmaps of
//   power-of-two textures averages 2 × 2 texels);
// - grown by half a texel of that level, how far bilinear filtering reaches;
// - grown by how far a multisample lies from the pixel centre the texture is sampled at, half a
//   pixel counting both axes for the standard 2- and 4-sample positions;
// - where the region crosses the square's bottom side, the side a plant stands on, that side is
//   kept whole, so that the card keeps the quad's own edge there, sample for sample.
// It is split along the quad's diagonal, each part mapped through the quad's own triangle, so
// the texture lies on the card exactly as on the quad.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/Bitmap.h"

namespace framework {

struct TCardShape {
  std::vector<glm::vec2> TexCoords;
  // Per point, its weights on the quad's four corners: the point where the quad's own triangle
  // puts those texture coordinates.
  std::vector<glm::vec4> Weights;
  std::vector<std::uint32_t> Indices;  // triangles
};

class TCardHulls {
 public:
  // Shapes up to this bucket; above it the hull is all but the whole square.
  static constexpr int kLastBucket = 3;
  // Every corner more spares some fragments but costs the rasteriser triangles to set up and
  // bin; on llvmpipe four is the cheapest frame (three and five cost the same, eight more than
  // whole quads).
  static constexpr std::size_t kMaxCorners = 4;

  // Textures whose sides are not powers of two get no shapes: their mipmaps may be filtered
  // wider than 2 × 2.
  explicit TCardHulls(const TBitmap& Texture);

  // The shape for a card that samples no level above LevelBound (a level of detail, log2 of
  // texels per pixel, 0 at one texel per pixel); null where it is drawn as the whole quad.
  const TCardShape* ForLevel(float LevelBound) const;
  // False when every card of this texture is drawn as the whole quad.
  bool Shaped() const { return !fShapes.empty(); }

 private:
  std::vector<TCardShape> fShapes;  // by bucket: bucket b serves levels of detail up to b
};

}  // namespace framework
