#include "assets/TextureArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "assets/Canvas.h"
#include "assets/PaintMaths.h"
#include "assets/SplitMix64.h"
#include "assets/Stroke.h"

namespace sylvaro::assets {
namespace {

// ---------------------------------------------------------------------------
// Grass tuft

constexpr Rgb kGrassBase{0.15f, 0.33f, 0.22f};  // bluish olive deep in the clump
constexpr Rgb kGrassMid{0.34f, 0.60f, 0.19f};
constexpr Rgb kGrassTip{0.68f, 0.82f, 0.32f};
constexpr Rgb kStrawBase{0.38f, 0.44f, 0.22f};
constexpr Rgb kStrawMid{0.66f, 0.67f, 0.36f};
constexpr Rgb kStrawTip{0.85f, 0.82f, 0.54f};

struct GrassBlade {
  Stroke stroke;
  BladeLook look;
  float depth = 0.0f;  // 0 at the back of the tuft, 1 at the front
};

}  // namespace

RgbaImage PaintGrassTuft() {
  SplitMix64 rng(0x6A55'7F0A'D1E5'0001ULL);
  std::vector<GrassBlade> blades;

  constexpr int kLongBlades = 34;
  constexpr int kShortBlades = 12;
  for (int i = 0; i < kLongBlades + kShortBlades; ++i) {
    const bool isShort = i >= kLongBlades;
    const int count = isShort ? kShortBlades : kLongBlades;
    // Stratified fan position so the tuft fills out evenly from side to side.
    const float fan = -1.0f + 2.0f * (static_cast<float>(i % count) + rng.Range(0.15f, 0.85f)) / count;
    const float spread = std::abs(fan);

    GrassBlade blade;
    blade.depth = rng.Unit();
    const Vec2 base{64.0f + fan * 13.0f + rng.Range(-2.0f, 2.0f), rng.Range(127.0f, 129.5f)};
    const float length =
        isShort ? rng.Range(22.0f, 48.0f) : Lerp(124.0f, 62.0f, std::pow(spread, 1.2f)) * rng.Range(0.78f, 1.04f);
    // A few blades lean across the tuft; a tidy fan looks combed.
    const bool stray = rng.Chance(0.18f);
    const float lean = fan * (isShort ? 0.9f : 0.42f) + rng.Range(-0.08f, 0.08f) * (stray ? 3.0f : 1.0f);
    const float bendAmount = rng.Range(0.35f, 1.15f);
    const float bend = (stray ? -0.5f : 1.0f) * fan * bendAmount + rng.Range(-0.18f, 0.18f);
    const float bendPower = rng.Range(1.4f, 2.4f);
    const float halfWidth = rng.Range(1.05f, 1.75f) * (isShort ? 1.1f : 1.0f);
    const bool dry = rng.Chance(0.12f);

    std::vector<Vec2> spine = GrowCurve(base, length, lean, bend, bendPower, 32);
    blade.stroke = TaperedBlade(std::move(spine), halfWidth, rng.Range(0.5f, 0.75f));

    BladeLook& look = blade.look;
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
    blades.push_back(std::move(blade));
  }

  // The row-0 texels carry the tuft's silhouette at the top of the card, so the
  // tallest blades are stretched to run off the top edge.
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

  std::stable_sort(blades.begin(), blades.end(),
                   [](const GrassBlade& a, const GrassBlade& b) { return a.depth < b.depth; });

  Canvas canvas;
  for (const GrassBlade& blade : blades) {
    // Blades at the back and low down in the clump get less sky.
    const float depthShade = Lerp(0.74f, 1.05f, blade.depth);
    PaintStroke(canvas, blade.stroke, [&](const StrokeHit& hit, Vec2 p) {
      const float occlusion = Lerp(0.55f, 1.0f, Smoothstep(128.0f, 92.0f, p.y));
      return ShadeBlade(blade.look, hit) * (depthShade * occlusion);
    });
  }
  return canvas.Resolve();
}

namespace {

// ---------------------------------------------------------------------------
// Carnation

constexpr Rgb kFoliageBase{0.20f, 0.35f, 0.29f};  // glaucous blue-green of carnation foliage
constexpr Rgb kFoliageMid{0.36f, 0.56f, 0.44f};
constexpr Rgb kFoliageTip{0.55f, 0.70f, 0.56f};
constexpr Rgb kStem{0.35f, 0.54f, 0.36f};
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
  int petal = 0;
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
  const int petal = ((static_cast<int>(whole) % petals) + petals) % petals;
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
    Rgb c = Mix(whorl.heart, whorl.rim, Smoothstep(0.15f, 1.0f, s.radial));
    // Fine pleats run out from the centre to each fringe tooth.
    c = c *
        (1.0f + 0.09f * std::cos(2.0f * kPi * (s.across * static_cast<float>(whorl.teeth) + whorl.fringe[s.petal])) *
                    Clamp01(s.radial));
    // A crease where neighbouring petals meet.
    const float side = std::min(s.across, 1.0f - s.across) / 0.09f;
    c = c * (1.0f - 0.32f * std::exp(-side * side) * Smoothstep(0.25f, 0.9f, s.radial));
    // Light from the upper left.
    c = c * (whorl.shade[s.petal] * (1.0f + 0.14f * Dot(s.local, Vec2{-0.6f, -0.8f})));
    return {c, coverage};
  });
}

// A carnation head sits on a tubular calyx below the petals; `tilt` turns
// the head to follow its stem.
constexpr float kCalyxTop = 0.35f;    // below the head's centre, in head radii
constexpr float kCalyxLength = 0.9f;  // in head radii

Vec2 CarnationStemJoin(Vec2 centre, float radius, float tilt) {
  return centre + Rotate(Vec2{0.0f, 1.0f}, tilt) * (radius * (kCalyxTop + kCalyxLength));
}

// Stacked whorls rise from the outer ring to the crumpled centre.
void PaintCarnation(Canvas& canvas, SplitMix64& rng, Vec2 centre, float radius, float tilt) {
  const Vec2 down = Rotate(Vec2{0.0f, 1.0f}, tilt);
  const Vec2 calyxTop = centre + down * (radius * kCalyxTop);
  const Vec2 calyxBottom = CarnationStemJoin(centre, radius, tilt);

  Stroke calyx;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    calyx.spine.push_back(calyxBottom + (calyxTop - calyxBottom) * t);
    // Narrow where it meets the stem, swelling into the head.
    calyx.halfWidth.push_back(radius * (0.15f + 0.12f * t * t));
  }
  PaintStroke(canvas, calyx, [&](const StrokeHit& hit, Vec2) {
    // Lengthwise ribs along the tube.
    const float rib = 1.0f + 0.08f * std::cos(hit.across * kPi * 2.5f);
    return ShadeCylinder(kCalyx, hit) * rib;
  });

  struct Layer {
    float radius;
    float squash;
    float lift;  // towards the top of the head: inner petals stand higher
    int petals;
    Rgb heart;
    Rgb rim;
  };
  const Layer layers[] = {
      {1.00f, 0.60f, -0.04f, 11, {0.88f, 0.32f, 0.55f}, {1.00f, 0.74f, 0.84f}},
      {0.80f, 0.64f, 0.13f, 9, {0.84f, 0.24f, 0.49f}, {0.99f, 0.64f, 0.79f}},
      {0.58f, 0.70f, 0.26f, 8, {0.76f, 0.14f, 0.40f}, {0.97f, 0.54f, 0.73f}},
      {0.34f, 0.78f, 0.36f, 6, {0.58f, 0.06f, 0.28f}, {0.93f, 0.40f, 0.62f}},
  };
  for (const Layer& layer : layers) {
    PetalWhorl whorl;
    whorl.centre = centre - down * (radius * layer.lift);
    whorl.radius = radius * layer.radius;
    whorl.squash = layer.squash;
    whorl.tilt = tilt;
    whorl.phase = rng.Range(0.0f, 2.0f * kPi);
    whorl.teeth = radius > 10.0f ? 4 : 3;
    whorl.heart = layer.heart;
    whorl.rim = layer.rim;
    for (int i = 0; i < layer.petals; ++i) {
      whorl.reach.push_back(rng.Range(0.84f, 1.06f));
      whorl.shade.push_back(rng.Range(0.88f, 1.06f));
      whorl.fringe.push_back(rng.Range(0.0f, 1.0f));
    }
    PaintWhorl(canvas, whorl);
  }
}

Vec2 BudStemJoin(Vec2 tip, float length, float tilt) { return tip + Rotate(Vec2{0.0f, 1.0f}, tilt) * length; }

// A closed bud: a swollen calyx coming to a point, the petals showing as a
// pink tip once it starts to open.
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

// The stem leaves its clump heading up and arrives lined up with the flower's
// calyx.
std::vector<Vec2> StemPath(Vec2 base, Vec2 end, float tilt) {
  const float rise = base.y - end.y;
  const Vec2 p1{base.x + (end.x - base.x) * 0.15f, base.y - rise * 0.35f};
  const Vec2 p2 = end + Rotate(Vec2{0.0f, 1.0f}, tilt) * (rise * 0.45f);
  return CubicBezier(base, p1, p2, end, 24);
}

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

}  // namespace

RgbaImage PaintFloweringPlant() {
  SplitMix64 rng(0xCA7A'710E'D1A7'0002ULL);
  Canvas canvas;
  const Vec2 root{64.0f, 127.5f};

  // Grassy basal foliage: the back half before the stems, the front half after
  // the flowers so the clump wraps around the stem bases.
  struct Leaf {
    Stroke stroke;
    BladeLook look;
    bool front;
  };
  std::vector<Leaf> basal;
  constexpr int kBasalLeaves = 24;
  for (int i = 0; i < kBasalLeaves; ++i) {
    const float fan = -1.0f + 2.0f * (static_cast<float>(i) + rng.Range(0.2f, 0.8f)) / kBasalLeaves;
    const Vec2 base{root.x + fan * 10.0f + rng.Range(-1.5f, 1.5f), rng.Range(127.0f, 129.0f)};
    const float length = Lerp(50.0f, 30.0f, std::abs(fan)) * rng.Range(0.75f, 1.05f);
    const float lean = fan * 0.9f + rng.Range(-0.12f, 0.12f);
    const float bendAmount = rng.Range(0.7f, 1.6f);
    const float bend = fan * bendAmount + rng.Range(-0.2f, 0.2f);
    basal.push_back(
        {CarnationLeaf(base, length, lean, bend, rng.Range(1.1f, 1.5f)), FoliageLook(rng), rng.Chance(0.45f)});
  }
  auto paintLeaf = [&](const Stroke& stroke, const BladeLook& look, float shade) {
    PaintStroke(canvas, stroke, [&](const StrokeHit& hit, Vec2 p) {
      const float occlusion = Lerp(0.65f, 1.0f, Smoothstep(128.0f, 104.0f, p.y));
      return ShadeBlade(look, hit) * (shade * occlusion);
    });
  };
  for (const Leaf& leaf : basal) {
    if (!leaf.front) {
      paintLeaf(leaf.stroke, leaf.look, 0.8f);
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
  const Head heads[] = {
      {{46.0f, 6.0f}, 11.0f, -0.22f, true, 0.7f},   {{113.0f, 46.0f}, 10.0f, 0.55f, true, 0.0f},
      {{16.0f, 56.0f}, 10.0f, -0.5f, true, 0.9f},   {{84.0f, 58.0f}, 10.5f, 0.42f, false, 0.0f},
      {{30.0f, 33.0f}, 13.5f, -0.32f, false, 0.0f}, {{98.0f, 29.0f}, 14.0f, 0.26f, false, 0.0f},
      {{64.0f, 17.0f}, 16.5f, -0.04f, false, 0.0f},
  };
  int stemIndex = 0;
  for (const Head& head : heads) {
    // The head is painted after its stem so the calyx covers the join.
    const Vec2 join = head.bud ? BudStemJoin(head.centre, head.size, head.tilt)
                               : CarnationStemJoin(head.centre, head.size, head.tilt);
    // Stems fanning from one single point would look pinned together.
    const Vec2 base{root.x + static_cast<float>(stemIndex % 3 - 1) * 1.5f, root.y};
    ++stemIndex;
    const std::vector<Vec2> path = StemPath(base, join, head.tilt);
    Stroke stem{path, {}};
    for (std::size_t i = 0; i < path.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
      stem.halfWidth.push_back(Lerp(0.85f, 0.6f, t));
    }
    PaintStroke(canvas, stem, [&](const StrokeHit& hit, Vec2) { return ShadeCylinder(kStem, hit); });

    // Carnations carry their leaves in opposite pairs at swollen nodes.
    for (float at : {0.38f, 0.62f}) {
      const auto node = static_cast<std::size_t>(at * static_cast<float>(path.size() - 1));
      if (path[node].y > 108.0f) {
        continue;  // hidden in the basal clump anyway
      }
      const Vec2 dir = path[node + 1] - path[node];
      const float heading = std::atan2(dir.x, -dir.y);
      for (float side : {-1.0f, 1.0f}) {
        const float length = rng.Range(12.0f, 19.0f);
        const float halfWidth = rng.Range(1.0f, 1.2f);
        const float bend = side * rng.Range(0.7f, 1.3f);
        const float lean = heading + side * rng.Range(0.45f, 0.8f);
        const Stroke leaf = CarnationLeaf(path[node], length, lean, bend, halfWidth);
        paintLeaf(leaf, FoliageLook(rng), 1.0f);
      }
      Stroke knot{{path[node] - dir * 0.6f, path[node] + dir * 0.6f}, {1.2f, 1.2f}};
      PaintStroke(canvas, knot, [&](const StrokeHit& hit, Vec2) { return ShadeCylinder(kStem, hit); });
    }

    if (head.bud) {
      PaintBud(canvas, head.centre, head.size, head.tilt, head.opening);
    } else {
      PaintCarnation(canvas, rng, head.centre, head.size, head.tilt);
    }
  }

  for (const Leaf& leaf : basal) {
    if (leaf.front) {
      paintLeaf(leaf.stroke, leaf.look, 1.0f);
    }
  }
  return canvas.Resolve();
}

}  // namespace sylvaro::assets
