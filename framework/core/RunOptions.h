// Plain data, so that the program's options can be parsed, and tests can build them, with no
// window system or GL in reach.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace framework {

// How Run drives the main form. The defaults make a desktop program: a window, the real-time
// clock, running until the window closes.
struct TRunOptions {
  // Render into a framebuffer of the client size instead of a window; needs no display.
  bool Offscreen = false;
  // Draw into this existing native window (an X11 window id, a Windows HWND), following its
  // size, instead of opening one: the window another program hands a screensaver to draw in.
  std::optional<std::uintptr_t> HostWindow;
  // Step the animation clock by this much per frame and draw frames as fast as they come,
  // so that a run can be reproduced.
  std::optional<std::chrono::nanoseconds> FixedTick;
  // End after this many frames; none at all only builds the scene.
  std::optional<long long> FrameLimit;
  // Overrides the main form's stored client size (logical units).
  std::optional<int> ClientWidth;
  std::optional<int> ClientHeight;
  // Start covering the monitor, as the main form's FullScreen asks.
  bool FullScreen = false;
  // End on a key press, a click or a mouse move of more than a few pixels from where the pointer
  // first was, as a screensaver does; the pointer is hidden meanwhile.
  bool EndOnInput = false;
  // Where to write the last frame as a PNG, as the user sees it.
  std::string ScreenshotPath;
  // Print frame-time statistics at the end; each frame is then finished before it is timed.
  bool FrameStats = false;
};

}  // namespace framework
