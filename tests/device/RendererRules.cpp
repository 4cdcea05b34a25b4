// The pixel rules every renderer keeps: each is drawn offscreen and checked in the pixels a
// person would see.
#include "RendererRules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>

#include "Pictures.h"
#include "QuorGrass.h"
#include "core/Viewport3D.h"
#include "principale.h"
#include "system/OutputFile.h"

using namespace framework;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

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

// Red over the top half, blue under it: drawn upside down, a card shows blue at its top.
TBitmap TopRedBottomBlue() {
  TBitmap image{8, 8, std::vector<std::uint8_t>(std::size_t{8} * 8 * 4, 255)};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const auto texel = static_cast<std::size_t>(y * 8 + x) * 4;
      image.Pixels[texel] = y < 4 ? 255 : 0;
      image.Pixels[texel + 1] = 0;
      image.Pixels[texel + 2] = y < 4 ? 0 : 255;
    }
  return image;
}

}  // namespace

std::string RendererName(const testing::TestParamInfo<TRendererMaker>& Info) { return Info.param.Name; }

TEST_P(RendererRules, WhereNoCardIsTheGradientShowsExactly) {
  auto window = EmptyWindow();
  TBitmap image = Render(*window);
  ASSERT_EQ(image.Width, 640);
  ASSERT_EQ(image.Height, 480);
  EXPECT_TRUE(Near(Pixel(image, 320, 0), kSkyBlue)) << Pixel(image, 320, 0);
  EXPECT_TRUE(Near(Pixel(image, 320, 479), kOchre)) << Pixel(image, 320, 479);
  for (int y = 0; y < 480; y += 37)
    for (int x : {0, 211, 639}) EXPECT_TRUE(Near(Pixel(image, x, y), GradientAt(y, 480), 1)) << x << "," << y;
}

// Every point of a gradient counts: before the first offset its colour holds, between two
// offsets the colour blends from one to the next, and after the last its colour holds.
TEST_P(RendererRules, AGradientPassesThroughEveryOneOfItsPoints) {
  struct TPoint {
    double Offset;
    Rgb Colour;
  };
  const TPoint points[] = {{0.25, kOchre}, {0.5, {0, 255, 0}}, {0.5, {255, 0, 0}}, {1, kSkyBlue}};
  TForm form(nullptr);
  form.Fill().Kind = TBrushKind::Gradient;
  for (const TPoint& p : points)
    form.Fill().Gradient.Points.push_back(
        {0xFF000000U | static_cast<TAlphaColor>(p.Colour.R << 16 | p.Colour.G << 8 | p.Colour.B),
         static_cast<float>(p.Offset)});
  form.Fill().Gradient.StartPosition = {0.5f, 1};
  form.Fill().Gradient.StopPosition = {0.5f, 0};
  TBitmap image = Render(form);
  for (int y = 0; y < 480; y += 13) {
    const double t = 1.0 - (y + 0.5) / 480;
    Rgb expected = points[0].Colour;
    for (std::size_t i = 1; i < std::size(points) && t > points[i - 1].Offset; ++i) {
      const TPoint& a = points[i - 1];
      const TPoint& b = points[i];
      const double f = t >= b.Offset ? 1 : (t - a.Offset) / (b.Offset - a.Offset);
      auto mix = [f](int x, int z) { return static_cast<int>(std::lround(x + (z - x) * f)); };
      expected = {mix(a.Colour.R, b.Colour.R), mix(a.Colour.G, b.Colour.G), mix(a.Colour.B, b.Colour.B)};
    }
    EXPECT_TRUE(Near(Pixel(image, 100, y), expected)) << "row " << y << ": " << Pixel(image, 100, y);
  }
}

// The frame holds premultiplied colour; an image, and so a screenshot, holds straight colour.
TEST_P(RendererRules, ASeeThroughPictureReadsBackInStraightColour) {
  TForm form(nullptr);
  form.Fill().Color = 0x80FF8040;
  TBitmap image = Render(form);
  EXPECT_TRUE(Near(Pixel(image, 10, 10), {0xFF, 0x80, 0x40})) << Pixel(image, 10, 10);
  EXPECT_EQ(image.Pixels[3], 0x80);
  form.Fill().Kind = TBrushKind::None;
  image = Render(form);
  EXPECT_EQ(std::vector<std::uint8_t>(image.Pixels.begin(), image.Pixels.begin() + 4), std::vector<std::uint8_t>(4, 0));
}

TEST_P(RendererRules, ACardShowsItsTextureUnlitAndBothFaces) {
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

// The image's top row is the card's top edge, the one the wind moves: a plant stands on its
// roots, whichever face the camera sees.
TEST_P(RendererRules, ACardStandsItsTextureUpright) {
  auto window = EmptyWindow();
  window->TextureMaterialSource->SetTexture(TopRedBottomBlue());
  TQuorGrass* card = Card(window->Dummy, window->TextureMaterialSource, 0, 0);
  const Rgb red{255, 0, 0};
  const Rgb blue{0, 0, 255};
  for (float turn : {0.0f, 180.0f}) {
    card->RotationAngle().SetY(turn);
    TBitmap image = Render(*window);
    EXPECT_TRUE(Near(Pixel(image, 320, 210), red)) << "top, turned " << turn << ": " << Pixel(image, 320, 210);
    EXPECT_TRUE(Near(Pixel(image, 320, 270), blue)) << "bottom, turned " << turn << ": " << Pixel(image, 320, 270);
  }
}

// Textures go to the device premultiplied, so a texel of coverage a adds a times its colour and
// lets 1 - a of the background through. Blending them as straight alpha would count a twice and
// darken every soft edge of every plant.
TEST_P(RendererRules, AHalfTransparentTexelMixesItsColourWithWhatLiesBehind) {
  auto window = EmptyWindow();
  Card(window->Dummy, window->TextureMaterialSource, 0, 0);
  const Rgb background = GradientAt(240, 480);
  for (int alpha : {64, 128, 192}) {
    window->TextureMaterialSource->SetTexture({1, 1, {255, 255, 0, static_cast<std::uint8_t>(alpha)}});
    auto mix = [alpha](int texel, int behind) {
      return static_cast<int>(std::lround((texel * alpha + behind * (255 - alpha)) / 255.0));
    };
    const Rgb expected{mix(255, background.R), mix(255, background.G), mix(0, background.B)};
    const Rgb seen = Pixel(Render(*window), 320, 240);
    EXPECT_TRUE(Near(seen, expected, 3)) << "alpha " << alpha << ": " << seen << ", expected " << expected;
  }
}

// A viewport that does not fill its form, at the form's top left: in its own rectangle it shows
// what it shows filling a form of its size, its see-through colour blending over the form's
// fill; elsewhere the fill shows untouched.
TEST_P(RendererRules, AViewportThatDoesNotFillItsFormDrawsInItsOwnRectangle) {
  constexpr TAlphaColor kBlue = 0xFF0000FF;
  auto scene = [&](int width, int height) {
    auto window = EmptyWindow();
    window->Fill().Kind = TBrushKind::Solid;
    window->Fill().Color = kBlue;
    window->Viewport3D->SetAlign(TAlignLayout::None);
    window->Viewport3D->SetSize(320, 240);
    window->Viewport3D->SetColor(0x80FF0000);
    window->SetClientWidth(width);
    window->SetClientHeight(height);
    window->TextureMaterialSource->SetTexture({1, 1, {0, 255, 0, 255}});
    Card(window->Dummy, window->TextureMaterialSource, 0, 0);
    return window;
  };
  auto alone = scene(320, 240);
  const TBitmap reference = Render(*alone);
  EXPECT_TRUE(Near(Pixel(reference, 5, 5), {128, 0, 127})) << "half red over blue: " << Pixel(reference, 5, 5);
  EXPECT_TRUE(Near(Pixel(reference, 160, 120), {0, 255, 0})) << "the card: " << Pixel(reference, 160, 120);

  auto inside = scene(640, 480);
  const TBitmap image = Render(*inside);
  int differing = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) differing += Near(Pixel(image, x, y), Pixel(reference, x, y)) ? 0 : 1;
  EXPECT_EQ(differing, 0) << "of the viewport's pixels";
  for (auto [x, y] : {std::pair{321, 5}, std::pair{5, 241}, std::pair{320, 240}, std::pair{639, 479}})
    EXPECT_TRUE(Near(Pixel(image, x, y), {0, 0, 255})) << x << "," << y << ": " << Pixel(image, x, y);
}

// The viewport's whole image, its colour and its cards, is laid over the form at its opacity: an
// opaque colour hides the fill under it but not the fill's share of a half-opaque viewport.
TEST_P(RendererRules, AViewportIsCompositedOverTheFormWithItsOpacity) {
  auto window = EmptyWindow();
  window->Fill().Kind = TBrushKind::Solid;
  window->Fill().Color = 0xFF0000FF;
  window->Viewport3D->SetColor(0xFFFFFFFF);
  window->Viewport3D->SetOpacity(0.5f);
  window->TextureMaterialSource->SetTexture(LeftHalfRed());
  Card(window->Dummy, window->TextureMaterialSource, 0, 0);
  TBitmap image = Render(*window);
  EXPECT_TRUE(Near(Pixel(image, 5, 5), {128, 128, 255})) << "half white over blue: " << Pixel(image, 5, 5);
  EXPECT_TRUE(Near(Pixel(image, 290, 240), {128, 0, 127})) << "half red over blue: " << Pixel(image, 290, 240);
}

TEST_P(RendererRules, NearerCardsCoverFartherOnesWhateverTheOrderTheyWereMade) {
  auto window = EmptyWindow();
  window->TextureMaterialSource->SetTexture({1, 1, {255, 0, 0, 255}});
  window->TextureMaterialSource1->SetTexture({1, 1, {0, 0, 255, 255}});
  Card(window->Dummy, window->TextureMaterialSource1, 0, -3);  // blue, nearer, made first
  Card(window->Dummy, window->TextureMaterialSource, 0, 3);    // red, farther
  TBitmap image = Render(*window);
  EXPECT_TRUE(Near(Pixel(image, 320, 240), {0, 0, 255})) << Pixel(image, 320, 240);
}

TEST_P(RendererRules, ANewTextureShowsAtTheNextFrame) {
  auto window = EmptyWindow();
  window->TextureMaterialSource->SetTexture({1, 1, {255, 0, 0, 255}});
  Card(window->Dummy, window->TextureMaterialSource, 0, 0);
  EXPECT_TRUE(Near(Pixel(Render(*window), 320, 240), {255, 0, 0}));
  window->TextureMaterialSource->SetTexture({1, 1, {0, 0, 255, 255}});
  EXPECT_TRUE(Near(Pixel(Render(*window), 320, 240), {0, 0, 255}));
}

TEST_P(RendererRules, TheMeadowStandsOverTheGradient) {
  TfPrincipale window(nullptr);
  window.SetSeed(42);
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

// Edges are multisampled: a pixel that a card's edge crosses takes the share of it the card
// covers, so a slanting edge shows steps of colour between the card's and the fill's.
TEST_P(RendererRules, ASlantingEdgeIsSmoothedByMultisampling) {
  auto window = EmptyWindow();
  window->Fill().Kind = TBrushKind::Solid;
  window->Fill().Color = 0xFF0000FF;
  window->TextureMaterialSource->SetTexture({1, 1, {255, 0, 0, 255}});
  Card(window->Dummy, window->TextureMaterialSource, 0, 0)->RotationAngle().SetZ(30);
  const TBitmap image = Render(*window);
  int between = 0;
  for (int y = 100; y < 380; ++y)
    for (int x = 160; x < 480; ++x) between += Pixel(image, x, y).R > 40 && Pixel(image, x, y).R < 215 ? 1 : 0;
  EXPECT_GT(between, 200) << "pixels part card, part fill";
}

// Viewports stand where their Position puts them, several on one form (one per monitor, say):
// each shows in its own rectangle, at its own aspect, what it shows alone on a form of its size,
// a see-through colour blending over the fill under it; elsewhere the fill shows.
TEST_P(RendererRules, ViewportsSideBySideEachDrawInTheirOwnRectangle) {
  struct TPlace {
    TPointF At;
    float Width, Height;
    TAlphaColor Colour;
    std::uint8_t Red, Green;
  };
  const TPlace places[] = {{{0, 0}, 200, 480, claNull, 255, 0}, {{200, 60}, 440, 240, 0x80FFFFFF, 0, 255}};
  auto form = [](int width, int height, std::span<const TPlace> shown, bool alone) {
    auto made = std::make_unique<TForm>(nullptr);
    made->SetClientWidth(width);
    made->SetClientHeight(height);
    made->Fill().Color = 0xFF0000FF;
    for (const TPlace& place : shown) {
      auto* viewport = new TViewport3D(made.get());
      viewport->SetParent(made.get());
      viewport->SetPosition(alone ? TPointF{} : place.At);
      viewport->SetSize(place.Width, place.Height);
      viewport->SetColor(place.Colour);
      auto* material = new TTextureMaterialSource(made.get());
      material->SetTexture({1, 1, {place.Red, place.Green, 0, 255}});
      Card(viewport, material, 0, 0);
    }
    return made;
  };
  auto both = form(640, 480, places, false);
  const TBitmap image = Render(*both);
  for (const TPlace& place : places) {
    auto alone = form(static_cast<int>(place.Width), static_cast<int>(place.Height), {&place, 1}, true);
    const TBitmap reference = Render(*alone);
    const Rgb card{place.Red, place.Green, 0};
    ASSERT_TRUE(Near(Pixel(reference, reference.Width / 2, reference.Height / 2), card)) << "the card at the centre";
    int differing = 0;
    for (int y = 0; y < reference.Height; ++y)
      for (int x = 0; x < reference.Width; ++x)
        differing += Near(Pixel(image, static_cast<int>(place.At.X) + x, static_cast<int>(place.At.Y) + y),
                          Pixel(reference, x, y))
                         ? 0
                         : 1;
    EXPECT_EQ(differing, 0) << "of the pixels of the viewport at " << place.At.X << "," << place.At.Y;
  }
  for (auto [x, y] : {std::pair{639, 59}, std::pair{200, 300}, std::pair{639, 479}})
    EXPECT_TRUE(Near(Pixel(image, x, y), {0, 0, 255})) << x << "," << y << ": " << Pixel(image, x, y);
}

// A frame larger than the device holds is drawn as large as it can be, keeping its shape, and
// the program says so once.
TEST_P(RendererRules, AFrameBeyondTheLargestTheDeviceHoldsIsDrawnSmallerAndSaidOnce) {
  constexpr int kWide = 1'000'000;
  auto window = EmptyWindow();
  window->SetClientWidth(kWide);
  window->SetClientHeight(200);
  CaptureStderr();
  TBitmap image;
  ASSERT_NO_THROW(image = Render(*window));
  ASSERT_NO_THROW(Render(*window));
  const std::string said = GetCapturedStderr();
  ASSERT_LT(image.Width, kWide);
  ASSERT_GE(image.Width, 8192) << "Direct3D 10 and OpenGL 3.3 hardware hold as much each way";
  EXPECT_EQ(image.Height, std::max(1, static_cast<int>(std::floor(200.0 * image.Width / kWide + 0.5))));
  EXPECT_TRUE(Near(Pixel(image, image.Width / 2, 0), GradientAt(0, image.Height), 1))
      << Pixel(image, image.Width / 2, 0);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(std::to_string(image.Width)), std::string::npos) << said;
}

// Frames with the meadow moving and the frame changing size under it, down to a single pixel
// and to nothing at all: the view is whole again afterwards.
TEST_P(RendererRules, AfterFramesOfEverySizeTheViewIsWholeAgain) {
  TfPrincipale window(nullptr);
  window.SetSeed(11);
  window.AfterConstruction();
  const int sizes[][2] = {{320, 240}, {1, 1}, {1, 300}, {300, 1}, {0, 0}, {64, 48}, {200, 150}, {0, 120}};
  for (int frame = 0; frame < 80; ++frame) {
    const auto& size = sizes[static_cast<std::size_t>(frame / 10) % std::size(sizes)];
    window.SetClientWidth(size[0]);
    window.SetClientHeight(size[1]);
    window.AnimationClock().Tick(std::chrono::milliseconds(10));
    ASSERT_NO_THROW(Paint(window, size[0], size[1])) << size[0] << "x" << size[1];
  }
  window.SetClientWidth(640);
  window.SetClientHeight(480);
  const TBitmap image = Render(window);
  ASSERT_EQ(image.Width, 640);
  EXPECT_TRUE(Near(Pixel(image, 320, 0), kSkyBlue)) << Pixel(image, 320, 0);
}
