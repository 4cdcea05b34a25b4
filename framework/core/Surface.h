// Where a form's frames are shown: a window of the program's own, a window another program
// lends, an offscreen framebuffer, a web page's canvas. The frame loop asks it what happened and
// how large it is; the renderer bound to it shows the frames.
#pragma once

#include <chrono>
#include <vector>

#include "core/Types.h"

namespace framework {

struct TSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Someone at the keyboard or the mouse. Keys are the form's; all of it tells a screensaver to end.
struct TUserInput {
  enum class TKind { Key, Button, Wheel, Touch, PointerMove };
  TKind Kind = TKind::Key;
  TKey Key = 0;  // 0 for a key forms do not hear of
  TShiftState Shift = 0;
  // Where the pointer moved to, in the surface's pixels.
  int X = 0;
  int Y = 0;
};

struct TSurfaceEvents {
  // The user closed the window.
  bool CloseRequested = false;
  // The system asked the program to end: a signal, the console closing.
  bool QuitRequested = false;
  // Uncovered, shown again or resized: what the surface showed is gone and must be shown anew.
  bool Exposed = false;
  // The size, or full screen, may have changed by the user's or the window manager's hand.
  bool Resized = false;
  std::vector<TUserInput> Inputs;
};

class TSurface {
 public:
  virtual ~TSurface() = default;

  // Waits at most Timeout for something to happen, then reports everything that has. Throws
  // std::runtime_error once there is nothing left to show frames in (a lent window destroyed).
  virtual TSurfaceEvents Pump(std::chrono::milliseconds Timeout) = 0;
  // Neither hidden nor minimised: something of it may show.
  virtual bool Shown() const = 0;
  // The client area in the form's logical units, and the pixels it has to draw in, which exceed
  // them on high-density screens.
  virtual TSize ClientSize() const = 0;
  virtual TSize PixelSize() const = 0;
  // Covering its monitor. Only a window of the program's own can.
  virtual bool FullScreen() const = 0;
  virtual void SetFullScreen(bool Value) = 0;
};

}  // namespace framework
