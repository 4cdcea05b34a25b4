// A native window frames are shown in: one of the program's own, or one another program lent.
// It knows nothing of the graphics API beyond making the window one that API can draw in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Bitmap.h"
#include "core/Surface.h"

struct SDL_Window;

namespace framework {

class Window {
 public:
  // Width and Height are the client area in logical units; Monitor, when given, is the one the
  // window opens on (and covers, full screen), numbered as SDL counts them; OpenGl asks for a
  // window OpenGL can draw in. Throws DeviceError on failure, a monitor not there among them.
  Window(const std::string& Title, int Width, int Height, bool FullScreen, std::optional<int> Monitor, bool OpenGl);
  // Draws into Host, a window another program made (an X11 window id, a Windows HWND), at
  // whatever size it has, and leaves its title, keys and place alone. Throws DeviceError when
  // Host names no window, or one that cannot be drawn in.
  Window(std::uintptr_t Host, bool OpenGl);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Native() const { return fWindow; }
  unsigned Id() const;
  // The window another program lent, as X11 tools and screensaver daemons write window ids.
  std::string HostName() const;
  // The client area in logical units.
  TSize ClientSize() const;
  // The client area in pixels, which exceeds the logical size on high-density screens.
  TSize PixelSize() const;

  // What the system shows for the window in its title bar and task switcher.
  void SetIcon(const TBitmap& Icon);

  // Covering the monitor the window is on, at the desktop's own resolution.
  bool FullScreen() const;
  void SetFullScreen(bool Value);
  // Neither hidden nor minimised, nor larger than its display can show a picture in: something
  // of it may show.
  bool Shown() const;

 private:
  SDL_Window* fWindow = nullptr;
  std::uintptr_t fHost = 0;
  // Window-size units per logical unit that SDL does not apply itself.
  double fScale = 1;
  // The client area before the window last went full screen, to go back to.
  TSize fWindowedPixels;
  // The window is too large to show a picture in, and that has been said.
  mutable bool fSaidTooLarge = false;
};

}  // namespace framework
