// Renders offscreen on the machine's OpenGL and checks the pixels a person would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>

#include "QuorGrass.h"
#include "core/Frame.h"
#include "device/GlContext.h"
#include "device/GlObject.h"
#include "device/GlRenderer.h"
#include "principale.h"
#include "system/OutputFile.h"

using namespace framework;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

struct Rgb {
  int R, G, B;
};

Rgb Pixel(const TBitmap& image, int x, int y) {
  const std::uint8_t* p =
      &image
           .Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)) *
                   4];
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

class RenderTest : public testing::Test {
 protected:
  // Records the form into a frame of the given pixel size and draws it, as the frame loop does.
  bool Paint(TForm& form, int width, int height) {
    RecordFrame(form, width, height, fFrame);
    return fRenderer.Draw(fFrame);
  }
  TBitmap Render(TForm& form) {
    EXPECT_TRUE(Paint(form, form.ClientWidth(), form.ClientHeight()));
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

  TQuorGrass* Card(TTreeComponent* parent, TMaterialSource* material, float x, float z) {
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

  GlRenderer fRenderer{std::make_unique<OffscreenGlContext>()};
  TFrame fFrame;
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

// Every point of a gradient counts: before the first offset its colour holds, between two
// offsets the colour blends from one to the next, and after the last its colour holds.
TEST_F(RenderTest, AGradientPassesThroughEveryOneOfItsPoints) {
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
TEST_F(RenderTest, ASeeThroughPictureReadsBackInStraightColour) {
  TForm form(nullptr);
  form.Fill().Color = 0x80FF8040;
  TBitmap image = Render(form);
  EXPECT_TRUE(Near(Pixel(image, 10, 10), {0xFF, 0x80, 0x40})) << Pixel(image, 10, 10);
  EXPECT_EQ(image.Pixels[3], 0x80);
  form.Fill().Kind = TBrushKind::None;
  image = Render(form);
  EXPECT_EQ(std::vector<std::uint8_t>(image.Pixels.begin(), image.Pixels.begin() + 4), std::vector<std::uint8_t>(4, 0));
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

// The image's top row is the card's top edge, the one the wind moves: a plant stands on its
// roots, whichever face the camera sees.
TEST_F(RenderTest, ACardStandsItsTextureUpright) {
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
TEST_F(RenderTest, AHalfTransparentTexelMixesItsColourWithWhatLiesBehind) {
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
TEST_F(RenderTest, AViewportThatDoesNotFillItsFormDrawsInItsOwnRectangle) {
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
TEST_F(RenderTest, AViewportIsCompositedOverTheFormWithItsOpacity) {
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

// Debug output need only speak in a debug context, and a driver may keep it silent in another;
// the error flags are always kept. Either way an error counts once.
TEST_F(RenderTest, AnOpenGlErrorIsCaughtAndCountedOnce) {
  auto window = EmptyWindow();
  for (bool debugOutput : {true, false}) {
    if (!debugOutput) glDisable(GL_DEBUG_OUTPUT);
    const int before = fRenderer.Errors().Count();
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
    Render(*window);
    EXPECT_EQ(fRenderer.Errors().Count(), before + 1) << (debugOutput ? "with" : "without") << " debug output";
  }
}

// A debugger shows each OpenGL object by the name of what it holds. The objects are found through
// what a frame of the gradient alone leaves bound: its program and vertex array, the buffer the
// cards' vertices go to, and the framebuffers the frame is resolved from and into.
TEST_F(RenderTest, DebuggersSeeEachKindOfObjectByName) {
  if (!HasKhrDebug()) GTEST_SKIP() << "this context has no KHR_debug, so its objects take no names";
  auto window = EmptyWindow();
  ASSERT_TRUE(Paint(*window, 640, 480));
  auto bound = [](GLenum binding) {
    GLint name = 0;
    glGetIntegerv(binding, &name);
    return static_cast<GLuint>(name);
  };
  auto colourOf = [](GLenum framebuffer) {
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(framebuffer, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &name);
    return static_cast<GLuint>(name);
  };
  auto stageOf = [](GLuint program, GLenum stage) {
    GLuint shaders[2] = {};
    glGetAttachedShaders(program, 2, nullptr, shaders);
    for (GLuint shader : shaders) {
      GLint type = 0;
      glGetShaderiv(shader, GL_SHADER_TYPE, &type);
      if (static_cast<GLenum>(type) == stage) return shader;
    }
    return GLuint{0};
  };
  const GLuint program = bound(GL_CURRENT_PROGRAM);
  struct TRow {
    const char* What;
    GLenum Identifier;
    GLuint Name;
    const char* Label;
  };
  const TRow rows[] = {
      {"program in use", GL_PROGRAM, program, "gradient program"},
      {"its vertex shader", GL_SHADER, stageOf(program, GL_VERTEX_SHADER), "gradient vertex shader"},
      {"its fragment shader", GL_SHADER, stageOf(program, GL_FRAGMENT_SHADER), "gradient fragment shader"},
      {"vertex array bound", GL_VERTEX_ARRAY, bound(GL_VERTEX_ARRAY_BINDING), "gradient vertex array"},
      {"array buffer bound", GL_BUFFER, bound(GL_ARRAY_BUFFER_BINDING), "scene vertices"},
      {"framebuffer read", GL_FRAMEBUFFER, bound(GL_READ_FRAMEBUFFER_BINDING), "multisampled frame"},
      {"its colour", GL_RENDERBUFFER, colourOf(GL_READ_FRAMEBUFFER), "multisampled frame colour"},
      {"framebuffer drawn", GL_FRAMEBUFFER, bound(GL_DRAW_FRAMEBUFFER_BINDING), "resolved frame"},
      {"its colour", GL_TEXTURE, colourOf(GL_DRAW_FRAMEBUFFER), "resolved frame colour"},
  };
  for (const TRow& row : rows) {
    char label[64] = {};
    glGetObjectLabel(row.Identifier, row.Name, sizeof label, nullptr, label);
    EXPECT_STREQ(label, row.Label) << row.What << " (" << row.Name << ")";
  }
  EXPECT_EQ(fRenderer.Errors().Count(), 0) << fRenderer.Errors().First();
}

// A frame wider than the driver can hold is drawn as large as it can be, keeping its shape, and
// the program says so once.
TEST_F(RenderTest, AFrameBeyondTheLargestTheDriverHoldsIsDrawnSmallerAndSaidOnce) {
  GLint limits[4] = {};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits[0]);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits[1]);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, &limits[2]);
  const int largest = *std::min_element(std::begin(limits), std::end(limits));
  auto window = EmptyWindow();
  window->SetClientWidth(largest + 1);
  window->SetClientHeight(200);
  CaptureStderr();
  TBitmap image;
  ASSERT_NO_THROW(image = Render(*window));
  ASSERT_NO_THROW(Render(*window));
  const std::string said = GetCapturedStderr();
  EXPECT_EQ(image.Width, largest);
  EXPECT_EQ(image.Height, 200);
  EXPECT_TRUE(Near(Pixel(image, largest / 2, 0), GradientAt(0, 200), 1)) << Pixel(image, largest / 2, 0);
  EXPECT_TRUE(Near(Pixel(image, largest - 1, 199), GradientAt(199, 200), 1)) << Pixel(image, largest - 1, 199);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(std::to_string(largest)), std::string::npos) << said;
}

// Two thousand frames with the meadow moving and the framebuffer changing size under it, down
// to a single pixel and to nothing at all: the driver reports no error, and the view is whole
// again afterwards.
TEST_F(RenderTest, ManyFramesThroughChangingSizesRaiseNoOpenGlError) {
  TfPrincipale window(nullptr);
  window.SetSeed(11);
  window.AfterConstruction();
  const int sizes[][2] = {{320, 240}, {1, 1}, {1, 300}, {300, 1}, {0, 0}, {64, 48}, {200, 150}, {0, 120}};
  for (int frame = 0; frame < 2000; ++frame) {
    const auto& size = sizes[static_cast<std::size_t>(frame / 50) % std::size(sizes)];
    window.SetClientWidth(size[0]);
    window.SetClientHeight(size[1]);
    window.AnimationClock().Tick(std::chrono::milliseconds(10));
    Paint(window, size[0], size[1]);
  }
  EXPECT_EQ(fRenderer.Errors().Count(), 0) << fRenderer.Errors().First();
  window.SetClientWidth(640);
  window.SetClientHeight(480);
  TBitmap image = Render(window);
  EXPECT_TRUE(Near(Pixel(image, 320, 0), kSkyBlue)) << Pixel(image, 320, 0);
  EXPECT_EQ(fRenderer.Errors().Count(), 0) << fRenderer.Errors().First();
}
