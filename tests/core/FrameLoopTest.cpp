// The frame loop's rules, against a surface and a renderer with nothing behind them: when it
// ticks the clock, draws, shows the last picture again, waits, and ends.
#include "core/FrameLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuorGrass.h"
#include "null/NullRenderer.h"
#include "null/NullSurface.h"
#include "principale.h"

using namespace framework;
using namespace std::chrono_literals;

namespace {

constexpr auto kInterval = 10ms;  // the animation clock's timer at its default frame rate

TSurfaceEvents With(bool TSurfaceEvents::*What) {
  TSurfaceEvents events;
  events.*What = true;
  return events;
}
TSurfaceEvents Quit() { return With(&TSurfaceEvents::QuitRequested); }
TSurfaceEvents Closed() { return With(&TSurfaceEvents::CloseRequested); }
TSurfaceEvents Exposed() { return With(&TSurfaceEvents::Exposed); }
TSurfaceEvents Resized() { return With(&TSurfaceEvents::Resized); }
TSurfaceEvents Heard(TUserInput Input) {
  TSurfaceEvents events;
  events.Inputs.push_back(Input);
  return events;
}
// A reproducible run: 10 ms a frame, as many frames as Limit says.
TLoopSettings FixedTick(std::optional<long long> Limit = std::nullopt, bool EndOnInput = false) {
  TLoopSettings settings;
  settings.FixedTick = 10ms;
  settings.FrameLimit = Limit;
  settings.EndOnInput = EndOnInput;
  return settings;
}
TUserInput KeyPress(TKey Key = 0) { return {TUserInput::TKind::Key, Key}; }
TUserInput Click() { return {TUserInput::TKind::Button}; }
TUserInput PointerAt(int X, int Y) { return {TUserInput::TKind::PointerMove, 0, 0, X, Y}; }

// The main window with a few cards, laid out the same each time, on null twins and a clock the
// test moves by hand.
class FrameLoopTest : public testing::Test {
 protected:
  FrameLoopTest() {
    fForm.SetSeed(7);
    fForm.SetBladeCount(3);
    fForm.AfterConstruction();
  }

  TFrameLoop Loop(TLoopSettings Settings = {}) {
    return {fForm, fSurface, fRenderer, std::move(Settings), [this] { return fNow; }};
  }
  // The first card's wind phase: it steps once for each frame recorded.
  float Wind() const {
    for (const auto* child : fForm.Dummy->Children())
      if (const auto* card = dynamic_cast<const TQuorGrass*>(child)) return card->Temps();
    throw std::logic_error("the meadow has no card");
  }
  std::chrono::nanoseconds ClockTime() const { return fForm.AnimationClock().Time(); }
  // Each Pump reports the next of Script, then nothing.
  void Script(std::vector<TSurfaceEvents> Script) {
    fSurface.OnPump = [script = std::move(Script), next = std::size_t{0}]() mutable {
      return next < script.size() ? script[next++] : TSurfaceEvents{};
    };
  }

  TfPrincipale fForm{nullptr};
  NullSurface fSurface;
  NullRenderer fRenderer;
  TFrameLoop::TClock::time_point fNow{};
};

TEST_F(FrameLoopTest, AFixedTickStepsTheClockOncePerFrameAndNeverWaits) {
  const float wind = Wind();
  TLoopSettings settings = FixedTick(5);
  settings.TimeFrames = true;
  TFrameLoop loop = Loop(settings);
  loop.Run();
  EXPECT_EQ(loop.ExitCode(), 0);
  EXPECT_EQ(loop.FrameCount(), 5);
  EXPECT_EQ(ClockTime(), 40ms) << "the first frame shows the scene as it was built";
  EXPECT_EQ(fRenderer.Draws, 5);
  EXPECT_EQ(fRenderer.Presents, 5);
  EXPECT_EQ(fRenderer.Finishes, 5) << "each frame timed is finished on the device first";
  EXPECT_EQ(loop.Stats().Count(), 5);
  EXPECT_NEAR(Wind(), wind + 0.5f, 1e-5f) << "one wind step per frame drawn";
  EXPECT_EQ(fSurface.Waits, std::vector<std::chrono::milliseconds>(5, 0ms));
  EXPECT_EQ(fRenderer.LastFrame.PixelWidth, 640);
  EXPECT_EQ(fRenderer.LastFrame.Scenes.size(), 1U) << "the main window's one viewport";
}

// A quit request's deadline grows with the frames: the loop tells of each turn longer than any
// before it, its frame's present included, so that a slow frame is not taken for a stuck one.
TEST_F(FrameLoopTest, EachTurnLongerThanAnyBeforeIsToldOf) {
  class TSlowRenderer : public NullRenderer {
   public:
    explicit TSlowRenderer(std::function<void()> Present) : fTakeTime(std::move(Present)) {}
    void Present() override { fTakeTime(); }

   private:
    std::function<void()> fTakeTime;
  };
  const std::vector<std::chrono::milliseconds> takes{30ms, 1500ms, 200ms, 1600ms};
  std::size_t frame = 0;
  TSlowRenderer renderer([&] { fNow += takes[frame++]; });
  std::vector<std::chrono::nanoseconds> told;
  TLoopSettings settings = FixedTick(4);
  settings.OnLongerTurn = [&told](std::chrono::nanoseconds Took) { told.push_back(Took); };
  TFrameLoop loop(fForm, fSurface, renderer, settings, [this] { return fNow; });
  loop.Run();
  EXPECT_EQ(told, (std::vector<std::chrono::nanoseconds>{30ms, 1500ms, 1600ms}));
}

// The real clock hands on the time that passed, and the loop sleeps until the next tick is due.
TEST_F(FrameLoopTest, TheRealClockHandsOnTheTimeThatPassed) {
  TFrameLoop loop = Loop();
  EXPECT_TRUE(loop.Turn({}));
  EXPECT_EQ(fRenderer.Draws, 1) << "the first turn shows the scene";
  EXPECT_EQ(loop.NextWait(), kInterval);
  fNow += 25ms;
  loop.Turn({});
  EXPECT_EQ(ClockTime(), 25ms);
  EXPECT_EQ(fRenderer.Draws, 2);
  fNow += 3ms;
  EXPECT_EQ(loop.NextWait(), 7ms);
  loop.Turn({});
  EXPECT_EQ(fRenderer.Draws, 2) << "no tick, nothing asked for a repaint: nothing to draw";
}

// A still picture shown again is the last frame, not a new one, which would move the wind on.
TEST_F(FrameLoopTest, PauseHoldsThePictureAndTheWind) {
  TFrameLoop loop = Loop();
  loop.Turn({});
  fNow += 10ms;
  loop.Turn(Heard(KeyPress(vkSpace)));
  ASSERT_TRUE(fForm.AnimationClock().Paused()) << "Space pauses the main window";
  const float wind = Wind();
  const auto time = ClockTime();
  const int draws = fRenderer.Draws;
  const int presents = fRenderer.Presents;

  fNow += 500ms;
  loop.Turn({});
  EXPECT_EQ(fRenderer.Draws, draws);
  EXPECT_EQ(loop.NextWait(), TFrameLoop::kIdleWait) << "nothing moves: wake only for a quit request";
  loop.Turn(Exposed());
  EXPECT_EQ(fRenderer.Draws, draws) << "the last frame is shown again";
  EXPECT_EQ(fRenderer.Presents, presents + 1);
  EXPECT_EQ(Wind(), wind);
  EXPECT_EQ(ClockTime(), time);

  fSurface.Client = fSurface.Pixels = {800, 600};
  loop.Turn(Resized());
  EXPECT_EQ(fRenderer.Draws, draws + 1) << "a new size needs a new picture";
  EXPECT_EQ(fRenderer.LastFrame.PixelWidth, 800);
  EXPECT_EQ(fForm.ClientWidth(), 800) << "the form follows the surface";
}

// A renderer that lost its picture (a page's context given back) gets the last plan again, even
// once the run is over: the same frame, recorded once, so the wind stays where it was.
TEST_F(FrameLoopTest, APictureLostIsDrawnAgainFromTheLastPlan) {
  {
    TFrameLoop loop = Loop(FixedTick(3));
    fRenderer.OnPictureLost();
    EXPECT_EQ(fRenderer.Draws, 0) << "nothing recorded yet, nothing to draw again";

    loop.Run();
    ASSERT_TRUE(loop.Over());
    const float wind = Wind();
    const TFrame last = fRenderer.LastFrame;
    fRenderer.LastFrame = {};
    fRenderer.OnPictureLost();
    EXPECT_EQ(fRenderer.Draws, 4);
    EXPECT_EQ(fRenderer.Presents, 4);
    EXPECT_EQ(loop.FrameCount(), 3) << "a frame drawn again is not a new one";
    EXPECT_EQ(Wind(), wind);
    EXPECT_EQ(fRenderer.LastFrame.PixelWidth, last.PixelWidth);
    ASSERT_EQ(fRenderer.LastFrame.Scenes.size(), 1U);
    EXPECT_EQ(fRenderer.LastFrame.Scenes[0].Vertices.data(), last.Scenes[0].Vertices.data());
    EXPECT_EQ(fRenderer.LastFrame.Scenes[0].Indices.size(), last.Scenes[0].Indices.size());
  }
  EXPECT_FALSE(fRenderer.OnPictureLost) << "a loop gone answers no more";
}

// Nothing is drawn for no one, yet the clock goes on: the scene is where the clock says when
// the window comes back.
TEST_F(FrameLoopTest, AHiddenSurfaceGetsNothingDrawnAndWakesRarely) {
  TFrameLoop loop = Loop();
  fSurface.IsShown = false;
  for (int i = 0; i < 4; ++i) {
    fNow += 250ms;
    loop.Turn({});
    EXPECT_EQ(loop.NextWait(), TFrameLoop::kIdleWait);
  }
  EXPECT_EQ(fRenderer.Draws, 0);
  EXPECT_EQ(fRenderer.Presents, 0);
  fSurface.IsShown = true;
  loop.Turn(Exposed());
  EXPECT_EQ(fRenderer.Draws, 1);
  EXPECT_EQ(ClockTime(), 1000ms);
}

// With a fixed tick every frame drawn is one tick on from the last; while there is nowhere to
// draw, the clock stands still rather than race ahead with no frame to show for it.
TEST_F(FrameLoopTest, WithAFixedTickNoAreaToDrawInStopsTheClock) {
  TFrameLoop loop = Loop(FixedTick());
  loop.Turn({});
  loop.Turn({});
  fSurface.Pixels = {0, 0};
  for (int i = 0; i < 5; ++i) loop.Turn({});
  EXPECT_EQ(fRenderer.Draws, 2);
  EXPECT_EQ(ClockTime(), 10ms);
  EXPECT_EQ(loop.NextWait(), kInterval) << "nothing to draw: no reason to spin";
  fSurface.Pixels = {640, 480};
  loop.Turn({});
  EXPECT_EQ(fRenderer.Draws, 3);
  EXPECT_EQ(ClockTime(), 20ms);
}

// A run asked to end, by the system or by its window, ends as one that ran its course.
TEST_F(FrameLoopTest, AQuitRequestOrAClosedWindowEndsTheRunAsAsked) {
  for (const auto& [what, ending] : {std::pair{"a quit request", Quit()}, std::pair{"a closed window", Closed()}}) {
    SCOPED_TRACE(what);
    fRenderer = {};
    Script({{}, {}, ending});
    TFrameLoop loop = Loop(FixedTick(100));
    loop.Run();
    EXPECT_EQ(loop.ExitCode(), 0);
    EXPECT_EQ(loop.FrameCount(), 2);
    EXPECT_FALSE(loop.Turn({})) << "an ended run stays ended";
    EXPECT_EQ(fRenderer.Draws, 2);
  }
}

TEST_F(FrameLoopTest, ALostLentWindowEndsTheRunWithStatus1) {
  fSurface.OnPump = [this] {
    if (fRenderer.Draws == 2) fSurface.GoneReason = "the lent window is gone";
    return TSurfaceEvents{};
  };
  TFrameLoop loop = Loop(FixedTick(100));
  loop.Run();
  EXPECT_EQ(loop.ExitCode(), 1);
  EXPECT_EQ(loop.Error(), "the lent window is gone");
  EXPECT_EQ(loop.FrameCount(), 2);
}

// A frame too large for the memory there is ends the run in words, not as std::bad_alloc.
TEST_F(FrameLoopTest, AFrameWithoutMemoryEndsTheRunSayingSo) {
  class TStarvedRenderer : public NullRenderer {
   public:
    bool Draw(const TFrame&) override { throw std::bad_alloc(); }
  } renderer;
  TFrameLoop loop(fForm, fSurface, renderer, FixedTick(3), [this] { return fNow; });
  loop.Run();
  EXPECT_EQ(loop.ExitCode(), 1);
  EXPECT_EQ(loop.Error(), "not enough memory to draw the frame");
}

// The Nth event of a script comes after N frames, so a run that it ends has drawn N frames.
TEST_F(FrameLoopTest, EndOnInputEndsOnAKeyAClickOrAMoveOfMoreThanAFewPixels) {
  constexpr long long kLimit = 10;
  const struct {
    const char* What;
    bool EndOnInput;
    std::vector<TUserInput> Script;
    long long Frames;
  } cases[] = {
      {"a key press", true, {PointerAt(300, 200), KeyPress()}, 2},
      {"a click", true, {Click()}, 1},
      {"a move of 10 pixels", true, {PointerAt(300, 200), PointerAt(301, 200), PointerAt(310, 200)}, 3},
      {"a move of 5 pixels from where the pointer first was, in steps of 1",
       true,
       {PointerAt(300, 200), PointerAt(301, 200), PointerAt(302, 200), PointerAt(303, 200), PointerAt(304, 200),
        PointerAt(305, 200)},
       6},
      {"the pointer where it was, then jittering by a pixel or two",
       true,
       {PointerAt(300, 200), PointerAt(301, 200), PointerAt(299, 199), PointerAt(300, 202), PointerAt(296, 200)},
       kLimit},
      {"input, when not asked to end on it",
       false,
       {PointerAt(300, 200), PointerAt(600, 400), Click(), KeyPress()},
       kLimit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<TSurfaceEvents> script(1);
    for (const TUserInput& input : c.Script) script.push_back(Heard(input));
    Script(script);
    TFrameLoop loop = Loop(FixedTick(kLimit, c.EndOnInput));
    loop.Run();
    EXPECT_EQ(loop.ExitCode(), 0);
    EXPECT_EQ(loop.FrameCount(), c.Frames);
  }
}

// The form asks for full screen with its keys; the window manager may leave it on its own.
TEST_F(FrameLoopTest, FullScreenFollowsTheFormAndTheWindowManager) {
  TFrameLoop loop = Loop();
  loop.Turn(Heard(KeyPress(vkF11)));
  EXPECT_TRUE(fSurface.IsFullScreen);
  fSurface.IsFullScreen = false;
  loop.Turn(Resized());
  EXPECT_FALSE(fForm.FullScreen());
  EXPECT_FALSE(fSurface.IsFullScreen);

  // The resize that entering full screen brought, heard with the key that leaves it.
  loop.Turn(Heard(KeyPress(vkF11)));
  TSurfaceEvents both = Heard(KeyPress(vkF11));
  both.Resized = true;
  loop.Turn(both);
  EXPECT_FALSE(fForm.FullScreen());
  EXPECT_FALSE(fSurface.IsFullScreen) << "the key's toggle stands";
}

// A frame-rate limit: the loop sleeps in the surface's Pump until the next frame is due, and the
// clock hands on the real time between frames. The surface here wakes 1 ms after each timeout,
// as a busy system does: frames are due a period apart from the first, so the lateness does not
// add up.
TEST_F(FrameLoopTest, AFrameRateLimitSleepsUntilTheNextFrameAndKeepsToRealTime) {
  fSurface.OnPump = [this] {
    fNow += fSurface.Waits.back() + 1ms;
    return TSurfaceEvents{};
  };
  const auto start = fNow;
  TLoopSettings settings;
  settings.FrameLimit = 21;
  settings.MaxFramesPerSecond = 20;
  settings.TimeFrames = true;
  TFrameLoop loop = Loop(settings);
  loop.Run();
  ASSERT_EQ(loop.FrameCount(), 21);
  // The first wait is the clock's first tick, 10 ms; then one wait of a frame period, less the
  // last wake-up's lateness, per frame.
  std::vector<std::chrono::milliseconds> waits{kInterval, 39ms};
  waits.resize(21, 49ms);
  EXPECT_EQ(fSurface.Waits, waits) << "one sleep per frame, never a turn that spins";
  EXPECT_EQ(fNow - start, 1001ms) << "20 frames a second: the 21st drawn a second after the first";
  EXPECT_EQ(ClockTime(), 1001ms) << "the clock keeps to real time";
  EXPECT_DOUBLE_EQ(loop.FramesPerSecond(), 20 / 0.99) << "the pace counted from the first frame shown, 11 ms in";
}

// Under a limit a fixed tick still steps the clock once per frame, so a limited run draws the
// very frames of an unlimited one, only further apart.
TEST_F(FrameLoopTest, AFrameRateLimitKeepsAFixedTickReproducible) {
  const float wind = Wind();
  fSurface.OnPump = [this] {
    fNow += fSurface.Waits.back();
    return TSurfaceEvents{};
  };
  const auto start = fNow;
  TLoopSettings settings = FixedTick(5);
  settings.MaxFramesPerSecond = 25;
  TFrameLoop loop = Loop(settings);
  loop.Run();
  EXPECT_EQ(loop.FrameCount(), 5);
  EXPECT_EQ(ClockTime(), 40ms);
  EXPECT_NEAR(Wind(), wind + 0.5f, 1e-5f);
  EXPECT_EQ(fNow - start, 160ms) << "4 periods of 40 ms between the 5 frames";
}

// A browser turns the loop once per animation frame, 60 a second give or take a few
// milliseconds; a limit skips the turns that come too early. Over two seconds the frames drawn
// are the limit's, however the turns jitter, and never more than it allows.
TEST_F(FrameLoopTest, AFrameRateLimitPacesTheTurnsOfAHost) {
  constexpr int kTurns = 120;
  const struct {
    int Limit;
    std::chrono::microseconds Jitter;
    int Frames;
  } cases[] = {{30, 0us, 60}, {30, 2ms, 60},  {45, 2ms, 90},  {20, 3ms, 40},
               {15, 5ms, 30}, {60, 2ms, 120}, {100, 2ms, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE("at most " + std::to_string(c.Limit) + " frames a second, turns off by up to " +
                 std::to_string(c.Jitter.count()) + " us");
    fRenderer = {};
    const auto start = fNow;
    TLoopSettings settings;
    settings.MaxFramesPerSecond = c.Limit;
    TFrameLoop loop = Loop(settings);
    for (int i = 0; i < kTurns; ++i) {
      // On time, late or early in turn.
      fNow = start + i * 16'667us + ((i + 1) % 3 - 1) * c.Jitter;
      loop.Turn({});
    }
    EXPECT_EQ(fRenderer.Draws, c.Frames);
    fNow = start + kTurns * 16'667us;
  }
}

}  // namespace
