// How the application runs its main form: where the frames go and how the loop drives them.
// Plain data, so that the program's options can be parsed, and tests can build them, with no
// window system or GL in reach.
#pragma once

#include <cstdint>
#include <optional>

#include "core/FrameLoop.h"

namespace framework {

enum class TSurfaceKind {
  // A window of the program's own.
  OwnWindow,
  // A window another program made and lends (an X11 window id, a Windows HWND), drawn in at
  // whatever size it has: what a screensaver is handed.
  LentWindow,
  // The window behind all others that covers the screen, found once the display is open.
  RootWindow,
  // A framebuffer of the client size; needs no display.
  Offscreen,
};

// What draws. Windows has Direct3D 11 wherever it runs, on the graphics driver or on its own
// software rasteriser, but OpenGL 3.3 only where a graphics driver brings it.
enum class TRendererKind {
  // Direct3D 11 where there is one, else OpenGL 3.3.
  Auto,
  Direct3d11,
  OpenGl,
};

// The defaults make a desktop program: a window, the real-time clock, running until it closes.
struct TRunOptions {
  TSurfaceKind Surface = TSurfaceKind::OwnWindow;
  TRendererKind Renderer = TRendererKind::Auto;
  // With TSurfaceKind::LentWindow.
  std::uintptr_t LentWindow = 0;
  // Overrides the main form's stored client size (logical units).
  std::optional<int> ClientWidth;
  std::optional<int> ClientHeight;
  // Start covering the monitor, as the main form's FullScreen asks.
  bool FullScreen = false;
  // The monitor a window of the program's own opens on, numbered from 0, the primary, as SDL
  // counts them; none: where the system puts it.
  std::optional<int> Monitor;
  // Keep the last frame's pixels once the run is over, for a screenshot.
  bool KeepLastFrame = false;
  // The clock, the frame limit, ending on input (the pointer is then hidden) and timing the
  // frames (whose figures are then printed), as the frame loop takes them.
  TLoopSettings Loop;
};

}  // namespace framework
