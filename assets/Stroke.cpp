/*
 * Turns curves into tapered strokes and works out the colour of samples on them. GrowCurve and
 * CubicBezier lay out centre-line points, and TaperedBlade pairs such points with half-widths. For
 * each sample PaintStroke asks Locate for a hit, which its shader can pass on to ShadeBlade or
 * ShadeCylinder.
 */
#include "Stroke.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace sylvaro::assets {

// Needs a non-empty arcLength, with one entry there and in halfWidth for each spine vertex.
StrokeHit Locate(const Stroke& stroke, const std::vector<float>& arcLength, Vec2 p) {
  StrokeHit best{0.0f, 0.0f, -1e9f};
  const float total = arcLength.back();
  for (std::size_t i = 0; i + 1 < stroke.spine.size(); ++i) {
    const Vec2 a = stroke.spine[i];
    const Vec2 d = stroke.spine[i + 1] - a;
    const float len2 = Dot(d, d);
    // Two equal vertices make a zero-length segment; u = 0 then avoids dividing by zero.
    const float u = len2 > 0.0f ? Clamp01(Dot(p - a, d) / len2) : 0.0f;
    const Vec2 offset = p - (a + d * u);
    const float dist = Length(offset);
    const float hw = Lerp(stroke.halfWidth[i], stroke.halfWidth[i + 1], u);
    // Picking the segment the sample is deepest inside (rather than the
    // nearest one) keeps the outline right where the width changes quickly.
    if (hw - dist > best.inside) {
      // With y pointing down, a spine going up has d = (0, -1), so an offset of (1, 0) gives a
      // cross product of +1: the right edge.
      const float side = Cross(d, offset) < 0.0f ? -1.0f : 1.0f;
      best.inside = hw - dist;
      best.t = total > 0.0f ? (arcLength[i] + u * (arcLength[i + 1] - arcLength[i])) / total : 0.0f;
      best.across = hw > 0.0f ? std::clamp(side * dist / hw, -1.0f, 1.0f) : 0.0f;
    }
  }
  return best;
}

std::vector<Vec2> GrowCurve(Vec2 base, float length, float lean, float bend, float bendPower, int steps) {
  std::vector<Vec2> points{base};
  const float ds = length / static_cast<float>(steps);
  Vec2 p = base;
  for (int i = 0; i < steps; ++i) {
    // The heading is taken mid-step: s is 0.125, 0.375, 0.625 and 0.875 for four steps.
    const float s = (static_cast<float>(i) + 0.5f) / static_cast<float>(steps);
    const float heading = lean + bend * std::pow(s, bendPower);
    p = p + Vec2{std::sin(heading), -std::cos(heading)} * ds;
    points.push_back(p);
  }
  return points;
}

std::vector<Vec2> CubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int steps) {
  std::vector<Vec2> points;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float u = 1.0f - t;
    points.push_back(p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t));
  }
  return points;
}

Stroke TaperedBlade(std::vector<Vec2> spine, float halfWidth, float tipSharpness) {
  Stroke stroke{std::move(spine), {}};
  const std::size_t n = stroke.spine.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Needs at least two vertices, as a single one would make t 0/0.
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const float pinch = 0.75f + 0.25f * Smoothstep(0.0f, 0.12f, t);
    stroke.halfWidth.push_back(halfWidth * pinch * std::pow(1.0f - t, tipSharpness));
  }
  return stroke;
}

Rgb ShadeBlade(const BladeLook& look, const StrokeHit& hit) {
  Rgb c = Gradient(look.base, look.mid, look.tip, hit.t, look.midAt);
  // At facing 1 the right edge gets 1.12 and the left 0.76 before the rim darkens them; at -1 they
  // swap.
  const float facing = std::cos(look.twistPhase + look.twist * hit.t);
  const float lit = 0.5f + 0.5f * hit.across * facing;
  float shade = Lerp(0.76f, 1.12f, lit);
  shade *= 1.0f - 0.28f * std::pow(std::abs(hit.across), 6.0f);
  return c * (shade * look.brightness);
}

Rgb ShadeCylinder(Rgb c, const StrokeHit& hit) {
  // The left edge is the lit one, so a spine must run upwards for the light to come from screen
  // left.
  const float lit = 0.5f - 0.5f * hit.across;
  return c * (Lerp(0.72f, 1.14f, lit) * (1.0f - 0.25f * std::pow(std::abs(hit.across), 5.0f)));
}

}  // namespace sylvaro::assets
