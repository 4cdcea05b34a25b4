#include "core/CardLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/vec4.hpp>

namespace framework {

namespace {

constexpr float kMargin = 0.125f;
// Nearer than this in clip w, a corner is taken to be at or behind the eye.
constexpr float kLeastW = 1e-3f;
constexpr float kInfinite = std::numeric_limits<float>::infinity();

// One of the quad's triangles as an affine map from texture coordinates to the world,
// Origin + u * AlongU + v * AlongV, and the points of it where the level is taken.
struct TTriangle {
  glm::vec3 Origin;
  glm::vec3 AlongU;
  glm::vec3 AlongV;
  glm::vec2 Samples[7];
};

}  // namespace

float CardLevelBound(const glm::vec3 (&Corners)[4], const glm::mat4& ViewProjection, glm::vec2 PixelSize,
                     glm::vec2 TextureSize) {
  const TTriangle triangles[2] = {
      {Corners[0],
       Corners[1] - Corners[0],
       Corners[2] - Corners[0],
       {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}, {1 / 3.0f, 1 / 3.0f}}},
      {Corners[1] + Corners[2] - Corners[3],
       Corners[3] - Corners[2],
       Corners[3] - Corners[1],
       {{1, 1}, {1, 0}, {0, 1}, {1, 0.5f}, {0.5f, 1}, {0.5f, 0.5f}, {2 / 3.0f, 2 / 3.0f}}},
  };
  const glm::vec2 halfPixels = PixelSize / 2.0f;
  float largest = 0;  // the square of the most texels per pixel
  for (const TTriangle& triangle : triangles) {
    const glm::vec4 origin = ViewProjection * glm::vec4(triangle.Origin, 1);
    const glm::vec4 alongU = ViewProjection * glm::vec4(triangle.AlongU, 0);
    const glm::vec4 alongV = ViewProjection * glm::vec4(triangle.AlongV, 0);
    for (glm::vec2 sample : triangle.Samples) {
      const glm::vec4 clip = origin + alongU * sample.x + alongV * sample.y;
      if (!(clip.w > kLeastW)) return kInfinite;
      // Pixels per unit of u and of v, from the quotient rule on x / w and y / w.
      const float wSquared = clip.w * clip.w;
      const float xu = halfPixels.x * (alongU.x * clip.w - clip.x * alongU.w) / wSquared;
      const float xv = halfPixels.x * (alongV.x * clip.w - clip.x * alongV.w) / wSquared;
      const float yu = halfPixels.y * (alongU.y * clip.w - clip.y * alongU.w) / wSquared;
      const float yv = halfPixels.y * (alongV.y * clip.w - clip.y * alongV.w) / wSquared;
      const float determinant = xu * yv - xv * yu;
      if (!(std::abs(determinant) > 0)) return kInfinite;
      // Its inverse: texels per pixel along the screen's x and y.
      const glm::vec2 alongX{TextureSize.x * yv / determinant, -TextureSize.y * yu / determinant};
      const glm::vec2 alongY{-TextureSize.x * xv / determinant, TextureSize.y * xu / determinant};
      largest =
          std::max({largest, alongX.x * alongX.x + alongX.y * alongX.y, alongY.x * alongY.x + alongY.y * alongY.y});
    }
  }
  if (!std::isfinite(largest)) return kInfinite;
  return std::log2(largest) / 2 + kMargin;
}

}  // namespace framework
