// What only the OpenGL renderer has: its errors caught and counted, and its objects named for
// debuggers. The pixel rules it keeps with every renderer are RendererRules.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Pictures.h"
#include "core/FrameRecorder.h"
#include "device/DeviceError.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlObject.h"
#include "device/gl/GlRenderer.h"

using namespace framework;

namespace {

class GlRendererTest : public testing::Test {
 protected:
  bool Paint(TForm& form, int width, int height) {
    return fRenderer.Draw(fRecorder.Record(form, fRenderer.FrameSize({width, height})));
  }
  TBitmap Render(TForm& form) {
    EXPECT_TRUE(Paint(form, form.ClientWidth(), form.ClientHeight()));
    return fRenderer.ReadPixels();
  }

  GlRenderer fRenderer{std::make_unique<OffscreenGlContext>()};
  TFrameRecorder fRecorder;
};

}  // namespace

// Debug output need only speak in a debug context, and a driver may keep it silent in another;
// the error flags are always kept. Either way an error counts once.
TEST_F(GlRendererTest, AnOpenGlErrorIsCaughtAndCountedOnce) {
  auto window = EmptyWindow();
  for (bool debugOutput : {true, false}) {
    if (!debugOutput) glDisable(GL_DEBUG_OUTPUT);
    const int before = fRenderer.Errors().Count();
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
    Render(*window);
    EXPECT_EQ(fRenderer.Errors().Count(), before + 1) << (debugOutput ? "with" : "without") << " debug output";
  }
}

// A driver out of memory leaves the picture incomplete: the frame fails with one line that says
// so, and the error is not said besides.
TEST_F(GlRendererTest, ADriverOutOfMemoryFailsTheFrameInOneLine) {
  auto window = EmptyWindow();
  GlBuffer huge("more than any machine has", GL_ARRAY_BUFFER);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr{1} << 46, nullptr, GL_STREAM_DRAW);
  testing::internal::CaptureStderr();
  try {
    Paint(*window, 64, 48);
    ADD_FAILURE() << "the frame was drawn";
  } catch (const DeviceError& error) {
    EXPECT_NE(std::string(error.what()).find("ran out of memory"), std::string::npos) << error.what();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A debugger shows each OpenGL object by the name of what it holds. The objects are found through
// what a frame of the gradient alone leaves bound: its program and vertex array, the buffer the
// cards' vertices go to, and the framebuffers the frame is resolved from and into.
TEST_F(GlRendererTest, DebuggersSeeEachKindOfObjectByName) {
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

// Two thousand frames with the meadow moving and the framebuffer changing size under it, down
// to a single pixel and to nothing at all: the driver reports no error, and the view is whole
// again afterwards.
TEST_F(GlRendererTest, ManyFramesThroughChangingSizesRaiseNoOpenGlError) {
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
