// The application object driving real forms offscreen, and how it ends when the platform fails.
#include "device/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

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
