// Renders offscreen on the machine's OpenGL and checks the pixels a person would see.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>

#include "app/principale.h"
#include "components/QuorGrass.h"
#include "framework/core/Random.h"
#include "framework/device/OutputFile.h"
#include "framework/device/Platform.h"
#include "framework/device/Renderer.h"

using namespace framework;

namespace {

struct Rgb {
  int R, G, B;
};

Rgb Pixel(const TBitmap& image, int x, int y) {
  const std::uint8_t* p = &image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 2) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "rgb(" << c.R << "," << c.G << "," << c.B << ")"; }

constexpr Rgb kOchre{0xA7, 0x7A, 0x03};
constexpr Rgb kSkyBlue{0x09, 0xD5, 0xED};

// The colour the gradient has at a pixel row, from ochre at the bottom edge to sky blue at the top.
Rgb GradientAt(int y, int height) {
  const double t = 1.0 - (y + 0.5) / height;
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return {mix(kOchre.R, kSkyBlue.R), mix(kOchre.G, kSkyBlue.G), mix(kOchre.B, kSkyBlue.B)};
}

// Opaque red on the left half, clear on the right; large enough that filtering blends the two
// only along the middle.
TBitmap LeftHalfRed() {
  TBitmap image{8, 8, std::vector<std::uint8_t>(std::size_t{8} * 8 * 4, 0)};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      const auto texel = static_cast<std::size_t>(y * 8 + x) * 4;
      image.Pixels[texel] = 255;
      image.Pixels[texel + 3] = 255;
    }
  return image;
}

class RenderTest : public testing::Test {
 protected:
  TBitmap Render(TForm& form) {
    EXPECT_TRUE(fRenderer.Paint(form, form.ClientWidth(), form.ClientHeight()));
    return fRenderer.ReadPixels();
  }

  // A window like the main one, with an empty, still scene to put cards in.
  std::unique_ptr<TfPrincipale> EmptyWindow() {
    auto window = std::make_unique<TfPrincipale>(nullptr);
    window->AfterConstruction();
    while (!window->Dummy->Children().empty()) delete window->Dummy->Children().back();
    window->Dummy->Position().SetZ(0);
    window->Dummy->RotationAngle().SetY(0);
    return window;
  }

  TQuorGrass* Card(TFmxObject* parent, TMaterialSource* material, float x, float z) {
    auto* card = new TQuorGrass(nullptr);
    card->SetWidth(5);
    card->SetHeight(5);
    card->SetDepth(0);
    card->Position().SetX(x);
    card->Position().SetZ(z);
    card->SetMaterialSource(material);
    card->SetParent(parent);
    return card;
  }

  OffscreenContext fContext;
  Renderer fRenderer;
};

}  // namespace

TEST_F(RenderTest, WhereNoCardIsTheGradientShowsExactly) {
  auto window = EmptyWindow();
  TBitmap image = Render(*window);
  ASSERT_EQ(image.Width, 640);
  ASSERT_EQ(image.Height, 480);
  EXPECT_TRUE(Near(Pixel(image, 320, 0), kSkyBlue)) << Pixel(image, 320, 0);
  EXPECT_TRUE(Near(Pixel(image, 320, 479), kOchre)) << Pixel(image, 320, 479);
  for (int y = 0; y < 480; y += 37)
    for (int x : {0, 211, 639}) EXPECT_TRUE(Near(Pixel(image, x, y), GradientAt(y, 480), 1)) << x << "," << y;
}

TEST_F(RenderTest, ACardShowsItsTextureUnlitAndBothFaces) {
  auto window = EmptyWindow();
  window->TextureMaterialSource->SetTexture(LeftHalfRed());
  TQuorGrass* card = Card(window->Dummy, window->TextureMaterialSource, 0, 0);
  const Rgb red{255, 0, 0};

  // The card stands 5 units wide on the origin, which the camera sees at the centre.
  TBitmap front = Render(*window);
  EXPECT_TRUE(Near(Pixel(front, 290, 240), red)) << Pixel(front, 290, 240);
  EXPECT_TRUE(Near(Pixel(front, 350, 240), GradientAt(240, 480), 1)) << "clear texels show what lies behind";

  card->RotationAngle().SetY(180);  // from behind the image is mirrored, but still drawn
  TBitmap back = Render(*window);
  EXPECT_TRUE(Near(Pixel(back, 350, 240), red)) << Pixel(back, 350, 240);
  EXPECT_TRUE(Near(Pixel(back, 290, 240), GradientAt(240, 480), 1));
}

TEST_F(RenderTest, NearerCardsCoverFartherOnesWhateverTheOrderTheyWereMade) {
  auto window = EmptyWindow();
  window->TextureMaterialSource->SetTexture({1, 1, {255, 0, 0, 255}});
  window->TextureMaterialSource1->SetTexture({1, 1, {0, 0, 255, 255}});
  Card(window->Dummy, window->TextureMaterialSource1, 0, -3);  // blue, nearer, made first
  Card(window->Dummy, window->TextureMaterialSource, 0, 3);    // red, farther
  TBitmap image = Render(*window);
  EXPECT_TRUE(Near(Pixel(image, 320, 240), {0, 0, 255})) << Pixel(image, 320, 240);
}

TEST_F(RenderTest, ANewTextureShowsAtTheNextFrame) {
  auto window = EmptyWindow();
  window->TextureMaterialSource->SetTexture({1, 1, {255, 0, 0, 255}});
  Card(window->Dummy, window->TextureMaterialSource, 0, 0);
  EXPECT_TRUE(Near(Pixel(Render(*window), 320, 240), {255, 0, 0}));
  window->TextureMaterialSource->SetTexture({1, 1, {0, 0, 255, 255}});
  EXPECT_TRUE(Near(Pixel(Render(*window), 320, 240), {0, 0, 255}));
}

TEST_F(RenderTest, TheMeadowStandsOverTheGradient) {
  PinRandomSeed(42);
  TfPrincipale window(nullptr);
  window.AfterConstruction();
  TBitmap image = Render(window);
  EXPECT_TRUE(Near(Pixel(image, 320, 0), kSkyBlue)) << "the top edge is sky";
  int covered = 0;
  int green = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      Rgb c = Pixel(image, x, y);
      if (!Near(c, GradientAt(y, 480), 3)) ++covered;
      if (c.G > c.R + 20 && c.G > c.B + 20) ++green;
    }
  EXPECT_GT(covered, 640 * 480 / 5) << "cards cover a good part of the view";
  EXPECT_GT(green, 640 * 480 / 10) << "and they are green";
  if (const char* path = std::getenv("SYLVARO_TEST_SCREENSHOT")) {
    const std::vector<std::uint8_t> png = image.ToPng();
    WriteOutputFile(path, std::as_bytes(std::span(png)));
  }
}

TEST_F(RenderTest, AnOpenGlErrorIsCaughtAndCounted) {
  auto window = EmptyWindow();
  glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
  Render(*window);
  EXPECT_EQ(fRenderer.Errors().Count(), 1);
}

// Two thousand frames with the meadow moving and the framebuffer changing size under it, down
// to a single pixel and to nothing at all: the driver reports no error, and the view is whole
// again afterwards.
TEST_F(RenderTest, ManyFramesThroughChangingSizesRaiseNoOpenGlError) {
  PinRandomSeed(11);
  TfPrincipale window(nullptr);
  window.AfterConstruction();
  const int sizes[][2] = {{320, 240}, {1, 1}, {1, 300}, {300, 1}, {0, 0}, {64, 48}, {200, 150}, {0, 120}};
  for (int frame = 0; frame < 2000; ++frame) {
    const auto& size = sizes[frame / 50 % std::size(sizes)];
    window.SetClientWidth(size[0]);
    window.SetClientHeight(size[1]);
    window.AnimationClock().Tick(std::chrono::milliseconds(10));
    fRenderer.Paint(window, size[0], size[1]);
  }
  EXPECT_EQ(fRenderer.Errors().Count(), 0) << fRenderer.Errors().First();
  window.SetClientWidth(640);
  window.SetClientHeight(480);
  TBitmap image = Render(window);
  EXPECT_TRUE(Near(Pixel(image, 320, 0), kSkyBlue)) << Pixel(image, 320, 0);
  EXPECT_EQ(fRenderer.Errors().Count(), 0) << fRenderer.Errors().First();
}
