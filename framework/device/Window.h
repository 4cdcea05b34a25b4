// The one native window: an SDL window with an OpenGL 3.3 core context current on it.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace framework {

class Window {
 public:
  // Width and Height are the client area in logical units. Throws DeviceError on failure.
  Window(const std::string& Title, int Width, int Height, bool FullScreen);
  // Draws into Host, a window another program made (an X11 window id, a Windows HWND), at
  // whatever size it has, and leaves its title, keys and place alone. Throws DeviceError when
  // Host names no window, or one OpenGL cannot draw in.
  explicit Window(std::uintptr_t Host);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  unsigned Id() const;
  // Drawing into another program's window rather than one of its own.
  bool Hosted() const { return fHost != 0; }
  // Throws DeviceError once the host window has been destroyed: there is nothing left to draw in.
  void CheckHost() const;
  // The client area in logical units.
  void ClientSize(int& Width, int& Height) const;
  // The client area in pixels, which exceeds the logical size on high-density screens.
  void DrawableSize(int& Width, int& Height) const;
  void Present();

  // Covering the monitor the window is on, at the desktop's own resolution.
  bool FullScreen() const;
  void SetFullScreen(bool Value);
  // Neither hidden nor minimised: something of it may show.
  bool Shown() const;

 private:
  // Makes the OpenGL context on fWindow current, or destroys fWindow and throws.
  void CreateContext();

  SDL_Window* fWindow = nullptr;
  void* fContext = nullptr;
  std::uintptr_t fHost = 0;
  // Window-size units per logical unit that SDL does not apply itself.
  double fScale = 1;
};

}  // namespace framework
