// A window of the program's own: it takes the keyboard and the pointer, and can cover its monitor.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/Surface.h"
#include "device/sdl/Window.h"

namespace framework {

class OwnWindowSurface : public TSurface {
 public:
  // Client is in logical units; Monitor, when given, is the one it opens on; OpenGl asks for a
  // window OpenGL can draw in. HidePointer hides the pointer over it, as a screensaver does;
  // otherwise it is hidden in full screen once it has rested for PointerRest, and shown again
  // as it moves, as a video player does. Throws DeviceError when no window can be opened.
  OwnWindowSurface(const std::string& Title, const TBitmap& Icon, TSize Client, bool FullScreen,
                   std::optional<int> Monitor, bool OpenGl, bool HidePointer);

  TSurfaceEvents Pump(std::chrono::milliseconds Timeout) override;
  bool Shown() const override { return fWindow.Shown(); }
  TSize ClientSize() const override { return fWindow.ClientSize(); }
  TSize PixelSize() const override { return fWindow.PixelSize(); }
  bool FullScreen() const override { return fWindow.FullScreen(); }
  void SetFullScreen(bool Value) override { fWindow.SetFullScreen(Value); }

  const Window& NativeWindow() const { return fWindow; }

 private:
  static constexpr std::chrono::milliseconds kPointerRest{1000};

  // Shows the pointer or hides it as the last events, full screen and the time say.
  void FollowPointer(const TSurfaceEvents& Events);

  Window fWindow;
  bool fHidesPointerAlways;
  bool fPointerShown = true;
  std::chrono::steady_clock::time_point fPointerMoved = std::chrono::steady_clock::now();
};

}  // namespace framework
