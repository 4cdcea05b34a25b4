// The run of an application's main form: its surface with the renderer drawing there, and the frame
// loop that drives them.
#pragma once

#include <utility>

#include "core/FrameLoop.h"
#include "device/Application.h"
#include "device/Device.h"

namespace framework {

struct TApplication::TMainRun {
  TMainRun(TSurfaceWithRenderer Surface, TForm& Form, const TLoopSettings& Settings)
      : Opened(std::move(Surface)), Loop(Form, *Opened.Surface, *Opened.Renderer, Settings) {}

  TSurfaceWithRenderer Opened;
  TFrameLoop Loop;
};

}  // namespace framework
