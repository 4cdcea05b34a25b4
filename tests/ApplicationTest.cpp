// The application object driving real forms offscreen, and how it ends when the platform fails.
#include "framework/device/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "framework/core/MaterialSource.h"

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
