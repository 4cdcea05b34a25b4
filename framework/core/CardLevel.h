// How far down its mipmaps a card's texture can be sampled this frame.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace framework {

// An upper bound on the level of detail (log2 of texels per pixel, by the longer of the two
// screen axes' texture-space steps, as OpenGL and Direct3D define it) at which a card is
// sampled: its corners as TCardShape numbers them, in world space; PixelSize the viewport's in
// pixels; TextureSize the texture's level 0 in texels. The level is taken where it peaks, at the
// corners, the middles of the edges and the middle of each of the quad's triangles, then raised
// by a margin for what lies between them and for drivers' rounding. Infinite when a corner lies
// behind the eye or the card is seen edge on.
float CardLevelBound(const glm::vec3 (&Corners)[4], const glm::mat4& ViewProjection, glm::vec2 PixelSize,
                     glm::vec2 TextureSize);

}  // namespace framework
