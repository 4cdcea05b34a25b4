// The application object driving real forms offscreen, and how it ends when the platform fails.
#include "device/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Animation.h"
#include "core/MaterialSource.h"

using namespace framework;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

TRunOptions Offscreen(long long frames) {
  TRunOptions options;
  options.Offscreen = true;
  options.FixedTick = std::chrono::milliseconds(10);
  options.FrameLimit = frames;
  return options;
}

// A form whose texture does not decode, as a damaged build would carry.
class TBrokenForm : public TForm {
 public:
  explicit TBrokenForm(TComponent* AOwner) : TForm(AOwner) {
    const std::uint8_t notPng[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    (new TTextureMaterialSource(this))->LoadTextureFromPng(notPng);
  }
};

// Loses its whole client area at the tick after its first frame, as a minimised window does,
// and a moment later is asked to quit from another thread, as a signal would.
class TVanishingForm : public TForm {
 public:
  explicit TVanishingForm(TComponent* AOwner) : TForm(AOwner) {
    auto* ticker = new TFloatAnimation(this);
    ticker->SetParent(this);
    ticker->SetPropertyName("Tag");
    ticker->SetLoop(true);
    ticker->SetEnabled(true);
    ticker->OnProcess = [this](TComponent*) {
      if (AnimationClock().Time() == AnimationClock().Time().zero() || ClientWidth() == 0) return;
      SetClientWidth(0);
      fQuit = std::jthread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      });
    };
  }

 private:
  std::jthread fQuit;
};

// Hears of one scripted event at each tick, so one after each frame, as a screensaver's window
// hears of someone coming back to the desk.
class TScriptedInputForm : public TForm {
 public:
  explicit TScriptedInputForm(TComponent* AOwner) : TForm(AOwner) {
    auto* ticker = new TFloatAnimation(this);
    ticker->SetParent(this);
    ticker->SetPropertyName("Tag");
    ticker->SetLoop(true);
    ticker->SetEnabled(true);
    ticker->OnProcess = [this](TComponent*) {
      if (AnimationClock().Time() > AnimationClock().Time().zero() && fNext < Script.size())
        SDL_PushEvent(&Script[fNext++]);
    };
  }

  static inline std::vector<SDL_Event> Script;

 private:
  std::size_t fNext = 0;
};

SDL_Event KeyPress() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_LSHIFT;
  return event;
}

SDL_Event Click() {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  return event;
}

SDL_Event PointerAt(int X, int Y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = X;
  event.motion.y = Y;
  return event;
}

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

}  // namespace

TEST(ApplicationTest, RunsTheFramesAskedForAndEndsCleanly) {
  TApplication application;
  application.SetRunOptions(Offscreen(3));
  application.Initialize();
  TForm* form = nullptr;
  application.CreateForm(form);
  application.Run();
  EXPECT_EQ(application.ExitCode(), 0);
  EXPECT_EQ(application.FrameCount(), 3);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->AnimationClock().Time(), std::chrono::milliseconds(20)) << "the clock ticks between frames";
}

// With a fixed tick every frame drawn is one tick on from the last; while there is nowhere to draw,
// the clock stands still rather than race ahead with no frame to show for it.
TEST(ApplicationTest, WithAFixedTickNoAreaToDrawInStopsTheClock) {
  TApplication application;
  application.SetRunOptions(Offscreen(1000));
  application.Initialize();
  TVanishingForm* form = nullptr;
  application.CreateForm(form);
  application.Run();
  EXPECT_EQ(application.ExitCode(), 0);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->AnimationClock().Time(), (application.FrameCount() - 1) * std::chrono::milliseconds(10))
      << application.FrameCount() << " frames";
}

// The Nth event of a script comes at the tick before frame N + 1 is drawn, so a run that it ends
// has drawn N + 1 frames.
TEST(ApplicationTest, EndOnInputEndsOnAKeyAClickOrAMoveOfMoreThanAFewPixels) {
  constexpr long long kLimit = 10;
  const struct {
    const char* What;
    bool EndOnInput;
    std::vector<SDL_Event> Script;
    long long Frames;
  } cases[] = {
      {"a key press", true, {PointerAt(300, 200), KeyPress()}, 3},
      {"a click", true, {Click()}, 2},
      {"a move of 10 pixels", true, {PointerAt(300, 200), PointerAt(301, 200), PointerAt(310, 200)}, 4},
      {"a move of 5 pixels from where the pointer first was, in steps of 1",
       true,
       {PointerAt(300, 200), PointerAt(301, 200), PointerAt(302, 200), PointerAt(303, 200), PointerAt(304, 200),
        PointerAt(305, 200)},
       7},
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
    TScriptedInputForm::Script = c.Script;
    TApplication application;
    TRunOptions options = Offscreen(kLimit);
    options.EndOnInput = c.EndOnInput;
    application.SetRunOptions(options);
    application.Initialize();
    TScriptedInputForm* form = nullptr;
    application.CreateForm(form);
    application.Run();
    EXPECT_EQ(application.ExitCode(), 0);
    EXPECT_EQ(application.FrameCount(), c.Frames);
  }
}

// Runs one offscreen frame of a FormClass and expects the run to fail with one line that says
// something about Cause.
template <class FormClass>
void ExpectFailureInOneLine(const std::string& Cause) {
  TApplication application;
  application.SetRunOptions(Offscreen(1));
  application.Initialize();
  FormClass* form = nullptr;
  application.CreateForm(form);
  CaptureStderr();
  application.Run();
  const std::string error = GetCapturedStderr();
  EXPECT_EQ(application.ExitCode(), 1);
  EXPECT_TRUE(OneLine(error)) << error;
  EXPECT_NE(error.find(Cause), std::string::npos) << error;
}

TEST(ApplicationTest, ATextureThatDoesNotDecodeEndsTheRunWithOneLine) { ExpectFailureInOneLine<TBrokenForm>("PNG"); }

TEST(ApplicationTest, WithoutOpenGl33TheRunEndsWithOneLine) {
  setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
  ExpectFailureInOneLine<TForm>("OpenGL 3.3");
  unsetenv("MESA_GL_VERSION_OVERRIDE");
}
