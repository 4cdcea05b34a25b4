#include "TextureArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "PaintMaths.h"
#include "SplitMix64.h"
#include "Stroke.h"

namespace sylvaro::assets {
namespace {

constexpr Rgb kGrassBase{0.15f, 0.33f, 0.22f};  // bluish olive deep in the clump
constexpr Rgb kGrassMid{0.34f, 0.60f, 0.19f};
constexpr Rgb kGrassTip{0.68f, 0.82f, 0.32f};
constexpr Rgb kStrawBase{0.38f, 0.44f, 0.22f};
constexpr Rgb kStrawMid{0.66f, 0.67f, 0.36f};
constexpr Rgb kStrawTip{0.85f, 0.82f, 0.54f};

constexpr int kLongBlades = 34;
constexpr int kShortBlades = 12;

struct GrassBlade {
  Stroke stroke;
  BladeLook look;
  float depth = 0.0f;  // 0 at the back of the tuft, 1 at the front
};

// How a blade stands and grows. It is not yet the blade's stroke because the
// draw that decides whether the blade is dry comes before its tip's sharpness.
struct BladePose {
  Vec2 base;
  float length = 0.0f;
  float lean = 0.0f;
  float bend = 0.0f;
  float bendPower = 0.0f;
  float halfWidth = 0.0f;
};

BladePose PoseGrassBlade(SplitMix64& rng, float fan, bool isShort) {
  const float spread = std::abs(fan);
  BladePose pose;
  pose.base = {64.0f + fan * 13.0f + rng.Range(-2.0f, 2.0f), rng.Range(127.0f, 129.5f)};
  pose.length =
      isShort ? rng.Range(22.0f, 48.0f) : Lerp(124.0f, 62.0f, std::pow(spread, 1.2f)) * rng.Range(0.78f, 1.04f);
  // A few blades lean across the tuft; a tidy fan looks combed.
  const bool stray = rng.Chance(0.18f);
  pose.lean = fan * (isShort ? 0.9f : 0.42f) + rng.Range(-0.08f, 0.08f) * (stray ? 3.0f : 1.0f);
  const float bendAmount = rng.Range(0.35f, 1.15f);
  pose.bend = (stray ? -0.5f : 1.0f) * fan * bendAmount + rng.Range(-0.18f, 0.18f);
  pose.bendPower = rng.Range(1.4f, 2.4f);
  pose.halfWidth = rng.Range(1.05f, 1.75f) * (isShort ? 1.1f : 1.0f);
  return pose;
}

BladeLook ColourGrassBlade(SplitMix64& rng, bool dry) {
  BladeLook look;
  const Rgb tint{rng.Range(0.9f, 1.05f), rng.Range(0.95f, 1.06f), rng.Range(0.85f, 1.15f)};
  auto tinted = [&](Rgb c) { return Rgb{c.r * tint.r, c.g * tint.g, c.b * tint.b}; };
  look.base = tinted(dry ? kStrawBase : kGrassBase);
  look.mid = tinted(dry ? kStrawMid : kGrassMid);
  look.tip = tinted(dry ? kStrawTip : kGrassTip);
  // Now and then a green blade has a withered tip.
  if (!dry && rng.Chance(0.2f)) {
    look.tip = Mix(look.tip, kStrawTip, 0.6f);
  }
  look.midAt = rng.Range(0.3f, 0.5f);
  look.brightness = rng.Range(0.88f, 1.1f);
  look.twist = rng.Range(-2.5f, 2.5f);
  look.twistPhase = rng.Range(0.0f, 2.0f * kPi);
  return look;
}

// Blade i of the tuft: the long ones first, then the short ones, each set
// fanned out from side to side.
GrassBlade GrowGrassBlade(SplitMix64& rng, int i) {
  const bool isShort = i >= kLongBlades;
  const int count = isShort ? kShortBlades : kLongBlades;
  // Stratified fan position so the tuft fills out evenly from side to side.
  const float fan =
      -1.0f + 2.0f * (static_cast<float>(i % count) + rng.Range(0.15f, 0.85f)) / static_cast<float>(count);

  GrassBlade blade;
  blade.depth = rng.Unit();
  const BladePose pose = PoseGrassBlade(rng, fan, isShort);
  const bool dry = rng.Chance(0.12f);

  std::vector<Vec2> spine = GrowCurve(pose.base, pose.length, pose.lean, pose.bend, pose.bendPower, 32);
  blade.stroke = TaperedBlade(std::move(spine), pose.halfWidth, rng.Range(0.5f, 0.75f));
  blade.look = ColourGrassBlade(rng, dry);
  return blade;
}

// The row-0 texels carry the tuft's silhouette at the top of the card, so the
// tallest blades are stretched to run off the top edge.
void StretchTallestBladesOffTheTop(std::vector<GrassBlade>& blades) {
  std::vector<std::size_t> byHeight(blades.size());
  for (std::size_t i = 0; i < byHeight.size(); ++i) {
    byHeight[i] = i;
  }
  auto tipY = [&](std::size_t i) {
    float top = 1e9f;
    for (Vec2 p : blades[i].stroke.spine) {
      top = std::min(top, p.y);
    }
    return top;
  };
  std::stable_sort(byHeight.begin(), byHeight.end(), [&](std::size_t a, std::size_t b) { return tipY(a) < tipY(b); });
  const float targets[] = {-6.0f, 2.0f};
  for (std::size_t k = 0; k < std::size(targets); ++k) {
    Stroke& stroke = blades[byHeight[k]].stroke;
    const Vec2 base = stroke.spine.front();
    const float scale = (base.y - targets[k]) / (base.y - tipY(byHeight[k]));
    for (Vec2& p : stroke.spine) {
      p = base + (p - base) * scale;
    }
  }
}

void PaintGrassBlade(Canvas& canvas, const GrassBlade& blade) {
  // Blades at the back and low down in the clump get less sky.
  const float depthShade = Lerp(0.74f, 1.05f, blade.depth);
  PaintStroke(canvas, blade.stroke, [&](const StrokeHit& hit, Vec2 p) {
    const float occlusion = Lerp(0.55f, 1.0f, Smoothstep(128.0f, 92.0f, p.y));
    return ShadeBlade(blade.look, hit) * (depthShade * occlusion);
  });
}

}  // namespace

framework::TBitmap PaintGrassTuft() {
  SplitMix64 rng(0x6A55'7F0A'D1E5'0001ULL);
  std::vector<GrassBlade> blades;
  blades.reserve(kLongBlades + kShortBlades);
  for (int i = 0; i < kLongBlades + kShortBlades; ++i) {
    blades.push_back(GrowGrassBlade(rng, i));
  }
  StretchTallestBladesOffTheTop(blades);

  std::stable_sort(blades.begin(), blades.end(),
                   [](const GrassBlade& a, const GrassBlade& b) { return a.depth < b.depth; });
  Canvas canvas;
  for (const GrassBlade& blade : blades) {
    PaintGrassBlade(canvas, blade);
  }
  return canvas.Resolve();
}

}  // namespace sylvaro::assets
