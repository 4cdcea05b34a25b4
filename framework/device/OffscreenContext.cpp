/*
 * Opens EGL's surfaceless display, picks a desktop OpenGL config and makes a 3.3 core context
 * current with no surface bound; the destructor undoes these steps in reverse.
 */
#include "framework/device/OffscreenContext.h"

#include "framework/device/DeviceError.h"

namespace framework {

OffscreenContext::OffscreenContext() {
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    throw DeviceError("no offscreen OpenGL: EGL's surfaceless platform is not available");
  fDisplay = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (fDisplay == EGL_NO_DISPLAY || !eglInitialize(fDisplay, nullptr, nullptr))
    throw DeviceError("no offscreen OpenGL: cannot open EGL's surfaceless display");
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // The tests run left to right and stop at the first failure. eglBindAPI must precede
  // eglCreateContext, which makes a context for the bound API, OpenGL ES by default.
  if (!eglChooseConfig(fDisplay, configAttributes, &config, 1, &configCount) || configCount == 0 ||
      !eglBindAPI(EGL_OPENGL_API) ||
      (fContext = eglCreateContext(fDisplay, config, EGL_NO_CONTEXT, contextAttributes)) == EGL_NO_CONTEXT ||
      !eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, fContext)) {
    // A constructor that throws gets no destructor call, so the display is terminated here.
    eglTerminate(fDisplay);
    throw DeviceError("no offscreen OpenGL 3.3 core context could be created");
  }
}

OffscreenContext::~OffscreenContext() {
  // Released first, since EGL puts off destroying a context that is still current.
  eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(fDisplay, fContext);
  eglTerminate(fDisplay);
}

}  // namespace framework
