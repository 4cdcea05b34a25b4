// The OpenGL 3.3 core context a GlRenderer draws with, current on this thread: on a window,
// whose framebuffer shows the frames, or offscreen, where frames stay in the renderer's own.
#pragma once

#include <memory>
#include <optional>

#include "core/Surface.h"
#include "device/Platform.h"

struct SDL_Window;

namespace framework {

class GlContext {
 public:
  virtual ~GlContext() = default;
  // The pixel size of the window's own framebuffer; nothing offscreen.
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

class OffscreenGlContext : public GlContext {
 public:
  std::optional<TSize> WindowPixels() const override { return std::nullopt; }
  void Swap() override {}

 private:
  OffscreenContext fContext;
};

}  // namespace framework
