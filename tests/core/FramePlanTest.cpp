// The frame as the renderers receive it: where each scene lies in pixels, which needs a layer,
// the fill's row of colours and the textures' versions, worked out once in the core.
#include <gtest/gtest.h>

#include <stdexcept>

#include "QuorGrass.h"
#include "core/FrameFill.h"
#include "core/FrameRecorder.h"
#include "core/Premultiplied.h"
#include "core/Viewport3D.h"

using namespace framework;

namespace {

class FramePlanTest : public testing::Test {
 protected:
  TViewport3D* AddViewport(TPointF At, float Width, float Height) {
    auto* viewport = new TViewport3D(&fForm);
    viewport->SetParent(&fForm);
    viewport->SetPosition(At);
    viewport->SetSize(Width, Height);
    viewport->SetColor(claNull);
    return viewport;
  }
  TQuorGrass* AddCard(TViewport3D* Viewport, TMaterialSource* Material) {
    auto* card = new TQuorGrass(nullptr);
    card->SetMaterialSource(Material);
    card->SetParent(Viewport);
    return card;
  }
  TTextureMaterialSource* AddTexture(std::uint8_t Red) {
    auto* material = new TTextureMaterialSource(&fForm);
    material->SetTexture({1, 1, {Red, 0, 0, 255}});
    return material;
  }

  TForm fForm{nullptr};
  TFrameRecorder fRecorder;
};

}  // namespace

// Logical units become pixels as the client area becomes the frame (here at twice the density);
// edges are rounded, so that viewports side by side meet; what lies beyond the frame is cut off.
TEST_F(FramePlanTest, EachSceneLiesWhereItsViewportStandsInTheFramesPixels) {
  const struct {
    TPointF At;
    float Width, Height;
    TPixelRect Area, Visible;
  } cases[] = {
      {{0, 0}, 213.3f, 480, {0, 0, 427, 960}, {0, 0, 427, 960}},
      {{213.3f, 0}, 213.3f, 480, {427, 0, 426, 960}, {427, 0, 426, 960}},  // meets the first
      {{-10, 400}, 100, 100, {-20, 800, 200, 200}, {0, 800, 180, 160}},    // partly beyond the frame
  };
  for (const auto& c : cases) AddViewport(c.At, c.Width, c.Height);
  AddViewport({640, 0}, 100, 100);  // wholly beyond: left out
  const TFrame& frame = fRecorder.Record(fForm, {1280, 960});
  ASSERT_EQ(frame.Scenes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(frame.Scenes[i].Area, cases[i].Area) << "viewport " << i;
    EXPECT_EQ(frame.Scenes[i].Visible, cases[i].Visible) << "viewport " << i;
  }
}

TEST_F(FramePlanTest, AViewportAlignedToTheClientAreaFillsItWhereverItsPositionSays) {
  TViewport3D* viewport = AddViewport({100, 100}, 10, 10);
  viewport->SetAlign(TAlignLayout::Client);
  fForm.AfterConstruction();
  const TFrame& frame = fRecorder.Record(fForm, {640, 480});
  ASSERT_EQ(frame.Scenes.size(), 1U);
  EXPECT_EQ(frame.Scenes[0].Area, (TPixelRect{0, 0, 640, 480}));
}

// A clear, fully opaque viewport's cards go straight onto the frame; a coloured or see-through
// one gets a layer; a wholly transparent one is not drawn.
TEST_F(FramePlanTest, OnlyAColouredOrSeeThroughSceneNeedsALayer) {
  const struct {
    TAlphaColor Colour;
    float Opacity;
    bool Layered;
  } cases[] = {{claNull, 1, false}, {0x80FF0000, 1, true}, {claNull, 0.5f, true}, {0xFFFFFFFF, 2, true}};
  for (const auto& c : cases) {
    TViewport3D* viewport = AddViewport({}, 10, 10);
    viewport->SetColor(c.Colour);
    viewport->SetOpacity(c.Opacity);
  }
  AddViewport({}, 10, 10)->SetOpacity(0);
  const TFrame& frame = fRecorder.Record(fForm, {640, 480});
  ASSERT_EQ(frame.Scenes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(frame.Scenes[i].Layered, cases[i].Layered) << "viewport " << i;
    EXPECT_EQ(frame.Scenes[i].Colour, cases[i].Layered ? Premultiplied(cases[i].Colour) : glm::vec4(0));
    EXPECT_EQ(frame.Scenes[i].Opacity, std::min(cases[i].Opacity, 1.0f));
  }
}

// Evenly spaced points are the row themselves, along the stretch between the first and the last
// (the usual two at 0 and 1 leave the gradient's own positions bit for bit); others are evaluated
// into a fine row once, and again only when the points change.
TEST(FrameFillTest, AGradientBecomesTheSmallestRowOfColoursThatDrawsIt) {
  TBrush brush{TBrushKind::Gradient, 0, {{{0xFFFF0000, 0}, {0xFF0000FF, 1}}, {0.5f, 1}, {0.49999997f, 0}}};
  TFrameFillRecorder recorder;
  TFrameFill fill = recorder.Record(brush);
  ASSERT_EQ(fill.Colours.size(), 2U);
  EXPECT_EQ(fill.Colours[0], Premultiplied(0xFFFF0000));
  EXPECT_EQ(fill.Colours[1], Premultiplied(0xFF0000FF));
  EXPECT_EQ(fill.Start, (TPointF{0.5f, 1}));
  EXPECT_EQ(fill.Stop, (TPointF{0.49999997f, 0}));
  const std::uint64_t version = fill.Version;
  EXPECT_EQ(recorder.Record(brush).Version, version) << "the same points keep their row";

  brush.Gradient = {{{0xFFFF0000, 0.2f}, {0xFF00FF00, 0.5f}, {0xFF0000FF, 0.8f}}, {0, 0}, {0, 1}};
  fill = recorder.Record(brush);
  EXPECT_EQ(fill.Colours.size(), 3U);
  EXPECT_NE(fill.Version, version);
  EXPECT_NEAR(fill.Start.Y, 0.2f, 1e-6f);
  EXPECT_NEAR(fill.Stop.Y, 0.8f, 1e-6f);

  brush.Gradient.Points[1].Offset = 0.3f;
  fill = recorder.Record(brush);
  ASSERT_EQ(fill.Colours.size(), static_cast<std::size_t>(TFrameFillRecorder::kBakedColours));
  EXPECT_EQ(fill.Start, (TPointF{0, 0}));
  for (int i : {0, 1000, 1228, 2047, 4095}) {
    const float t = static_cast<float>(i) / (TFrameFillRecorder::kBakedColours - 1);
    EXPECT_EQ(fill.Colours[static_cast<std::size_t>(i)], GradientColour(brush.Gradient, t)) << "at " << t;
  }

  brush.Gradient.Points.resize(1);
  fill = recorder.Record(brush);
  EXPECT_TRUE(fill.Colours.empty()) << "one point is one colour";
  EXPECT_EQ(fill.Colour, Premultiplied(0xFFFF0000));
}

// A renderer uploads textures only when their version changes: the same materials keep theirs
// from frame to frame and scene to scene, and a material's new image gives a new one.
TEST_F(FramePlanTest, TexturesKeepTheirVersionUntilAnImageChanges) {
  TTextureMaterialSource* red = AddTexture(255);
  TTextureMaterialSource* dark = AddTexture(16);
  for (TViewport3D* viewport : {AddViewport({}, 10, 10), AddViewport({10, 0}, 10, 10)}) {
    AddCard(viewport, red);
    AddCard(viewport, dark);
  }
  TFrame frame = fRecorder.Record(fForm, {640, 480});
  const TFrameTextures first = frame.Scenes[0].Textures;
  EXPECT_EQ(first.Layers, 2);
  EXPECT_EQ(frame.Scenes[1].Textures.Version, first.Version);
  EXPECT_EQ(std::vector<std::uint8_t>(first.Pixels.begin(), first.Pixels.end()),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 16, 0, 0, 255}));
  EXPECT_EQ(fRecorder.Record(fForm, {640, 480}).Scenes[0].Textures.Version, first.Version);
  dark->SetTexture({1, 1, {16, 0, 0, 128}});
  frame = fRecorder.Record(fForm, {640, 480});
  EXPECT_NE(frame.Scenes[0].Textures.Version, first.Version);
  EXPECT_EQ(frame.Scenes[0].Textures.Pixels[4], 8) << "premultiplied";
}

TEST_F(FramePlanTest, OnlyTexturesOfOneSizeCanBeDrawn) {
  TViewport3D* viewport = AddViewport({}, 10, 10);
  AddCard(viewport, AddTexture(255));
  TTextureMaterialSource* larger = AddTexture(0);
  larger->SetTexture({2, 1, std::vector<std::uint8_t>(8, 255)});
  AddCard(viewport, larger);
  EXPECT_THROW(fRecorder.Record(fForm, {640, 480}), std::invalid_argument);
}
