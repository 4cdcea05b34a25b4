/*
 * Checks how a grass card sways: drawing it adds 0.1 to its phase, then adds a hundredth of the
 * phase's sine to the X of its two top corners. The fixture parents blades to one viewport and
 * steps them by painting it, so a frame shows the corners as the frame before left them. The long
 * test skips the viewport and calls Render directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "QuorGrass.h"
#include "core/Viewport3D.h"

using framework::TPoint3D;

namespace {

// A viewport with cards in it, painted frame by frame as the application paints it.
class Wind : public testing::Test {
 protected:
  TQuorGrass* AddBlade(float temps = 0) {
    auto* blade = new TQuorGrass(nullptr);
    blade->SetWidth(5);
    blade->SetHeight(5);
    blade->SetDepth(0);
    blade->SetMaterialSource(&fMaterial);
    blade->SetParent(&fViewport);
    blade->SetTemps(temps);
    return blade;
  }
  void DrawFrames(int count) {
    for (int i = 0; i < count; ++i) fViewport.Paint();
  }
  static TPoint3D Corner(const TQuorGrass& blade, int index) { return blade.Data().VertexBuffer().Vertices(index); }

  // Left and right edges of the top of what the last frame drew, in scene units.
  std::pair<float, float> DrawnTopEdge() const {
    // The bounds start inverted and far out, so the first top vertex replaces both.
    float left = 1e9f;
    float right = -1e9f;
    for (const auto& v : fViewport.Context().Vertices())
      if (v.TexCoord.y == 0) {
        left = std::min(left, v.Position.x);
        right = std::max(right, v.Position.x);
      }
    return {left, right};
  }

  framework::TViewport3D fViewport{nullptr};
  framework::TTextureMaterialSource fMaterial{nullptr};
};

// Steps the wind without a scene, as fast as the arithmetic goes.
class FreeBlade : public TQuorGrass {
 public:
  FreeBlade() : TQuorGrass(nullptr) {}
  using TQuorGrass::Render;
};

}  // namespace

TEST_F(Wind, TheFirstDrawShowsTheCardAsItIsThenMovesTheTopCorners) {
  TQuorGrass* blade = AddBlade();
  fViewport.Paint();
  EXPECT_EQ(DrawnTopEdge(), std::make_pair(-2.5f, 2.5f)) << "drawn undisplaced";

  EXPECT_EQ(blade->Temps(), 0.1f);
  // Compared exactly, so the arithmetic must match step for step: the sine is taken in double of
  // the phase as stored in float, and the sum is narrowed once. The left corner goes from -1 to
  // about -0.9990.
  EXPECT_EQ(Corner(*blade, 0).X, static_cast<float>(-1 + std::sin(static_cast<double>(0.1f)) / 100));
  EXPECT_EQ(Corner(*blade, 1).X, static_cast<float>(1 + std::sin(static_cast<double>(0.1f)) / 100));
  for (int i : {0, 1}) {
    EXPECT_EQ(Corner(*blade, i).Y, -1.0f);
    EXPECT_EQ(Corner(*blade, i).Z, 0.0f);
  }
  EXPECT_EQ(Corner(*blade, 2), (TPoint3D{-1, 1, 0}));
  EXPECT_EQ(Corner(*blade, 3), (TPoint3D{1, 1, 0}));

  fViewport.Paint();
  EXPECT_GT(DrawnTopEdge().second, 2.5f) << "the shift shows at the next draw";
}

TEST_F(Wind, WithoutWindNothingMovesAndTurningItOnContinuesFromThePhase) {
  TQuorGrass* blade = AddBlade(0.3f);
  DrawFrames(5);
  const TPoint3D corner = Corner(*blade, 1);
  const float phase = blade->Temps();
  blade->SetWind(false);
  DrawFrames(50);
  EXPECT_EQ(Corner(*blade, 1), corner);
  EXPECT_EQ(blade->Temps(), phase);

  blade->SetWind(true);
  fViewport.Paint();
  EXPECT_EQ(blade->Temps(), static_cast<float>(static_cast<double>(phase) + 0.1));
  // The shift is added to where the corner stood, not to its place at rest, so the displacement is
  // a running sum of sines.
  EXPECT_EQ(Corner(*blade, 1).X, static_cast<float>(corner.X + std::sin(static_cast<double>(blade->Temps())) / 100));
}

TEST_F(Wind, ABladeThatIsNotDrawnDoesNotSway) {
  TQuorGrass* hidden = AddBlade();
  hidden->SetVisible(false);
  TQuorGrass orphan(nullptr);
  DrawFrames(10);
  EXPECT_EQ(hidden->Temps(), 0.0f);
  EXPECT_EQ(Corner(*hidden, 1).X, 1.0f);
  EXPECT_EQ(orphan.Temps(), 0.0f);
}

TEST_F(Wind, BladesWithTheSamePhaseStayInStep) {
  TQuorGrass* a = AddBlade(0.417f);
  TQuorGrass* b = AddBlade(0.417f);
  // Placing the card elsewhere must leave its own corners alone, since they are kept in the card's
  // local space.
  b->Position().SetX(7);
  b->RotationAngle().SetY(90);
  for (int frame = 0; frame < 500; ++frame) {
    fViewport.Paint();
    ASSERT_EQ(a->Temps(), b->Temps());
    ASSERT_EQ(Corner(*a, 0), Corner(*b, 0));
    ASSERT_EQ(Corner(*a, 1), Corner(*b, 1));
  }
}

// Over a hundred million frames (some 12 days at 100 frames a second) the phase keeps moving
// and the top corners keep swinging within the range the exact sum gives, never drifting off.
TEST(LongWind, CornersStayWithinTheSwayRangeForAHundredMillionFrames) {
  for (float start : {0.0f, 0.999f}) {
    FreeBlade blade;
    blade.SetTemps(start);
    // The sum of sin(start + 0.1k) for k = 1 to n is (cos(start + 0.05) - cos(start + 0.1n +
    // 0.05)) / (2 sin 0.05). Divided by 100, it swings by reach about lean: from phase 0, X runs
    // from about 0.9999 to 1.2000.
    const double lean = std::cos(start + 0.05) / (200 * std::sin(0.05));
    const double reach = 1 / (200 * std::sin(0.05));
    float lowest = 2;
    float highest = 0;
    for (long frame = 0; frame < 100'000'000; ++frame) {
      blade.Render();
      const float x = blade.Data().VertexBuffer().Vertices(1).X;
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
    }
    EXPECT_NEAR(lowest, 1 + lean - reach, 1e-3) << "from phase " << start;
    EXPECT_NEAR(highest, 1 + lean + reach, 1e-3) << "from phase " << start;
    EXPECT_NEAR(blade.Data().VertexBuffer().Vertices(1).X - blade.Data().VertexBuffer().Vertices(0).X, 2, 1e-3);
    // The phase has to wrap: a float left to grow would stall at 2097152, where adding 0.1 rounds
    // back to the same number.
    EXPECT_LT(blade.Temps(), 2 * 3.1415927f);
  }
}
