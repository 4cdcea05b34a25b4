// The OpenGL 3.3 core context a GlRenderer draws with, current on this thread: on a window,
// whose framebuffer shows the frames, or offscreen, where frames stay in the renderer's own.
#pragma once

#include <memory>
#include <optional>

#include "core/Surface.h"

struct SDL_Window;

namespace framework {

class GlContext {
 public:
  virtual ~GlContext() = default;
  // The pixel size of the window's own framebuffer; nothing offscreen, or where the window is
  // too large for its display to show a picture in.
  virtual std::optional<TSize> WindowPixels() const = 0;
  // Shows what was drawn into the window's framebuffer.
  virtual void Swap() = 0;
};

// Throws DeviceError when the window's display offers no OpenGL 3.3 core context.
class WindowGlContext : public GlContext {
 public:
  explicit WindowGlContext(SDL_Window* Window);
  ~WindowGlContext() override;
  WindowGlContext(const WindowGlContext&) = delete;
  WindowGlContext& operator=(const WindowGlContext&) = delete;

  std::optional<TSize> WindowPixels() const override;
  void Swap() override;

 private:
  SDL_Window* fWindow;
  void* fContext;
};

// Draws only into framebuffer objects: EGL's surfaceless platform on Linux (no display server at
// all), a hidden window's context on Windows. Throws DeviceError when none can be had. Each
// system makes it in one file: OffscreenGlLinux.cpp, OffscreenGlWindows.cpp.
class OffscreenGlContext : public GlContext {
 public:
  OffscreenGlContext();
  ~OffscreenGlContext() override;
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  std::optional<TSize> WindowPixels() const override { return std::nullopt; }
  void Swap() override {}

 private:
  struct Handles;
  std::unique_ptr<Handles> fHandles;
};

}  // namespace framework
