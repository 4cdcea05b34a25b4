/*
 * Makes an OpenGL 3.3 core context current through SDL and holds it, with its window, until the
 * object goes. A constructor that fails undoes its own steps before it throws, since no destructor
 * runs then.
 */
#include <SDL.h>

#include <string>

#include "device/DeviceError.h"
#include "device/gl/GlContext.h"

namespace framework {

struct OffscreenGlContext::Handles {
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
};

// Windows has no context without a window: a hidden one carries it, and drawing goes only into
// framebuffer objects, as on every system.
OffscreenGlContext::OffscreenGlContext() : fHandles(std::make_unique<Handles>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DeviceError(std::string("no offscreen OpenGL: ") + SDL_GetError());
  // SDL reads these attributes while making the window and context, so they come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  fHandles->Window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (fHandles->Window) fHandles->Context = SDL_GL_CreateContext(fHandles->Window);
  if (!fHandles->Context) {
    // Copied before the cleanup, whose SDL calls may replace the last error.
    const std::string error = SDL_GetError();
    if (fHandles->Window) SDL_DestroyWindow(fHandles->Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw DeviceError("no offscreen OpenGL 3.3 core context could be created: " + error);
  }
}

OffscreenGlContext::~OffscreenGlContext() {
  // The context goes before its window, and the video subsystem last.
  SDL_GL_DeleteContext(fHandles->Context);
  SDL_DestroyWindow(fHandles->Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace framework
