/*
 * Checks that the polygon VisibleHull gives for a texture, in coordinates from 0 to 1, holds the
 * visible texels and stays tight. Clear supplies a fully transparent square whose alpha bytes the
 * tests then raise, and Inside judges points against the polygon. The cases run from nothing and
 * everything visible, through one texel, to the shipped pictures.
 */
#include "framework/core/VisibleHull.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "assets/EmbeddedTextures.h"

using framework::TBitmap;
using framework::VisibleHull;

namespace {

// Works for a convex polygon of either winding: p is inside when its cross products with the edges
// share one sign. An empty hull holds every point.
bool Inside(const std::vector<glm::vec2>& hull, glm::vec2 p) {
  int sign = 0;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const glm::vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point on an edge's line has no side, so the polygon's own corners count as inside.
    if (std::abs(cross) < 1e-6f) continue;
    const int side = cross > 0 ? 1 : -1;
    if (sign != 0 && side != sign) return false;
    sign = side;
  }
  return true;
}

TBitmap Clear(int size) {
  return {size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 0)};
}

}  // namespace

TEST(VisibleHullTest, NothingVisibleGivesNoPolygonAndAllVisibleTheWholeSquare) {
  EXPECT_TRUE(VisibleHull(Clear(64)).empty());
  TBitmap opaque = Clear(64);
  for (std::size_t i = 3; i < opaque.Pixels.size(); i += 4) opaque.Pixels[i] = 255;
  const auto hull = VisibleHull(opaque);
  ASSERT_EQ(hull.size(), 4u);
  for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)})
    EXPECT_TRUE(Inside(hull, corner));
}

TEST(VisibleHullTest, ALoneTexelIsPaddedByHowFarFilteringSpreadsIt) {
  TBitmap texture = Clear(128);
  texture.Pixels[(64 * 128 + 64) * 4 + 3] = 1;
  const auto hull = VisibleHull(texture);
  const float reach = 2.5f * (1 << framework::kCoarsestMipLevel) / 128;
  // Texel 64 spans 0.5 to 65/128 = 0.5078 before padding. The outside probes lie 0.01, or 1.28
  // texels, beyond the reach.
  const float low = 64.0f / 128 - reach, high = 65.0f / 128 + reach;
  EXPECT_TRUE(Inside(hull, {low + 1e-4f, low + 1e-4f}));
  EXPECT_TRUE(Inside(hull, {high - 1e-4f, high - 1e-4f}));
  EXPECT_FALSE(Inside(hull, {low - 0.01f, 0.5f}));
  EXPECT_FALSE(Inside(hull, {0.5f, high + 0.01f}));
}

// Every visible texel of the shipped plants, with the reach of filtering around it, lies within
// the polygon drawn for it, and the polygon stays small.
TEST(VisibleHullTest, ThePlantsLieWithinTheirPolygons) {
  for (auto png : {sylvaro::assets::GrassTuftPng(), sylvaro::assets::FloweringPlantPng()}) {
    const TBitmap texture = TBitmap::FromPng(png);
    const auto hull = VisibleHull(texture, 8);
    EXPECT_LE(hull.size(), 12u);
    const float reach = 2.5f * (1 << framework::kCoarsestMipLevel);
    for (int y = 0; y < texture.Height; ++y)
      for (int x = 0; x < texture.Width; ++x) {
        if (texture.Pixels[(static_cast<std::size_t>(y) * texture.Width + x) * 4 + 3] == 0) continue;
        // The polygon is convex, so holding the four corners of the padded texel means holding all
        // of it.
        for (float dx : {-reach, 1 + reach})
          for (float dy : {-reach, 1 + reach}) {
            const glm::vec2 p = glm::clamp(glm::vec2((x + dx) / 128, (y + dy) / 128), 0.0f, 1.0f);
            ASSERT_TRUE(Inside(hull, p)) << "texel " << x << "," << y;
          }
      }
  }
}
