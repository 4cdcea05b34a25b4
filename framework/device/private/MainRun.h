// The run of an application's main form: its device and the frame loop that drives it there.
#pragma once

#include <utility>

#include "core/FrameLoop.h"
#include "device/Application.h"
#include "device/Device.h"

namespace framework {

struct TApplication::TMainRun {
  TMainRun(TSurfaceWithRenderer Opened, TForm& Form, const TLoopSettings& Settings)
      : Device(std::move(Opened)), Loop(Form, *Device.Surface, *Device.Renderer, Settings) {}

  TSurfaceWithRenderer Device;
  TFrameLoop Loop;
};

}  // namespace framework
