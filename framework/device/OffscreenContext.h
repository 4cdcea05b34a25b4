// An OpenGL 3.3 core context with no window and no display server (EGL's surfaceless
// platform), for rendering into framebuffers only.
#pragma once

#include <epoxy/egl.h>

namespace framework {

class OffscreenContext {
 public:
  // Makes the context current; throws DeviceError when none can be had.
  OffscreenContext();
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  EGLDisplay fDisplay = EGL_NO_DISPLAY;
  EGLContext fContext = EGL_NO_CONTEXT;
};

}  // namespace framework
