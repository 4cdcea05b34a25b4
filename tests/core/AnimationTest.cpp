/*
 * Drives animations through a form's clock, ticked by hand so that no real time passes. Starting
 * an animation looks up its property path on its parent and writes the start value; ticks then
 * move its time between 0 and the duration, and the value follows from that time. The first tests
 * use one plain animation on a dummy, and the later ones run the main window and compare its
 * motion with curves computed independently here.
 */
#include "core/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/Form.h"
#include "core/Random.h"
#include "principale.h"

using namespace framework;
using namespace std::chrono_literals;

namespace {
// Rounds to the nearest nanosecond, where a cast would cut toward zero and could lose one from a
// decimal fraction stored slightly low.
std::chrono::nanoseconds Seconds(double seconds) {
  return std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}
}  // namespace

// Quadratic is the square of the progress p, and sinusoidal is 1 - cos(p · π / 2), so halfway
// gives 0.25 and about 0.293.
TEST(AnimationTest, EasingsOfTheInType) {
  struct Case {
    TInterpolationType Interpolation;
    double Progress;
    double Eased;
  };
  for (Case c : {Case{TInterpolationType::Linear, 0.25, 0.25}, Case{TInterpolationType::Quadratic, 0.5, 0.25},
                 Case{TInterpolationType::Quadratic, 1, 1}, Case{TInterpolationType::Sinusoidal, 0, 0},
                 Case{TInterpolationType::Sinusoidal, 0.5, 1 - std::cos(std::numbers::pi / 4)},
                 Case{TInterpolationType::Sinusoidal, 1, 1}})
    EXPECT_NEAR(Ease(c.Interpolation, c.Progress), c.Eased, 1e-12);
}

namespace {

// A form holding one linear 0 → 1 animation of a dummy's X over one second.
class OneAnimation : public testing::Test {
 protected:
  // The form owns both components, so the raw pointers stay good for the whole test. The animation
  // acts on its parent, which is why the path Position.X refers to the dummy.
  void SetUp() override {
    fDummy = new TDummy(&fForm);
    fDummy->SetParent(&fForm);
    fAnimation = new TFloatAnimation(&fForm);
    fAnimation->SetParent(fDummy);
    fAnimation->SetPropertyName("Position.X");
    fAnimation->SetStartValue(0);
    fAnimation->SetStopValue(1);
    fAnimation->SetDuration(1);
    fAnimation->SetEnabled(true);
    fAnimation->OnProcess = [this](TComponent*) { ++fProcessed; };
  }

  TForm fForm{nullptr};
  TDummy* fDummy = nullptr;
  TFloatAnimation* fAnimation = nullptr;
  int fProcessed = 0;
};

}  // namespace

TEST_F(OneAnimation, TimeTurnsOrRestartsAtTheEndsAndNeverOvershoots) {
  // One tick: the time handed to the clock, then the animation's time and direction expected after
  // it.
  struct Step {
    double Elapsed;
    double Time;
    bool Reversing;
  };
  struct Case {
    const char* Name;
    bool Loop;
    bool AutoReverse;
    std::vector<Step> Steps;
    bool RunningAfter;
  };
  // Time left over at an end is dropped, not carried past it. In the first case 0.4 + 5 stops at 1
  // and turns, so 0.3 more gives 0.7; in the loop without reverse, 0.6 + 0.6 restarts at 0, not at
  // 0.2.
  const Case cases[] = {
      {"late tick clamps at the end and turns", true, true, {{0.4, 0.4, false}, {5, 1, true}, {0.3, 0.7, true}}, true},
      {"reverse clamps at zero and turns",
       true,
       true,
       {{1, 1, true}, {0.25, 0.75, true}, {2, 0, false}, {0.5, 0.5, false}},
       true},
      {"loop without reverse restarts", true, false, {{0.6, 0.6, false}, {0.6, 0, false}, {0.3, 0.3, false}}, true},
      {"no loop stops at the end", false, false, {{0.7, 0.7, false}, {0.7, 1, false}}, false},
      {"non-positive time does nothing", true, true, {{0.5, 0.5, false}, {0, 0.5, false}, {-1, 0.5, false}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fAnimation->SetLoop(c.Loop);
    fAnimation->SetAutoReverse(c.AutoReverse);
    // The cases share one animation, so each relies on starting afresh at time 0 and going
    // forward, though the first one ends at 0.7 in reverse.
    fAnimation->Start();
    for (const Step& step : c.Steps) {
      fForm.AnimationClock().Tick(Seconds(step.Elapsed));
      EXPECT_NEAR(fAnimation->CurrentTime(), step.Time, 1e-12);
      EXPECT_EQ(fAnimation->Reversing(), step.Reversing);
      EXPECT_FLOAT_EQ(fDummy->Position().X(), static_cast<float>(step.Time)) << "the value is a function of time";
    }
    EXPECT_EQ(fAnimation->Running(), c.RunningAfter);
    fAnimation->Stop();
  }
}

// A clock stepped by hand may be handed any time at all: its sum stops at the largest it can
// hold rather than wrap round to a negative time, and its animations stay within their ends.
TEST_F(OneAnimation, TheLargestTicksNeitherWrapTheClockNorOvershoot) {
  fAnimation->SetLoop(true);
  fAnimation->SetAutoReverse(true);
  fAnimation->Start();
  TAnimationClock& clock = fForm.AnimationClock();
  const auto largest = std::chrono::nanoseconds::max();
  // The animation's time goes 0.5, 1, 0, 1, 0.75, 0: each huge tick lands on an end and turns
  // there. The clock is already full after the first of them, so the later short ticks must leave
  // its sum unchanged.
  for (auto elapsed : {500ms, 1000ms, 250ms}) {
    clock.Tick(elapsed);
    clock.Tick(largest);
    EXPECT_EQ(clock.Time(), largest);
    EXPECT_GE(fAnimation->CurrentTime(), 0);
    EXPECT_LE(fAnimation->CurrentTime(), 1);
  }
}

TEST_F(OneAnimation, StartsOnLoadingWritingItsStartValueAndFiringAtOnce) {
  // A value other than the start value, so that the write made on loading can be seen.
  fDummy->Position().SetX(0.5f);
  fForm.AfterConstruction();
  EXPECT_TRUE(fAnimation->Running());
  EXPECT_EQ(fDummy->Position().X(), 0.0f);
  EXPECT_EQ(fProcessed, 1);
  fForm.AnimationClock().Tick(10ms);
  fForm.AnimationClock().Tick(10ms);
  EXPECT_EQ(fProcessed, 3) << "fires on every tick";
}

TEST_F(OneAnimation, PropertyPathIsMatchedWithoutRegardToCaseAndMustExist) {
  struct Case {
    const char* Path;
    bool Starts;
  };
  // A wrong name in either part of the path prevents the start. Position alone names an object,
  // not a float, yet it exists, and that is enough to start.
  for (Case c : {Case{"position.x", true}, Case{"POSITION.X", true}, Case{"Position.W", false},
                 Case{"Positio.X", false}, Case{"Width.X", false}, Case{"Position", true}, Case{"", false}}) {
    fAnimation->SetPropertyName(c.Path);
    fAnimation->Start();
    EXPECT_EQ(fAnimation->Running(), c.Starts) << c.Path;
    // Clears the running state, so that a path that fails cannot pass for running because of the
    // case before it.
    fAnimation->Stop();
  }
}

TEST_F(OneAnimation, ANonFloatPropertyIsNeverWrittenYetTheAnimationRuns) {
  fDummy->SetTag(5);
  fAnimation->SetPropertyName("tag");
  fAnimation->Start();
  fForm.AnimationClock().Tick(500ms);
  EXPECT_TRUE(fAnimation->Running());
  EXPECT_EQ(fDummy->Tag(), 5);
  // Once for the start and once for the tick, although no value was written.
  EXPECT_EQ(fProcessed, 2);
}

TEST(AnimationClockTest, IntervalFollowsTheFrameRateWithinItsLimits) {
  EXPECT_EQ(TAnimationClock::IntervalMs(), 10);
  // Not the plain quotient: 1000 / 30 would be 33.3 ms.
  EXPECT_EQ(TAnimationClock::IntervalMs(30), 30);
  EXPECT_EQ(TAnimationClock::IntervalMs(1), 200);    // held at 5
  EXPECT_EQ(TAnimationClock::IntervalMs(1000), 10);  // held at 100
}

// The parent tree releases what the form does not own only after the form's own components and
// its clock have gone; an animation that leaves the form's tree takes the clock's address with it.
TEST(AnimationClockTest, AnimationsThatOutliveTheirClockLetGoOfIt) {
  auto* form = new TForm(nullptr);
  // Without an owner, these two belong to whichever parent holds them last. The form releases
  // child, and elsewhere releases emigrant at the end of the test.
  auto* child = new TFloatAnimation(nullptr);
  auto* emigrant = new TFloatAnimation(nullptr);
  TTreeComponent elsewhere(nullptr);
  for (TFloatAnimation* animation : {child, emigrant}) {
    animation->SetParent(form);
    animation->SetPropertyName("Tag");
    animation->Start();
    ASSERT_TRUE(animation->Running());
  }
  emigrant->SetParent(&elsewhere);
  delete form;  // releases child, which must not reach the clock (AddressSanitizer tells)
  EXPECT_FALSE(emigrant->Running()) << "an animation with no clock does not run";
}

namespace {

// The main window, started as the application starts it, with its clock advanced by hand.
class SceneMotion : public testing::Test {
 protected:
  void SetUp() override {
    // The seed is set before loading, so that anything drawn from it while the window starts comes
    // out the same on each run.
    fWindow.SetSeed(5);
    fWindow.AfterConstruction();
  }
  void Advance(double seconds) {
    // A span that is not a whole number of ticks is rounded up to the next one. Seconds rounds
    // away the residue of subtracting doubles, which could otherwise add a tick.
    for (auto t = 0ms; t < Seconds(seconds); t += 10ms) fWindow.AnimationClock().Tick(10ms);
  }
  float Z() const { return fWindow.Dummy->Position().Z(); }
  float Angle() const { return fWindow.Dummy->RotationAngle().Y(); }

  TfPrincipale fWindow{nullptr};
};

// Signed angle in −180 … 180, so that 310° reads as −50°.
double Signed(double degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Expected Z: 5 s from -7 to 7 on a sinusoidal curve, then back the same way. Time is folded onto
// the outward half, so 7.5 s reads as 2.5 s and gives about -2.90.
double Glide(double t) {
  t = std::fmod(t, 10.0);
  if (t > 5) t = 10 - t;
  return -7 + 14 * (1 - std::cos(std::numbers::pi * t / 10));
}

// Expected angle: 6 s from -50° to 50° on a quadratic curve, then back. At 7.5 s the folded time
// is 4.5 s, and -50 + 100 · 0.5625 gives 6.25°.
double Swing(double t) {
  t = std::fmod(t, 12.0);
  if (t > 6) t = 12 - t;
  return -50 + 100 * (t / 6) * (t / 6);
}

}  // namespace

TEST_F(SceneMotion, TheMeadowStartsNearAndTurnedLeft) {
  EXPECT_EQ(Z(), -7.0f);
  EXPECT_FLOAT_EQ(Angle(), 310.0f);
}

TEST_F(SceneMotion, GlideAndSwingFollowTheirCurvesAndRepeatEveryMinute) {
  double now = 0;
  // The glide repeats after 10 s and the swing after 12 s, so both are back at their start
  // together at 60 s; 65 s checks that they go on from there.
  for (double t : {0.5, 5.0, 6.0, 7.5, 10.0, 12.0, 33.3, 60.0, 65.0}) {
    Advance(t - now);
    now = t;
    EXPECT_NEAR(Z(), Glide(t), 1e-3) << "t = " << t;
    EXPECT_NEAR(Signed(Angle()), Swing(t), 1e-3) << "t = " << t;
  }
}

TEST_F(SceneMotion, TheTickerAsksForARepaintOnEveryTickAndChangesNothing) {
  const int tag = fWindow.Viewport3D->Tag();
  // With the glide and the swing stopped, a repaint request cannot come from their moving the
  // scene.
  fWindow.FloatAnimation1->Stop();
  fWindow.FloatAnimation2->Stop();
  for (int i = 0; i < 30; ++i) {
    // Painting clears the request, so each tick has to raise it anew.
    fWindow.Viewport3D->Paint();
    fWindow.AnimationClock().Tick(10ms);
    EXPECT_TRUE(fWindow.Viewport3D->NeedsRepaint()) << "tick " << i;
  }
  EXPECT_EQ(fWindow.Viewport3D->Tag(), tag);
  EXPECT_TRUE(fWindow.FloatAnimation->Running());
}

// Some 28 hours of 10 ms ticks: the glide and the swing are still on their curves.
TEST_F(SceneMotion, TenMillionTicksLeaveTheMotionOnItsCurves) {
  Advance(100'000 + 3.37);
  // Folded, this is 3.37 s into the glide, going out, and 7.37 s into the swing, coming back, so
  // both directions are checked.
  const double t = 100'000 + 3.37;
  EXPECT_NEAR(Z(), Glide(t), 1e-3);
  EXPECT_NEAR(Signed(Angle()), Swing(t), 1e-3);
}
