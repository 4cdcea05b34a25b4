// The one native window: an SDL window with an OpenGL 3.3 core context current on it.
#pragma once

#include <string>

struct SDL_Window;

namespace framework {

class Window {
 public:
  // Width and Height are the client area in logical units. Throws DeviceError on failure.
  Window(const std::string& Title, int Width, int Height, bool FullScreen);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  unsigned Id() const;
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
  SDL_Window* fWindow = nullptr;
  void* fContext = nullptr;
  // Window-size units per logical unit that SDL does not apply itself.
  double fScale = 1;
};

}  // namespace framework
