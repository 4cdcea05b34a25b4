// The shapes cards are drawn as, checked against their textures' alpha at every mip level a
// card can be drawn at, and the level bound that chooses among them against the projection.
#include "core/CardHulls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <glm/ext/matrix_transform.hpp>

#include "EmbeddedTextures.h"
#include "core/CardLevel.h"
#include "core/ConvexPolygon.h"
#include "core/Viewport3D.h"

using namespace framework;

namespace {

// A clear image with the texels listed opaque.
TBitmap Texels(int width, int height, std::initializer_list<std::pair<int, int>> opaque) {
  TBitmap image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4, 0)};
  for (auto [x, y] : opaque) image.Pixels[static_cast<std::size_t>(y * width + x) * 4 + 3] = 255;
  return image;
}

struct TTexture {
  const char* Name;
  TBitmap Image;
};

std::vector<TTexture> Textures() {
  return {
      {"GrassTuft", TBitmap::FromPng(sylvaro::assets::GrassTuftPng())},
      {"FloweringPlant", TBitmap::FromPng(sylvaro::assets::FloweringPlantPng())},
      {"OneTexelNearACorner", Texels(16, 16, {{2, 1}})},
      {"StandingOnTheBottomRow", Texels(16, 16, {{7, 15}, {8, 15}, {8, 10}, {9, 4}})},
      {"ADiagonalAcrossAWideImage", Texels(32, 8, {{4, 1}, {12, 3}, {20, 5}, {28, 6}})},
      {"TwoFarApart", Texels(64, 64, {{5, 60}, {58, 3}})},
  };
}

// Alpha at each mip level as a box filter makes it, 2 × 2 texels averaged, unrounded: a texel
// is above 0 where any texel under it is.
std::vector<TBitmap> MipLevels(const TBitmap& image) {
  std::vector<TBitmap> levels{image};
  while (levels.back().Width > 1 || levels.back().Height > 1) {
    const TBitmap& below = levels.back();
    TBitmap above{std::max(1, below.Width / 2), std::max(1, below.Height / 2), {}};
    above.Pixels.assign(static_cast<std::size_t>(above.Width * above.Height) * 4, 0);
    for (int y = 0; y < above.Height; ++y)
      for (int x = 0; x < above.Width; ++x) {
        int sum = 0;
        for (int dy = 0; dy < std::min(2, below.Height); ++dy)
          for (int dx = 0; dx < std::min(2, below.Width); ++dx)
            sum += below.Pixels[static_cast<std::size_t>((2 * y + dy) * below.Width + 2 * x + dx) * 4 + 3];
        above.Pixels[static_cast<std::size_t>(y * above.Width + x) * 4 + 3] =
            static_cast<std::uint8_t>(sum > 0 ? std::max(1, sum / 4) : 0);
      }
    levels.push_back(above);
  }
  return levels;
}

bool InsideShape(const TCardShape& shape, glm::vec2 p) {
  constexpr float kSlack = 1e-5f;
  for (std::size_t t = 0; t < shape.Indices.size(); t += 3) {
    const glm::vec2 a = shape.TexCoords[shape.Indices[t]];
    const glm::vec2 b = shape.TexCoords[shape.Indices[t + 1]];
    const glm::vec2 c = shape.TexCoords[shape.Indices[t + 2]];
    const float twiceArea = Cross(a, b, c);
    if (Cross(a, b, p) >= -kSlack * twiceArea && Cross(b, c, p) >= -kSlack * twiceArea &&
        Cross(c, a, p) >= -kSlack * twiceArea)
      return true;
  }
  return false;
}

float Area(const TPolygon& polygon) {
  float twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i)
    twice += Cross({0, 0}, polygon[i], polygon[(i + 1) % polygon.size()]);
  return twice / 2;
}

class CardHullsTest : public testing::TestWithParam<TTexture> {};

}  // namespace

// Wherever a card that samples no level above the bucket's could show a texel above alpha 0
// (the texel, bilinear filtering's half texel around it, and a multisample's reach of half a
// pixel, a pixel being 2^bucket texels of level 0 at most), the shape is there to draw it.
TEST_P(CardHullsTest, HoldsEveryTexelItCanShowAtEveryLevelItCanBeDrawnAt) {
  const TBitmap& image = GetParam().Image;
  const TCardHulls hulls(image);
  ASSERT_TRUE(hulls.Shaped());
  const std::vector<TBitmap> levels = MipLevels(image);
  for (int bucket = 0; bucket <= TCardHulls::kLastBucket; ++bucket) {
    const TCardShape* shape = hulls.ForLevel(static_cast<float>(bucket));
    if (!shape) continue;  // drawn whole
    const float reach = 0.5f * std::ldexp(1.0f, bucket);
    int missed = 0;
    for (int l = 0; l <= std::min<int>(bucket, static_cast<int>(levels.size()) - 1); ++l) {
      const TBitmap& level = levels[static_cast<std::size_t>(l)];
      const float texelU = 1.0f / static_cast<float>(level.Width);
      const float texelV = 1.0f / static_cast<float>(level.Height);
      const float growU = texelU / 2 + reach / static_cast<float>(image.Width);
      const float growV = texelV / 2 + reach / static_cast<float>(image.Height);
      for (int y = 0; y < level.Height; ++y)
        for (int x = 0; x < level.Width; ++x) {
          if (level.Pixels[static_cast<std::size_t>(y * level.Width + x) * 4 + 3] == 0) continue;
          const float left = std::max(0.0f, static_cast<float>(x) * texelU - growU);
          const float right = std::min(1.0f, static_cast<float>(x + 1) * texelU + growU);
          const float top = std::max(0.0f, static_cast<float>(y) * texelV - growV);
          const float bottom = std::min(1.0f, static_cast<float>(y + 1) * texelV + growV);
          for (glm::vec2 corner : {glm::vec2{left, top}, {right, top}, {left, bottom}, {right, bottom}})
            missed += InsideShape(*shape, corner) ? 0 : 1;
        }
    }
    EXPECT_EQ(missed, 0) << "corners of reachable texels outside the shape of bucket " << bucket;
  }
}

// A shape is a convex polygon of a few corners inside the square, cut into triangles that tile it
// once, each point placed through the quad's own triangle that holds it.
TEST_P(CardHullsTest, IsAFewTrianglesTilingAConvexPolygonMappedThroughTheQuadsTriangles) {
  const TCardHulls hulls(GetParam().Image);
  const glm::vec2 quad[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int bucket = 0; bucket <= TCardHulls::kLastBucket; ++bucket) {
    const TCardShape* shape = hulls.ForLevel(static_cast<float>(bucket));
    if (!shape) continue;
    const TPolygon outline = ConvexHull(shape->TexCoords);
    // Past the outline's corners, only points where it crosses the quad's diagonal.
    EXPECT_LE(std::count_if(shape->TexCoords.begin(), shape->TexCoords.end(),
                            [](glm::vec2 p) { return p.x + p.y != 1 || p.x == 0 || p.x == 1; }),
              TCardHulls::kMaxCorners)
        << "bucket " << bucket;
    EXPECT_LE(shape->TexCoords.size(), TCardHulls::kMaxCorners + 2) << "bucket " << bucket;
    float tiled = 0;
    for (std::size_t t = 0; t < shape->Indices.size(); t += 3) {
      const float twiceArea = Cross(shape->TexCoords[shape->Indices[t]], shape->TexCoords[shape->Indices[t + 1]],
                                    shape->TexCoords[shape->Indices[t + 2]]);
      EXPECT_GE(twiceArea, 0) << "turned the quad's way round";
      tiled += twiceArea / 2;
    }
    EXPECT_NEAR(tiled, Area(outline), 1e-5f) << "bucket " << bucket;
    for (std::size_t i = 0; i < shape->TexCoords.size(); ++i) {
      const glm::vec2 p = shape->TexCoords[i];
      const glm::vec4 w = shape->Weights[i];
      EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << p.x << "," << p.y;
      EXPECT_TRUE(w.x >= 0 && w.y >= 0 && w.z >= 0 && w.w >= 0 && (w.x == 0 || w.w == 0))
          << "weights of " << p.x << "," << p.y << " outside one triangle of the quad";
      const glm::vec2 placed = w.x * quad[0] + w.y * quad[1] + w.z * quad[2] + w.w * quad[3];
      EXPECT_NEAR(placed.x, p.x, 1e-6f);
      EXPECT_NEAR(placed.y, p.y, 1e-6f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Textures, CardHullsTest, testing::ValuesIn(Textures()),
                         [](const auto& instance) { return std::string(instance.param.Name); });

// Where a plant stands on its image's bottom row, its card keeps the quad's own bottom edge, so
// that the edge covers the same samples as before; and the hull spares much of the square, even
// with as few corners as it is allowed (about a sixth for the grass, a fifth for the flower).
TEST(CardHullsTest, ThePlantsKeepTheQuadsBottomEdgeAndSpareMostOfTheSquare) {
  for (const TTexture& texture : Textures()) {
    if (texture.Name != std::string("GrassTuft") && texture.Name != std::string("FloweringPlant")) continue;
    const TCardHulls hulls(texture.Image);
    const TCardShape* shape = hulls.ForLevel(0);
    ASSERT_NE(shape, nullptr);
    for (int bucket = 0; bucket <= TCardHulls::kLastBucket; ++bucket) {
      const TCardShape* bucketShape = hulls.ForLevel(static_cast<float>(bucket));
      if (!bucketShape) continue;
      const auto& points = bucketShape->TexCoords;
      EXPECT_NE(std::find(points.begin(), points.end(), glm::vec2(0, 1)), points.end()) << texture.Name;
      EXPECT_NE(std::find(points.begin(), points.end(), glm::vec2(1, 1)), points.end()) << texture.Name;
    }
    EXPECT_LT(Area(ConvexHull(shape->TexCoords)), 0.85f) << texture.Name;
  }
}

TEST(CardHullsTest, OnlyWhatTheSquareNeedsIsDrawn) {
  const TCardHulls clear(Texels(8, 8, {}));
  ASSERT_NE(clear.ForLevel(0), nullptr);
  EXPECT_TRUE(clear.ForLevel(0)->Indices.empty()) << "a clear texture draws nothing";
  TBitmap opaque = Texels(8, 8, {});
  for (std::size_t i = 3; i < opaque.Pixels.size(); i += 4) opaque.Pixels[i] = 255;
  EXPECT_FALSE(TCardHulls(opaque).Shaped()) << "an opaque one draws the whole quad";
  EXPECT_FALSE(TCardHulls(Texels(12, 12, {{5, 5}})).Shaped()) << "sides not a power of two";
  const TCardHulls grass(TBitmap::FromPng(sylvaro::assets::GrassTuftPng()));
  EXPECT_EQ(grass.ForLevel(TCardHulls::kLastBucket + 0.5f), nullptr) << "small in the distance, the whole quad";
  EXPECT_EQ(grass.ForLevel(std::nanf("")), nullptr);
}

namespace {

// The level at (u, v) of one of the quad's triangles, from screen positions a small step apart
// in u and in v: the same derivatives as the bound's, reached by another road.
float LevelAt(const glm::vec3 (&corners)[4], const glm::mat4& viewProjection, glm::vec2 pixels, float texels,
              bool second, glm::vec2 uv) {
  auto screen = [&](glm::vec2 at) {
    const glm::vec3 world =
        second ? corners[3] + (1 - at.x) * (corners[2] - corners[3]) + (1 - at.y) * (corners[1] - corners[3])
               : corners[0] + at.x * (corners[1] - corners[0]) + at.y * (corners[2] - corners[0]);
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
    return glm::dvec2(clip.x / clip.w, clip.y / clip.w) * glm::dvec2(pixels) / 2.0;
  };
  constexpr float h = 1e-3f;
  const glm::dvec2 du = (screen(uv + glm::vec2(h, 0)) - screen(uv - glm::vec2(h, 0))) / (2.0 * h);
  const glm::dvec2 dv = (screen(uv + glm::vec2(0, h)) - screen(uv - glm::vec2(0, h))) / (2.0 * h);
  const double det = du.x * dv.y - dv.x * du.y;
  const glm::dvec2 alongX = glm::dvec2(dv.y, -du.y) / det * static_cast<double>(texels);
  const glm::dvec2 alongY = glm::dvec2(-dv.x, du.x) / det * static_cast<double>(texels);
  return static_cast<float>(std::log2(std::max(glm::length(alongX), glm::length(alongY))));
}

}  // namespace

// Cards as the meadow stands them, swayed by the wind, under the viewport's camera: the bound
// lies above the level anywhere on the card, and not far above where it peaks.
TEST(CardLevelTest, BoundsTheLevelAllOverACard) {
  TViewport3D viewport(nullptr);
  viewport.SetSize(640, 480);
  const glm::mat4 viewProjection = viewport.CameraProjection() * viewport.CameraView();
  std::mt19937 random(3);
  std::uniform_real_distribution<float> place(-25, 25);
  std::uniform_real_distribution<float> turn(0, 6.2832f);
  std::uniform_real_distribution<float> sway(-0.4f, 0.4f);
  for (int card = 0; card < 2000; ++card) {
    const glm::mat4 model =
        glm::rotate(glm::translate(glm::mat4(1), {place(random), 0, place(random)}), turn(random), {0, 1, 0});
    const float topShift = sway(random);
    const glm::vec4 local[4] = {
        {-2.5f + topShift, -2.5f, 0, 1}, {2.5f + topShift, -2.5f, 0, 1}, {-2.5f, 2.5f, 0, 1}, {2.5f, 2.5f, 0, 1}};
    glm::vec3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(model * local[i]);
    const float bound = CardLevelBound(corners, viewProjection, {640, 480}, {128, 128});
    if (!std::isfinite(bound)) {
      const bool behind = std::any_of(std::begin(corners), std::end(corners),
                                      [&](glm::vec3 c) { return (viewProjection * glm::vec4(c, 1)).w < 0.01f; });
      ASSERT_TRUE(behind) << "card " << card << ": no bound, yet in front of the eye";
      continue;
    }
    float peak = -1000;
    for (bool second : {false, true})
      for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16 - i; ++j) {
          const glm::vec2 step = glm::vec2(static_cast<float>(i), static_cast<float>(j)) / 16.0f;
          const glm::vec2 uv = second ? 1.0f - step : step;
          peak = std::max(peak, LevelAt(corners, viewProjection, {640, 480}, 128, second, uv));
        }
    // Beyond the last bucket a card is drawn whole, whatever its bound.
    if (peak > static_cast<float>(TCardHulls::kLastBucket) + 1) continue;
    ASSERT_GE(bound, peak) << "card " << card;
    ASSERT_LE(bound, peak + 0.25f) << "card " << card;
  }
}

TEST(CardLevelTest, ScalesWithTheTextureAndTheDistance) {
  // Clip space straight: a card half the view wide and high, at w = 1, then twice as far.
  const glm::vec3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  glm::mat4 farther(1.0f);
  farther[3][3] = 2;
  struct {
    glm::mat4 ViewProjection;
    float Texels;
    float Level;
  } cases[] = {{glm::mat4(1), 128, 0}, {glm::mat4(1), 512, 2}, {farther, 128, 1}, {glm::mat4(1), 16, -3}};
  for (const auto& c : cases) {
    const float bound = CardLevelBound(corners, c.ViewProjection, {256, 256}, {c.Texels, c.Texels});
    EXPECT_GE(bound, c.Level) << c.Texels << " texels";
    EXPECT_LE(bound, c.Level + 0.25f) << c.Texels << " texels";
  }
  glm::mat4 behind(1.0f);
  behind[3][3] = -1;
  EXPECT_EQ(CardLevelBound(corners, behind, {256, 256}, {128, 128}), std::numeric_limits<float>::infinity());
  const glm::vec3 edgeOn[4] = {{0, -0.5f, 0}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}, {0, 0.5f, 0.5f}};
  EXPECT_EQ(CardLevelBound(edgeOn, glm::mat4(1), {256, 256}, {128, 128}), std::numeric_limits<float>::infinity());
}
