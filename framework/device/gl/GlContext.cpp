#include "device/gl/GlContext.h"

#include <SDL.h>

#include <string>

#include "device/DeviceError.h"
#include "device/sdl/Display.h"

namespace framework {

WindowGlContext::WindowGlContext(SDL_Window* Window) : fWindow(Window), fContext(display::CreateGlContext(Window)) {
  // Without vsync the animation clock alone paces the frames.
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
}

WindowGlContext::~WindowGlContext() { SDL_GL_DeleteContext(fContext); }

// The window may have grown since the frame began, beyond what its display can show a picture
// in; the driver would size the window's framebuffer to it all the same.
std::optional<TSize> WindowGlContext::WindowPixels() const {
  if (!display::CanShowPicture(fWindow, nullptr)) return std::nullopt;
  TSize size;
  SDL_GL_GetDrawableSize(fWindow, &size.Width, &size.Height);
  return size;
}

void WindowGlContext::Swap() { SDL_GL_SwapWindow(fWindow); }

}  // namespace framework
