#include "Carnation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Stroke.h"

namespace sylvaro::assets {
namespace {

constexpr Rgb kCalyx{0.42f, 0.62f, 0.42f};
constexpr Rgb kPetalShadow{0.36f, 0.05f, 0.17f};

// One ring of frilly petals around the head's axis. The head is tipped towards
// the viewer, so the ring is an ellipse squashed vertically.
struct PetalWhorl {
  Vec2 centre;
  float radius = 0.0f;
  float squash = 1.0f;
  float tilt = 0.0f;
  float phase = 0.0f;
  int teeth = 4;  // fringe teeth along each petal's rim
  Rgb heart;
  Rgb rim;
  std::vector<float> reach;   // per petal: how far it sticks out
  std::vector<float> shade;   // per petal: how much light it catches
  std::vector<float> fringe;  // per petal: offset of its teeth
};

struct WhorlSample {
  float inside = 0.0f;  // texels, positive inside
  float radial = 0.0f;  // 0 at the head's axis, 1 at the petal rim
  float across = 0.0f;  // 0..1 from one side of the petal to the other
  std::size_t petal = 0;
  Vec2 local;  // position in the unsquashed head plane, radius units
};

// Triangle wave in [0, 1]: 1 at whole numbers, 0 halfway between.
float Zigzag(float x) { return std::abs(2.0f * (x - std::floor(x)) - 1.0f); }

WhorlSample SampleWhorl(const PetalWhorl& whorl, Vec2 p, float grow) {
  const Vec2 d = Rotate(p - whorl.centre, -whorl.tilt);
  const Vec2 q{d.x, d.y / whorl.squash};
  const float rho = std::max(Length(q), 1e-4f);
  const int petals = static_cast<int>(whorl.reach.size());
  const float slot = (std::atan2(q.y, q.x) - whorl.phase) / (2.0f * kPi) * static_cast<float>(petals);
  const float whole = std::floor(slot);
  const float a = slot - whole;
  const auto petal = static_cast<std::size_t>(((static_cast<int>(whole) % petals) + petals) % petals);
  // Rounded lobes with a saw-toothed fringe, the mark of a carnation petal.
  const float lobe = 0.8f + 0.2f * std::sqrt(std::sin(kPi * a));
  const float teethDepth = 0.17f;
  const float teeth = 1.0f - teethDepth * Zigzag(a * static_cast<float>(whorl.teeth) + whorl.fringe[petal]);
  const float rimRadius = whorl.radius * whorl.reach[petal] * lobe * teeth;
  // Convert the radial gap to texels through the squash, for even anti-aliasing.
  const float gradient = std::sqrt(q.x * q.x + q.y * q.y / (whorl.squash * whorl.squash)) / rho;
  WhorlSample sample;
  sample.inside = (rimRadius + grow - rho) / gradient;
  sample.radial = rho / rimRadius;
  sample.across = a;
  sample.petal = petal;
  sample.local = q * (1.0f / whorl.radius);
  return sample;
}

Rgb ShadePetal(const PetalWhorl& whorl, const WhorlSample& s) {
  Rgb c = Mix(whorl.heart, whorl.rim, Smoothstep(0.15f, 1.0f, s.radial));
  // Fine pleats run out from the centre to each fringe tooth.
  c = c * (1.0f + 0.09f * std::cos(2.0f * kPi * (s.across * static_cast<float>(whorl.teeth) + whorl.fringe[s.petal])) *
                      Clamp01(s.radial));
  // A crease where neighbouring petals meet.
  const float side = std::min(s.across, 1.0f - s.across) / 0.09f;
  c = c * (1.0f - 0.32f * std::exp(-side * side) * Smoothstep(0.25f, 0.9f, s.radial));
  // Light from the upper left.
  return c * (whorl.shade[s.petal] * (1.0f + 0.14f * Dot(s.local, Vec2{-0.6f, -0.8f})));
}

void PaintWhorl(Canvas& canvas, const PetalWhorl& whorl) {
  const float extent = whorl.radius * 1.3f + 2.0f;
  const Vec2 lo = whorl.centre - Vec2{extent, extent};
  const Vec2 hi = whorl.centre + Vec2{extent, extent};

  // A soft shadow just outside the rim lifts the ring off the petals beneath.
  canvas.Paint(
      lo, hi,
      [&](Vec2 p) -> Fragment {
        const WhorlSample s = SampleWhorl(whorl, p, 1.2f);
        return {kPetalShadow, 0.4f * Clamp01(s.inside / 1.5f)};
      },
      Canvas::Blend::kAtop);

  canvas.Paint(lo, hi, [&](Vec2 p) -> Fragment {
    const WhorlSample s = SampleWhorl(whorl, p, 0.0f);
    const float coverage = EdgeCoverage(s.inside);
    if (coverage <= 0.0f) {
      return {};
    }
    return {ShadePetal(whorl, s), coverage};
  });
}

// Each whorl of a head is one of these, scaled to the head's radius.
struct WhorlLayer {
  float radius;
  float squash;
  float lift;  // towards the top of the head: inner petals stand higher
  int petals;
  Rgb heart;
  Rgb rim;
};

constexpr WhorlLayer kWhorlLayers[] = {
    {1.00f, 0.60f, -0.04f, 11, {0.88f, 0.32f, 0.55f}, {1.00f, 0.74f, 0.84f}},
    {0.80f, 0.64f, 0.13f, 9, {0.84f, 0.24f, 0.49f}, {0.99f, 0.64f, 0.79f}},
    {0.58f, 0.70f, 0.26f, 8, {0.76f, 0.14f, 0.40f}, {0.97f, 0.54f, 0.73f}},
    {0.34f, 0.78f, 0.36f, 6, {0.58f, 0.06f, 0.28f}, {0.93f, 0.40f, 0.62f}},
};

// Every petal of a whorl sticks out, catches the light and frays a little
// differently.
PetalWhorl ArrangeWhorl(SplitMix64& rng, const WhorlLayer& layer, Vec2 centre, float headRadius, float tilt) {
  PetalWhorl whorl;
  whorl.centre = centre;
  whorl.radius = headRadius * layer.radius;
  whorl.squash = layer.squash;
  whorl.tilt = tilt;
  whorl.phase = rng.Range(0.0f, 2.0f * kPi);
  whorl.teeth = headRadius > 10.0f ? 4 : 3;
  whorl.heart = layer.heart;
  whorl.rim = layer.rim;
  for (int i = 0; i < layer.petals; ++i) {
    whorl.reach.push_back(rng.Range(0.84f, 1.06f));
    whorl.shade.push_back(rng.Range(0.88f, 1.06f));
    whorl.fringe.push_back(rng.Range(0.0f, 1.0f));
  }
  return whorl;
}

void PaintCalyx(Canvas& canvas, Vec2 top, Vec2 bottom, float headRadius) {
  Stroke calyx;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    calyx.spine.push_back(bottom + (top - bottom) * t);
    // Narrow where it meets the stem, swelling into the head.
    calyx.halfWidth.push_back(headRadius * (0.15f + 0.12f * t * t));
  }
  PaintStroke(canvas, calyx, [&](const StrokeHit& hit, Vec2) {
    // Lengthwise ribs along the tube.
    const float rib = 1.0f + 0.08f * std::cos(hit.across * kPi * 2.5f);
    return ShadeCylinder(kCalyx, hit) * rib;
  });
}

// A carnation head sits on a tubular calyx below the petals; `tilt` turns
// the head to follow its stem.
constexpr float kCalyxTop = 0.35f;    // below the head's centre, in head radii
constexpr float kCalyxLength = 0.9f;  // in head radii

}  // namespace

Vec2 CarnationStemJoin(Vec2 centre, float radius, float tilt) {
  return centre + Rotate(Vec2{0.0f, 1.0f}, tilt) * (radius * (kCalyxTop + kCalyxLength));
}

void PaintCarnation(Canvas& canvas, SplitMix64& rng, Vec2 centre, float radius, float tilt) {
  const Vec2 down = Rotate(Vec2{0.0f, 1.0f}, tilt);
  PaintCalyx(canvas, centre + down * (radius * kCalyxTop), CarnationStemJoin(centre, radius, tilt), radius);
  for (const WhorlLayer& layer : kWhorlLayers) {
    PaintWhorl(canvas, ArrangeWhorl(rng, layer, centre - down * (radius * layer.lift), radius, tilt));
  }
}

Vec2 BudStemJoin(Vec2 tip, float length, float tilt) { return tip + Rotate(Vec2{0.0f, 1.0f}, tilt) * length; }

void PaintBud(Canvas& canvas, Vec2 tip, float length, float tilt, float opening) {
  const Vec2 bottom = BudStemJoin(tip, length, tilt);
  Stroke bud;
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0f;
    bud.spine.push_back(bottom + (tip - bottom) * t);
    bud.halfWidth.push_back(length * 0.2f * (0.55f + 0.45f * std::sin(kPi * std::pow(t, 0.8f))) *
                            std::pow(1.0f - t, 0.35f));
  }
  const Rgb petal{0.93f, 0.45f, 0.64f};
  PaintStroke(canvas, bud, [&](const StrokeHit& hit, Vec2) {
    const Rgb c = Mix(kCalyx, petal, opening * Smoothstep(0.62f, 0.85f, hit.t));
    return ShadeCylinder(c, hit);
  });
}

}  // namespace sylvaro::assets
