#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "Canvas.h"
#include "PaintMaths.h"

// Tapered strokes: blades, leaves, stems, calyces and buds are all a centre
// line with a half-width at each vertex.
namespace sylvaro::assets {

struct Stroke {
  std::vector<Vec2> spine;
  std::vector<float> halfWidth;
};

// Where a sample lies relative to a stroke.
struct StrokeHit {
  float t = 0.0f;       // 0 at the first vertex, 1 at the last, by arc length
  float across = 0.0f;  // -1 on the left edge (facing along the spine), +1 on the right
  float inside = 0.0f;  // distance to the outline in texels, positive inside
};

// arcLength holds each spine vertex's distance from the first, along the spine.
StrokeHit Locate(const Stroke& stroke, const std::vector<float>& arcLength, Vec2 p);

// shade(hit, p) returns the stroke's colour at a sample that falls inside it.
template <typename Shader>
void PaintStroke(Canvas& canvas, const Stroke& stroke, Shader&& shade) {
  std::vector<float> arcLength(stroke.spine.size(), 0.0f);
  Vec2 lo{1e9f, 1e9f};
  Vec2 hi{-1e9f, -1e9f};
  for (std::size_t i = 0; i < stroke.spine.size(); ++i) {
    if (i > 0) {
      arcLength[i] = arcLength[i - 1] + Length(stroke.spine[i] - stroke.spine[i - 1]);
    }
    const float r = stroke.halfWidth[i] + 1.0f;
    lo = {std::min(lo.x, stroke.spine[i].x - r), std::min(lo.y, stroke.spine[i].y - r)};
    hi = {std::max(hi.x, stroke.spine[i].x + r), std::max(hi.y, stroke.spine[i].y + r)};
  }
  canvas.Paint(lo, hi, [&](Vec2 p) -> Fragment {
    const StrokeHit hit = Locate(stroke, arcLength, p);
    const float coverage = EdgeCoverage(hit.inside);
    if (coverage <= 0.0f) {
      return {};
    }
    return {shade(hit, p), coverage};
  });
}

// A centre line whose heading leans `lean` radians from straight up at the
// base and turns by a further `bend` towards the tip; a `bendPower` above 1
// keeps the lower part straight and lets the top arch over, as grass and
// carnation leaves do under their own weight.
std::vector<Vec2> GrowCurve(Vec2 base, float length, float lean, float bend, float bendPower, int steps);

std::vector<Vec2> CubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int steps);

// Leaf-shaped width profile: a slightly pinched base, a long even body and a
// pointed tip.
Stroke TaperedBlade(std::vector<Vec2> spine, float halfWidth, float tipSharpness);

// Colour ramp and shading shared by grass blades and carnation leaves.
struct BladeLook {
  Rgb base;
  Rgb mid;
  Rgb tip;
  float midAt = 0.4f;
  float brightness = 1.0f;
  float twist = 0.0f;  // how far the lit half of the fold swaps sides along the blade
  float twistPhase = 0.0f;
};

// Blades are folded along the midrib, so one half catches the light and the
// other is in shade; a darker rim keeps overlapping blades of the same green
// apart.
Rgb ShadeBlade(const BladeLook& look, const StrokeHit& hit);

// Cylinders (stems, calyces, buds) are lit from the upper left.
Rgb ShadeCylinder(Rgb c, const StrokeHit& hit);

}  // namespace sylvaro::assets
