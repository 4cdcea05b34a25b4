/*
 * Makes an OpenGL 3.3 core context current on EGL's surfaceless platform, with no window or
 * display server. The constructor works on locals and fills the handles only once each step has
 * succeeded; the destructor releases them in reverse.
 */
#include <epoxy/egl.h>

#include "device/DeviceError.h"
#include "device/gl/GlContext.h"

namespace framework {

struct OffscreenGlContext::Handles {
  EGLDisplay Display = EGL_NO_DISPLAY;
  EGLContext Context = EGL_NO_CONTEXT;
};

OffscreenGlContext::OffscreenGlContext() : fHandles(std::make_unique<Handles>()) {
  // Asked without a display, this looks among EGL's client extensions.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    throw DeviceError("no offscreen OpenGL: EGL's surfaceless platform is not available");
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    throw DeviceError("no offscreen OpenGL: cannot open EGL's surfaceless display");
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = EGL_NO_CONTEXT;
  // The order matters: eglBindAPI decides which API eglCreateContext makes a context for, and the
  // chain stops at the first failure. eglChooseConfig succeeds even when nothing matches, hence
  // the test of configCount.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0 ||
      !eglBindAPI(EGL_OPENGL_API) ||
      (context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes)) == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglTerminate(display);
    throw DeviceError("no offscreen OpenGL 3.3 core context could be created");
  }
  fHandles->Display = display;
  fHandles->Context = context;
}

OffscreenGlContext::~OffscreenGlContext() {
  // EGL puts off destroying a context while it is current, so it is released first.
  eglMakeCurrent(fHandles->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(fHandles->Display, fHandles->Context);
  eglTerminate(fHandles->Display);
}

}  // namespace framework
