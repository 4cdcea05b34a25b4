// No window at all: frames stay in the renderer, to be read back. Needs no display server; the
// system's quit requests are all that can happen to it.
#pragma once

#include "core/Surface.h"
#include "device/sdl/SdlEvents.h"

namespace framework {

class OffscreenSurface : public TSurface {
 public:
  // Client is in logical units, drawn one pixel each.
  explicit OffscreenSurface(TSize Client) : fSize(Client) {}

  TSurfaceEvents Pump(std::chrono::milliseconds Timeout) override { return PumpSdlEvents(Timeout, 0, false); }
  bool Shown() const override { return true; }
  TSize ClientSize() const override { return fSize; }
  TSize PixelSize() const override { return fSize; }
  bool FullScreen() const override { return false; }
  void SetFullScreen(bool) override {}

 private:
  TSize fSize;
};

}  // namespace framework
