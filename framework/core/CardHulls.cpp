#include "core/CardHulls.h"

#include <algorithm>
#include <cmath>

#include "core/ConvexPolygon.h"

namespace framework {

namespace {

// How far from the pixel centre, counting both axes, the farthest sample of the standard 2- and
// 4-sample positions lies: the texture is sampled at the centre, coverage is taken at samples.
constexpr float kSampleReach = 0.5f;

bool IsPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// Per level, which texels can be above alpha 0: at level 0 those that are, at each level above
// those with any texel under them that is.
struct TLevel {
  int Width;
  int Height;
  std::vector<bool> Visible;
};

std::size_t TexelIndex(int width, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

std::vector<TLevel> VisibleTexels(const TBitmap& texture) {
  std::vector<TLevel> levels;
  TLevel level{texture.Width, texture.Height, std::vector<bool>(texture.Pixels.size() / 4)};
  for (std::size_t i = 0; i < level.Visible.size(); ++i) level.Visible[i] = texture.Pixels[4 * i + 3] > 0;
  levels.push_back(level);
  while (level.Width > 1 || level.Height > 1) {
    const TLevel& below = levels.back();
    TLevel above{std::max(1, below.Width / 2), std::max(1, below.Height / 2), {}};
    above.Visible.assign(static_cast<std::size_t>(above.Width) * static_cast<std::size_t>(above.Height), false);
    for (int y = 0; y < below.Height; ++y)
      for (int x = 0; x < below.Width; ++x)
        if (below.Visible[TexelIndex(below.Width, x, y)])
          above.Visible[TexelIndex(above.Width, std::min(x / 2, above.Width - 1), std::min(y / 2, above.Height - 1))] =
              true;
    levels.push_back(above);
    level = above;
  }
  return levels;
}

// The outline, in texture coordinates, of what a card sampling levels up to Bucket can show:
// empty when nothing, the whole square when all of it.
TPolygon Outline(const std::vector<TLevel>& levels, int bucket) {
  const auto width = static_cast<float>(levels.front().Width);
  const auto height = static_cast<float>(levels.front().Height);
  const float sampleReach = kSampleReach * std::ldexp(1.0f, bucket);  // in texels of level 0
  TPolygon points;
  for (int l = 0; l <= std::min(bucket, static_cast<int>(levels.size()) - 1); ++l) {
    const TLevel& level = levels[static_cast<std::size_t>(l)];
    const float texelU = 1.0f / static_cast<float>(level.Width);
    const float texelV = 1.0f / static_cast<float>(level.Height);
    const float growU = texelU / 2 + sampleReach / width;
    const float growV = texelV / 2 + sampleReach / height;
    for (int y = 0; y < level.Height; ++y) {
      const auto row = level.Visible.begin() + static_cast<std::ptrdiff_t>(y) * level.Width;
      const auto first = std::find(row, row + level.Width, true);
      if (first == row + level.Width) continue;
      const auto last =
          std::find(std::make_reverse_iterator(row + level.Width), std::make_reverse_iterator(first), true);
      const float left = static_cast<float>(first - row) * texelU - growU;
      const float right = static_cast<float>(last.base() - row) * texelU + growU;
      const float top = static_cast<float>(y) * texelV - growV;
      const float bottom = static_cast<float>(y + 1) * texelV + growV;
      points.insert(points.end(), {{left, top}, {right, top}, {left, bottom}, {right, bottom}});
    }
  }
  TPolygon hull = ConvexHull(points);
  if (hull.empty()) return hull;
  // Where a plant is cut by its image's bottom edge, it stands on the quad's own bottom edge, so
  // that the card covers the same samples there as the whole quad: a side that is not the quad's
  // own, however close, is not rounded the same way.
  if (std::any_of(hull.begin(), hull.end(), [](glm::vec2 p) { return p.y > 1; })) {
    hull.insert(hull.end(), {{0, 1}, {1, 1}});
    hull = ConvexHull(hull);
  }
  hull = ClipToHalfPlane(hull, {-1, 0}, 0);
  hull = ClipToHalfPlane(hull, {1, 0}, 1);
  hull = ClipToHalfPlane(hull, {0, -1}, 0);
  hull = ClipToHalfPlane(hull, {0, 1}, 1);
  DropCorners(hull, TCardHulls::kMaxCorners, {0, 0}, {1, 1});
  return hull;
}

bool IsWholeSquare(const TPolygon& outline) {
  return outline.size() == 4 && std::all_of(outline.begin(), outline.end(), [](glm::vec2 p) {
           return (p.x == 0 || p.x == 1) && (p.y == 0 || p.y == 1);
         });
}

// Weights on the quad's corners of a point of the triangle 0 1 2 (u + v <= 1) or 2 1 3.
glm::vec4 Weights(glm::vec2 p) {
  const float diagonal = p.x + p.y - 1;
  if (diagonal < 0) return {1 - p.x - p.y, p.x, p.y, 0};
  if (diagonal > 0) return {0, 1 - p.y, 1 - p.x, diagonal};
  return {0, p.x, 1 - p.x, 0};
}

// The outline cut along the diagonal u + v = 1 into its parts in each of the quad's triangles,
// each a fan of triangles; points on the diagonal are shared by both parts, so the two meet
// without a crack.
TCardShape Shape(const TPolygon& outline) {
  TCardShape shape;
  auto add = [&](glm::vec2 texCoord, glm::vec4 weights) {
    shape.TexCoords.push_back(texCoord);
    shape.Weights.push_back(weights);
    return static_cast<std::uint32_t>(shape.TexCoords.size() - 1);
  };
  std::vector<std::uint32_t> parts[2];
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i];
    const glm::vec2 b = outline[(i + 1) % outline.size()];
    const float sideA = a.x + a.y - 1;
    const float sideB = b.x + b.y - 1;
    const std::uint32_t index = add(a, Weights(a));
    if (sideA <= 0) parts[0].push_back(index);
    if (sideA >= 0) parts[1].push_back(index);
    if ((sideA < 0 && sideB > 0) || (sideA > 0 && sideB < 0)) {
      const float u = a.x + (b.x - a.x) * (sideA / (sideA - sideB));
      const std::uint32_t crossing = add({u, 1 - u}, {0, u, 1 - u, 0});
      parts[0].push_back(crossing);
      parts[1].push_back(crossing);
    }
  }
  for (const auto& part : parts)
    for (std::size_t k = 1; k + 1 < part.size(); ++k)
      shape.Indices.insert(shape.Indices.end(), {part[0], part[k], part[k + 1]});
  return shape;
}

}  // namespace

TCardHulls::TCardHulls(const TBitmap& Texture) {
  if (!IsPowerOfTwo(Texture.Width) || !IsPowerOfTwo(Texture.Height)) return;
  const std::vector<TLevel> levels = VisibleTexels(Texture);
  for (int bucket = 0; bucket <= kLastBucket; ++bucket) {
    const TPolygon outline = Outline(levels, bucket);
    if (IsWholeSquare(outline)) break;
    fShapes.push_back(Shape(outline));
  }
}

const TCardShape* TCardHulls::ForLevel(float LevelBound) const {
  // Written so that a bound that is not a number draws the whole quad.
  if (!(LevelBound <= static_cast<float>(fShapes.size()) - 1)) return nullptr;
  return &fShapes[static_cast<std::size_t>(std::max(0.0f, std::ceil(LevelBound)))];
}

}  // namespace framework
