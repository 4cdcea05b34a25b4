#include "framework/core/VisibleHull.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace framework {

namespace {

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain; counter-clockwise in a y-up sense, which is clockwise on screen.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
  std::ranges::sort(points, [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<glm::vec2> hull(2 * points.size());
  std::size_t k = 0;
  for (glm::vec2 p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// Removes corners by extending the two edges beside an edge until they meet, which only ever
// grows the polygon; each time the edge whose removal adds the least area goes.
void Simplify(std::vector<glm::vec2>& hull, std::size_t maxVertices) {
  while (hull.size() > maxVertices) {
    const std::size_t n = hull.size();
    float bestArea = std::numeric_limits<float>::infinity();
    std::size_t bestEdge = n;
    glm::vec2 bestPoint{};
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec2 a = hull[(i + n - 1) % n], b = hull[i], c = hull[(i + 1) % n], d = hull[(i + 2) % n];
      const glm::vec2 ab = b - a, dc = c - d;
      const float denominator = ab.x * dc.y - ab.y * dc.x;
      if (std::abs(denominator) < 1e-9f) continue;
      const float t = ((d.x - a.x) * dc.y - (d.y - a.y) * dc.x) / denominator;
      if (t < 1) continue;  // the edges meet behind b: extending them would not enclose b and c
      const glm::vec2 p = a + ab * t;
      const float area = std::abs(Cross(b, p, c)) / 2;
      if (area < bestArea) {
        bestArea = area;
        bestEdge = i;
        bestPoint = p;
      }
    }
    if (bestEdge == n) return;
    hull[bestEdge] = bestPoint;
    hull.erase(hull.begin() + static_cast<std::ptrdiff_t>((bestEdge + 1) % n));
  }
}

// Sutherland–Hodgman against one side of the square: keeps the points where Inside holds.
template <class Inside, class Cut>
std::vector<glm::vec2> ClipSide(const std::vector<glm::vec2>& polygon, Inside inside, Cut cut) {
  std::vector<glm::vec2> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cut(a, b));
  }
  return out;
}

std::vector<glm::vec2> ClipToUnitSquare(std::vector<glm::vec2> polygon) {
  auto atX = [](float x) {
    return [x](glm::vec2 a, glm::vec2 b) { return glm::vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
  };
  auto atY = [](float y) {
    return [y](glm::vec2 a, glm::vec2 b) { return glm::vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
  };
  polygon = ClipSide(
      polygon, [](glm::vec2 p) { return p.x >= 0; }, atX(0));
  polygon = ClipSide(
      polygon, [](glm::vec2 p) { return p.x <= 1; }, atX(1));
  polygon = ClipSide(
      polygon, [](glm::vec2 p) { return p.y >= 0; }, atY(0));
  return ClipSide(
      polygon, [](glm::vec2 p) { return p.y <= 1; }, atY(1));
}

}  // namespace

// A sample at mip level k blends texels within one texel of it, and a texel of level k is
// visible when any of the 2^k × 2^k texels below it is: so nothing visible lies farther than
// 1.5 · 2^k texels from a visible texel. One more texel of level k covers the samples of a
// multisampled pixel, whose colour is taken at its centre.
std::vector<glm::vec2> VisibleHull(const TBitmap& Texture, int MaxVertices) {
  const float pad = 2.5f * static_cast<float>(1 << kCoarsestMipLevel);
  std::vector<glm::vec2> corners;
  for (int y = 0; y < Texture.Height; ++y) {
    int left = Texture.Width;
    int right = -1;
    for (int x = 0; x < Texture.Width; ++x)
      if (Texture.Pixels[(static_cast<std::size_t>(y) * Texture.Width + x) * 4 + 3] != 0) {
        left = std::min(left, x);
        right = x;
      }
    if (right < 0) continue;
    const float top = static_cast<float>(y) - pad, bottom = static_cast<float>(y + 1) + pad;
    const float l = static_cast<float>(left) - pad, r = static_cast<float>(right + 1) + pad;
    corners.insert(corners.end(), {{l, top}, {l, bottom}, {r, top}, {r, bottom}});
  }
  if (corners.empty()) return {};
  std::vector<glm::vec2> hull = ConvexHull(std::move(corners));
  Simplify(hull, static_cast<std::size_t>(MaxVertices));
  for (glm::vec2& p : hull) p /= glm::vec2(static_cast<float>(Texture.Width), static_cast<float>(Texture.Height));
  return ClipToUnitSquare(std::move(hull));
}

}  // namespace framework
