#include "TextureArt.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Canvas.h"
#include "Carnation.h"
#include "PaintMaths.h"
#include "SplitMix64.h"
#include "Stroke.h"

namespace sylvaro::assets {
namespace {

constexpr Rgb kFoliageBase{0.20f, 0.35f, 0.29f};  // glaucous blue-green of carnation foliage
constexpr Rgb kFoliageMid{0.36f, 0.56f, 0.44f};
constexpr Rgb kFoliageTip{0.55f, 0.70f, 0.56f};
constexpr Rgb kStem{0.35f, 0.54f, 0.36f};

constexpr Vec2 kRoot{64.0f, 127.5f};

constexpr int kBasalLeaves = 24;

Stroke CarnationLeaf(Vec2 base, float length, float lean, float bend, float halfWidth) {
  return TaperedBlade(GrowCurve(base, length, lean, bend, 1.7f, 20), halfWidth, 0.8f);
}

BladeLook FoliageLook(SplitMix64& rng) {
  BladeLook look{kFoliageBase, kFoliageMid, kFoliageTip};
  look.midAt = rng.Range(0.3f, 0.5f);
  look.brightness = rng.Range(0.9f, 1.08f);
  look.twist = rng.Range(-2.0f, 2.0f);
  look.twistPhase = rng.Range(0.0f, 2.0f * kPi);
  return look;
}

void PaintFoliageLeaf(Canvas& canvas, const Stroke& stroke, const BladeLook& look, float shade) {
  PaintStroke(canvas, stroke, [&](const StrokeHit& hit, Vec2 p) {
    const float occlusion = Lerp(0.65f, 1.0f, Smoothstep(128.0f, 104.0f, p.y));
    return ShadeBlade(look, hit) * (shade * occlusion);
  });
}

// Grassy basal foliage: the back half goes in before the stems, the front half
// after the flowers so the clump wraps around the stem bases.
struct BasalLeaf {
  Stroke stroke;
  BladeLook look;
  bool front;
};

BasalLeaf GrowBasalLeaf(SplitMix64& rng, int i) {
  const float fan = -1.0f + 2.0f * (static_cast<float>(i) + rng.Range(0.2f, 0.8f)) / kBasalLeaves;
  const Vec2 base{kRoot.x + fan * 10.0f + rng.Range(-1.5f, 1.5f), rng.Range(127.0f, 129.0f)};
  const float length = Lerp(50.0f, 30.0f, std::abs(fan)) * rng.Range(0.75f, 1.05f);
  const float lean = fan * 0.9f + rng.Range(-0.12f, 0.12f);
  const float bendAmount = rng.Range(0.7f, 1.6f);
  const float bend = fan * bendAmount + rng.Range(-0.2f, 0.2f);
  return {CarnationLeaf(base, length, lean, bend, rng.Range(1.1f, 1.5f)), FoliageLook(rng), rng.Chance(0.45f)};
}

std::vector<BasalLeaf> GrowBasalClump(SplitMix64& rng) {
  std::vector<BasalLeaf> clump;
  clump.reserve(kBasalLeaves);
  for (int i = 0; i < kBasalLeaves; ++i) {
    clump.push_back(GrowBasalLeaf(rng, i));
  }
  return clump;
}

void PaintBasalHalf(Canvas& canvas, const std::vector<BasalLeaf>& clump, bool front) {
  // The back half stands in the shade of the front half.
  const float shade = front ? 1.0f : 0.8f;
  for (const BasalLeaf& leaf : clump) {
    if (leaf.front == front) {
      PaintFoliageLeaf(canvas, leaf.stroke, leaf.look, shade);
    }
  }
}

struct Head {
  Vec2 centre;
  float size;  // flower radius, or bud length
  float tilt;
  bool bud;
  float opening;
};

// Painted back to front: the buds and smaller, lower flowers sit behind.
constexpr Head kHeads[] = {
    {{46.0f, 6.0f}, 11.0f, -0.22f, true, 0.7f},   {{113.0f, 46.0f}, 10.0f, 0.55f, true, 0.0f},
    {{16.0f, 56.0f}, 10.0f, -0.5f, true, 0.9f},   {{84.0f, 58.0f}, 10.5f, 0.42f, false, 0.0f},
    {{30.0f, 33.0f}, 13.5f, -0.32f, false, 0.0f}, {{98.0f, 29.0f}, 14.0f, 0.26f, false, 0.0f},
    {{64.0f, 17.0f}, 16.5f, -0.04f, false, 0.0f},
};

// The stem leaves its clump heading up and arrives lined up with the flower's
// calyx.
std::vector<Vec2> StemPath(Vec2 base, Vec2 end, float tilt) {
  const float rise = base.y - end.y;
  const Vec2 p1{base.x + (end.x - base.x) * 0.15f, base.y - rise * 0.35f};
  const Vec2 p2 = end + Rotate(Vec2{0.0f, 1.0f}, tilt) * (rise * 0.45f);
  return CubicBezier(base, p1, p2, end, 24);
}

void PaintStem(Canvas& canvas, const std::vector<Vec2>& path) {
  Stroke stem{path, {}};
  for (std::size_t i = 0; i < path.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
    stem.halfWidth.push_back(Lerp(0.85f, 0.6f, t));
  }
  PaintStroke(canvas, stem, [&](const StrokeHit& hit, Vec2) { return ShadeCylinder(kStem, hit); });
}

void PaintLeafPair(Canvas& canvas, SplitMix64& rng, Vec2 node, Vec2 dir) {
  const float heading = std::atan2(dir.x, -dir.y);
  for (float side : {-1.0f, 1.0f}) {
    const float length = rng.Range(12.0f, 19.0f);
    const float halfWidth = rng.Range(1.0f, 1.2f);
    const float bend = side * rng.Range(0.7f, 1.3f);
    const float lean = heading + side * rng.Range(0.45f, 0.8f);
    const Stroke leaf = CarnationLeaf(node, length, lean, bend, halfWidth);
    PaintFoliageLeaf(canvas, leaf, FoliageLook(rng), 1.0f);
  }
}

// Carnations carry their leaves in opposite pairs at swollen nodes.
void PaintLeafNodes(Canvas& canvas, SplitMix64& rng, const std::vector<Vec2>& path) {
  for (float at : {0.38f, 0.62f}) {
    const auto node = static_cast<std::size_t>(at * static_cast<float>(path.size() - 1));
    if (path[node].y > 108.0f) {
      continue;  // hidden in the basal clump anyway
    }
    const Vec2 dir = path[node + 1] - path[node];
    PaintLeafPair(canvas, rng, path[node], dir);
    Stroke knot{{path[node] - dir * 0.6f, path[node] + dir * 0.6f}, {1.2f, 1.2f}};
    PaintStroke(canvas, knot, [&](const StrokeHit& hit, Vec2) { return ShadeCylinder(kStem, hit); });
  }
}

void PaintHead(Canvas& canvas, SplitMix64& rng, const Head& head) {
  if (head.bud) {
    PaintBud(canvas, head.centre, head.size, head.tilt, head.opening);
  } else {
    PaintCarnation(canvas, rng, head.centre, head.size, head.tilt);
  }
}

// The head is painted after its stem so the calyx covers the join.
void PaintFlowerStalk(Canvas& canvas, SplitMix64& rng, const Head& head, int stemIndex) {
  const Vec2 join =
      head.bud ? BudStemJoin(head.centre, head.size, head.tilt) : CarnationStemJoin(head.centre, head.size, head.tilt);
  // Stems fanning from one single point would look pinned together.
  const Vec2 base{kRoot.x + static_cast<float>(stemIndex % 3 - 1) * 1.5f, kRoot.y};
  const std::vector<Vec2> path = StemPath(base, join, head.tilt);
  PaintStem(canvas, path);
  PaintLeafNodes(canvas, rng, path);
  PaintHead(canvas, rng, head);
}

}  // namespace

framework::TBitmap PaintFloweringPlant() {
  SplitMix64 rng(0xCA7A'710E'D1A7'0002ULL);
  Canvas canvas;
  const std::vector<BasalLeaf> clump = GrowBasalClump(rng);
  PaintBasalHalf(canvas, clump, /*front=*/false);
  for (int stemIndex = 0; const Head& head : kHeads) {
    PaintFlowerStalk(canvas, rng, head, stemIndex);
    ++stemIndex;
  }
  PaintBasalHalf(canvas, clump, /*front=*/true);
  return canvas.Resolve();
}

}  // namespace sylvaro::assets
