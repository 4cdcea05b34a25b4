// A window another program made and lends, as a screensaver daemon or the screensaver settings'
// preview does: drawn in at whatever size it has; its keys, title and place stay its owner's.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Surface.h"
#include "device/sdl/Window.h"

namespace framework {

namespace display {
class HostWindowWatch;
}

class LentWindowSurface : public TSurface {
 public:
  // Host is an X11 window id or a Windows HWND. Throws DeviceError when it names no window, or
  // one that cannot be drawn in.
  LentWindowSurface(std::uintptr_t Host, bool OpenGl);
  ~LentWindowSurface() override;

  // Throws DeviceError once the window has been destroyed: there is nothing left to draw in.
  TSurfaceEvents Pump(std::chrono::milliseconds Timeout) override;
  bool Shown() const override { return fWindow.Shown(); }
  TSize ClientSize() const override { return fWindow.ClientSize(); }
  TSize PixelSize() const override { return fWindow.PixelSize(); }
  bool FullScreen() const override { return false; }
  void SetFullScreen(bool) override {}

  const Window& NativeWindow() const { return fWindow; }

 private:
  Window fWindow;
  // Declared after the window, so that it stops watching before the window goes.
  std::unique_ptr<display::HostWindowWatch> fWatch;
};

}  // namespace framework
