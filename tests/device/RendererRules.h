// The rules of the picture that every renderer keeps, whatever its API: a suite over a renderer
// factory, instantiated for each renderer a system has (RendererRulesGl.cpp on Linux, and the
// Windows test program for Direct3D 11 and OpenGL).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/FrameRecorder.h"
#include "core/Renderer.h"

struct TRendererMaker {
  const char* Name;
  // Throws when the renderer cannot be had here.
  std::unique_ptr<framework::TRenderer> (*Make)();
};

class RendererRules : public testing::TestWithParam<TRendererMaker> {
 protected:
  // Records Form into a frame of the given pixel size and draws it, as the frame loop does.
  bool Paint(framework::TForm& Form, int Width, int Height) {
    return fRenderer->Draw(fRecorder.Record(Form, fRenderer->FrameSize({Width, Height})));
  }
  framework::TBitmap Render(framework::TForm& Form) {
    EXPECT_TRUE(Paint(Form, Form.ClientWidth(), Form.ClientHeight()));
    return fRenderer->ReadPixels();
  }

  std::unique_ptr<framework::TRenderer> fRenderer = GetParam().Make();
  framework::TFrameRecorder fRecorder;
};

// Names each instance's tests after the renderer they run on.
std::string RendererName(const testing::TestParamInfo<TRendererMaker>& Info);

inline void PrintTo(const TRendererMaker& Kind, std::ostream* Out) { *Out << Kind.Name; }
