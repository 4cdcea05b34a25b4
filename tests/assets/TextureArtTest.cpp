#include "TextureArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <utility>

#include "EmbeddedTextures.h"
#include "core/Bitmap.h"

namespace sylvaro::assets {
namespace {

using framework::TBitmap;

struct Texel {
  int r;
  int g;
  int b;
  int a;
};

Texel At(const TBitmap& image, int x, int y) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)) * 4;
  return {image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2], image.Pixels[i + 3]};
}

float Luminance(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

struct Painter {
  const char* name;
  TBitmap (*paint)();
  std::span<const std::uint8_t> (*shipped)();  // the committed PNG the program embeds
};

void PrintTo(const Painter& painter, std::ostream* os) { *os << painter.name; }

class BothPlants : public ::testing::TestWithParam<Painter> {};

INSTANTIATE_TEST_SUITE_P(Plants, BothPlants,
                         ::testing::Values(Painter{"GrassTuft", &PaintGrassTuft, &GrassTuftPng},
                                           Painter{"FloweringPlant", &PaintFloweringPlant, &FloweringPlantPng}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(BothPlants, IsAFullSizeRgbaImageThatRepaintsIdentically) {
  const TBitmap image = GetParam().paint();
  EXPECT_EQ(image.Width, kTextureSize);
  EXPECT_EQ(image.Height, kTextureSize);
  ASSERT_EQ(image.Pixels.size(), static_cast<std::size_t>(kTextureSize) * kTextureSize * 4);
  EXPECT_TRUE(GetParam().paint().Pixels == image.Pixels);
}

// The program shows the committed PNGs while these tests check the painters: a painter changed
// without running make_textures would leave every check here passing on a picture nobody sees.
TEST_P(BothPlants, TheShippedPngIsExactlyWhatThePainterMakes) {
  const TBitmap shipped = TBitmap::FromPng(GetParam().shipped());
  const TBitmap painted = GetParam().paint();
  ASSERT_EQ(shipped.Width, painted.Width);
  ASSERT_EQ(shipped.Height, painted.Height);
  ASSERT_EQ(shipped.Pixels.size(), painted.Pixels.size());
  const auto differs = std::ranges::mismatch(shipped.Pixels, painted.Pixels).in1;
  const auto at = static_cast<int>((differs - shipped.Pixels.begin()) / 4);
  EXPECT_TRUE(differs == shipped.Pixels.end())
      << "texel " << at % kTextureSize << "," << at / kTextureSize << " differs: run make_textures on assets/";
}

TEST_P(BothPlants, StandsOnATransparentCardWithSoftEdges) {
  const TBitmap image = GetParam().paint();
  const int last = kTextureSize - 1;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}}) {
    EXPECT_EQ(At(image, x, y).a, 0) << "corner " << x << "," << y;
  }

  int visible = 0;
  int partial = 0;
  int transparent = 0;
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const int a = At(image, x, y).a;
      visible += a > 0;
      partial += a > 0 && a < 255;
      transparent += a == 0;
    }
  }
  // A plant, not a blot or a speck: a sizeable but minority share of the card.
  EXPECT_GT(visible, kTextureSize * kTextureSize / 10);
  EXPECT_GT(transparent, kTextureSize * kTextureSize / 3);
  // Anti-aliased outlines and thin blades leave many texels partly covered.
  EXPECT_GT(partial, visible / 5);
}

// Bilinear filtering and mip generation on straight alpha average colours
// without weighting by alpha; transparent texels must therefore carry plant
// colours, or every edge darkens when the texture is minified.
TEST_P(BothPlants, NaiveDownsamplingDoesNotDarkenEdges) {
  const TBitmap image = GetParam().paint();
  int mixedBlocks = 0;
  for (int y = 0; y < kTextureSize; y += 2) {
    for (int x = 0; x < kTextureSize; x += 2) {
      float naive[3] = {0, 0, 0};
      float weighted[3] = {0, 0, 0};
      float alpha = 0;
      int clear = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const Texel t = At(image, x + dx, y + dy);
          const float rgb[3] = {static_cast<float>(t.r), static_cast<float>(t.g), static_cast<float>(t.b)};
          const auto a = static_cast<float>(t.a);
          for (int c = 0; c < 3; ++c) {
            naive[c] += rgb[c] / 4.0f;
            weighted[c] += rgb[c] * a;
          }
          alpha += a;
          clear += t.a == 0;
        }
      }
      if (clear < 2 || alpha < 255.0f) {
        continue;  // fully inside, or too faint for a fringe to show
      }
      ++mixedBlocks;
      const float expected = Luminance(weighted[0], weighted[1], weighted[2]) / alpha;
      EXPECT_GT(Luminance(naive[0], naive[1], naive[2]), 0.7f * expected) << "block at " << x << "," << y;
    }
  }
  EXPECT_GT(mixedBlocks, 20);

  // Far from the plant too, nothing is left black.
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const Texel t = At(image, x, y);
      ASSERT_GT(t.r + t.g + t.b, 0) << "black texel at " << x << "," << y;
    }
  }
}

TEST(GrassTuft, RisesFromTheBottomEdgeToTheTopRowAndIsGreen) {
  const TBitmap image = PaintGrassTuft();
  int topRowMaxAlpha = 0;
  int bottomRowCovered = 0;
  for (int x = 0; x < kTextureSize; ++x) {
    topRowMaxAlpha = std::max(topRowMaxAlpha, At(image, x, 0).a);
    bottomRowCovered += At(image, x, kTextureSize - 1).a >= 128;
  }
  EXPECT_GE(topRowMaxAlpha, 32) << "blade tips should reach row 0";
  EXPECT_GE(bottomRowCovered, 10) << "the clump should sit on the bottom edge";

  int solid = 0;
  int green = 0;
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const Texel t = At(image, x, y);
      if (t.a >= 128) {
        ++solid;
        green += t.g > t.r && t.g > t.b;
      }
    }
  }
  ASSERT_GT(solid, 0);
  // A few straw-coloured blades are allowed; the tuft as a whole is green.
  EXPECT_GT(green, solid * 8 / 10);
}

TEST(FloweringPlant, CarriesPinkFlowersAboveGreenFoliage) {
  const TBitmap image = PaintFloweringPlant();
  int pinkTop = 0;
  int pinkBottom = 0;
  int greenTop = 0;
  int greenBottom = 0;
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const Texel t = At(image, x, y);
      if (t.a < 128) {
        continue;
      }
      const bool upper = y < kTextureSize / 2;
      if (t.r > 150 && t.g < t.r - 50 && t.b > t.g && t.b < t.r) {
        (upper ? pinkTop : pinkBottom) += 1;
      } else if (t.g > t.r && t.g >= t.b) {
        (upper ? greenTop : greenBottom) += 1;
      }
    }
  }
  EXPECT_GT(pinkTop, 600) << "flower heads should be large enough to read from afar";
  EXPECT_GT(pinkTop, 9 * pinkBottom);
  EXPECT_GT(greenBottom, 2 * greenTop);
  EXPECT_GT(greenBottom, 800);
}

}  // namespace
}  // namespace sylvaro::assets
