// The application object driving real forms offscreen, and how it ends when the platform fails.
#include "device/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/MaterialSource.h"

using namespace framework;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

TRunOptions Offscreen(long long frames) {
  TRunOptions options;
  options.Surface = TSurfaceKind::Offscreen;
  options.Loop.FixedTick = std::chrono::milliseconds(10);
  options.Loop.FrameLimit = frames;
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

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

}  // namespace

TEST(ApplicationTest, RunsTheFramesAskedForAndEndsCleanly) {
  TApplication application;
  application.Initialize(Offscreen(3));
  TForm* form = nullptr;
  application.CreateForm(form);
  application.Run();
  EXPECT_EQ(application.ExitCode(), 0);
  EXPECT_EQ(application.FrameCount(), 3);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->AnimationClock().Time(), std::chrono::milliseconds(20)) << "the clock ticks between frames";
}

// What the form is told before its OnCreate sees it, and the picture kept for a screenshot.
TEST(ApplicationTest, PreparesTheFormBeforeItsCreationAndKeepsTheLastFrame) {
  TApplication application;
  TRunOptions options = Offscreen(2);
  options.KeepLastFrame = true;
  application.Initialize(options);
  TForm* form = nullptr;
  int captionSeenOnCreate = 0;
  application.CreateForm(form, [&](TForm& created) {
    created.SetCaption("prepared");
    created.OnCreate = [&](TComponent*) { captionSeenOnCreate = created.Caption() == "prepared"; };
  });
  application.Run();
  EXPECT_EQ(application.ExitCode(), 0);
  EXPECT_EQ(captionSeenOnCreate, 1);
  EXPECT_EQ(application.LastFrame().Width, 640);
  EXPECT_EQ(application.LastFrame().Height, 480);
}

// Runs one offscreen frame of a FormClass and expects the run to fail with one line that says
// something about Cause.
template <class FormClass>
void ExpectFailureInOneLine(const std::string& Cause) {
  TApplication application;
  application.Initialize(Offscreen(1));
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
