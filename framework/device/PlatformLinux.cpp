#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <epoxy/egl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "framework/device/DeviceError.h"
#include "framework/device/Platform.h"

namespace framework::platform {

namespace {

constexpr double kReferenceDpi = 96;

// The value of one line "Xft.dpi: N" of the X resources, or 0.
double XftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 0;
  std::string_view rest = resources;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.starts_with("Xft.dpi:")) continue;
    line.remove_prefix(std::strlen("Xft.dpi:"));
    const double dpi = std::strtod(std::string(line).c_str(), nullptr);
    return dpi > 0 && dpi < 10 * kReferenceDpi ? dpi : 0;
  }
  return 0;
}

}  // namespace

void AttachConsole() {}

std::string ProgramName() { return program_invocation_short_name; }

bool CanWriteIn(const std::filesystem::path& Folder) { return access(Folder.c_str(), W_OK) == 0; }

// Desktops match a window to its launcher by this name: the program's, in lower case.
void PrepareVideo() {
  std::string id = ProgramName();
  std::ranges::transform(id, id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, ProgramName().c_str());
}

std::optional<std::string> MissingDisplay() {
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return {};
  return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

// SDL turns SIGINT and SIGTERM into SDL_QUIT itself.
void ForwardQuitRequests() {}

// Wayland scales through SDL's high-density support; on X11 the desktop's scale is a
// convention SDL does not follow: GDK_SCALE where set, else the Xft.dpi resource.
double WindowScale(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
  if (const char* gdkScale = std::getenv("GDK_SCALE")) {
    const int scale = std::atoi(gdkScale);
    if (scale >= 1 && scale <= 8) return scale;
  }
  const double dpi = XftDpi(info.info.x11.display);
  return dpi > 0 ? dpi / kReferenceDpi : 1;
}

}  // namespace framework::platform

namespace framework {

struct OffscreenContext::Handles {
  EGLDisplay Display = EGL_NO_DISPLAY;
  EGLContext Context = EGL_NO_CONTEXT;
};

OffscreenContext::OffscreenContext() : fHandles(std::make_unique<Handles>()) {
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

OffscreenContext::~OffscreenContext() {
  eglMakeCurrent(fHandles->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(fHandles->Display, fHandles->Context);
  eglTerminate(fHandles->Display);
}

}  // namespace framework
