/*
 * Builds convex polygons and reshapes them: a hull from loose points, a cut along a line, and a
 * reduction in corners that grows the outline. Cross is positive when a, b, c turn left with y
 * pointing up; it decides the hull's turns and weighs the area each dropped edge would add.
 * DropCorners relies on the left-turning order that ConvexHull produces.
 */
#include "core/ConvexPolygon.h"

#include <algorithm>
#include <limits>

namespace framework {

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Andrew's monotone chain.
TPolygon ConvexHull(TPolygon Points) {
  std::sort(Points.begin(), Points.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  Points.erase(std::unique(Points.begin(), Points.end()), Points.end());
  if (Points.size() < 3) return Points;
  TPolygon hull(2 * Points.size());
  std::size_t count = 0;
  for (const glm::vec2 point : Points) {
    while (count >= 2 && Cross(hull[count - 2], hull[count - 1], point) <= 0) --count;
    hull[count++] = point;
  }
  // The upper chain starts from the second-last point, and lower stops it from popping the end of
  // the lower chain.
  for (std::size_t i = Points.size() - 1, lower = count + 1; i-- > 0;) {
    while (count >= lower && Cross(hull[count - 2], hull[count - 1], Points[i]) <= 0) --count;
    hull[count++] = Points[i];
  }
  // The walk back ends on the first point again, so that repeat is cut off.
  hull.resize(count - 1);
  return hull;
}

TPolygon ClipToHalfPlane(const TPolygon& Polygon, glm::vec2 Normal, float Offset) {
  TPolygon clipped;
  for (std::size_t i = 0; i < Polygon.size(); ++i) {
    const glm::vec2 a = Polygon[i];
    const glm::vec2 b = Polygon[(i + 1) % Polygon.size()];
    const float da = Normal.x * a.x + Normal.y * a.y - Offset;
    const float db = Normal.x * b.x + Normal.y * b.y - Offset;
    if (da <= 0) clipped.push_back(a);
    // Strict signs leave a corner lying on the line to the test above, so it is not added twice.
    // With da = -1 and db = 3 the cut lies a quarter of the way to b.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) clipped.push_back(a + (b - a) * (da / (da - db)));
  }
  return clipped;
}

void DropCorners(TPolygon& Polygon, std::size_t MaxCorners, glm::vec2 Low, glm::vec2 High) {
  while (Polygon.size() > MaxCorners && Polygon.size() > 3) {
    const std::size_t n = Polygon.size();
    float leastArea = std::numeric_limits<float>::infinity();
    std::size_t dropped = n;
    glm::vec2 meeting{};
    // Edge b→c goes; the lines a→b and d→c, extended past it, meet at x.
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec2 a = Polygon[(i + n - 1) % n];
      const glm::vec2 b = Polygon[i];
      const glm::vec2 c = Polygon[(i + 1) % n];
      const glm::vec2 d = Polygon[(i + 2) % n];
      const glm::vec2 ab = b - a;
      const glm::vec2 dc = c - d;
      const float denominator = ab.x * dc.y - ab.y * dc.x;
      if (denominator == 0) continue;
      // With a (0,0), b (2,0), c (3,1), d (3,3), t and s are both 1.5 and x is (3,0).
      const float t = ((d.x - a.x) * dc.y - (d.y - a.y) * dc.x) / denominator;
      const float s = ((d.x - a.x) * ab.y - (d.y - a.y) * ab.x) / denominator;
      // Meeting on the polygon's side of the edge, they do not enclose it; a corner all but in
      // line with its neighbours goes as if it were.
      constexpr float kInLine = 1e-5f;
      if (t < 1 - kInLine || s < 1 - kInLine) continue;
      const glm::vec2 x = a + ab * std::max(t, 1.0f);
      if (x.x < Low.x || x.y < Low.y || x.x > High.x || x.y > High.y) continue;
      const float area = Cross(b, x, c);
      if (area < leastArea) {
        leastArea = area;
        dropped = i;
        meeting = x;
      }
    }
    // No edge can go without leaving the box, so more than MaxCorners may remain.
    if (dropped == n) return;
    Polygon[dropped] = meeting;
    // When the last edge goes, c is corner 0, hence the modulo.
    Polygon.erase(Polygon.begin() + static_cast<std::ptrdiff_t>((dropped + 1) % n));
  }
}

}  // namespace framework
