#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <epoxy/egl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "device/DeviceError.h"
#include "device/Diagnostics.h"
#include "device/Platform.h"

// Xlib's hook for extensions, XESetWireToEvent, comes with macros that would hide std::min and
// std::max.
#include <X11/Xlibint.h>
#undef min
#undef max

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

// The window another program lent to draw in, once SDL has taken it, and whether it has gone.
::Window gHostWindow = None;
bool gHostWindowGone = false;

// GLX's errors for a drawable, and a window, that does not exist, counted from its error base.
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadWindow = 12;
int gGlxErrorBase = -1;

// SDL finds where a window it follows has moved by asking its parent where that is on the root
// window; the root window, when it is the host, has no parent, and a question about no window
// fails.
bool AsksAfterRootsParent(const XErrorEvent& Error) {
  return gHostWindow != None && Error.request_code == X_TranslateCoords && Error.resourceid == None;
}

bool SaysHostWindowGone(const XErrorEvent& Error) {
  if (gHostWindow == None || Error.resourceid != gHostWindow) return false;
  const int code = Error.error_code;
  return code == BadWindow || code == BadDrawable ||
         (gGlxErrorBase >= 0 && (code == gGlxErrorBase + kGlxBadDrawable || code == gGlxErrorBase + kGlxBadWindow));
}

// Xlib's own handler prints a report and ends the program. Errors come of requests made on
// another client's word, such as an answer to a window a forged message names and that does
// not exist: only that request fails, so the first is reported and the program goes on. The
// host window may be destroyed at any moment, and requests already on their way fail with it:
// that is no error of the program's, only the news that the window has gone.
int ReportXError(Display* display, XErrorEvent* error) {
  if (SaysHostWindowGone(*error)) {
    gHostWindowGone = true;
    return 0;
  }
  if (AsksAfterRootsParent(*error)) return 0;
  static bool reported = false;
  if (reported) return 0;
  reported = true;
  std::array<char, 256> text{};
  XGetErrorText(display, error->error_code, text.data(), text.size());
  Report(std::string("ignoring X errors, the first: ") + text.data() + " in request " +
         std::to_string(error->request_code));
  return 0;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// X11 names resources in 29 bits; the protocol would drop the rest of a larger id.
constexpr std::uintptr_t kLargestXid = 0x1FFFFFFF;

int NoteHostDestroyed(void*, SDL_Event* Event) {
  if (Event->type == SDL_SYSWMEVENT && Event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& event = Event->syswm.msg->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == gHostWindow) gHostWindowGone = true;
  }
  return 0;
}

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent gClientMessageToEvent = nullptr;
Atom gXdndEnter = None;

// Xlib turns each client message from the wire into an event here; XdndEnter ones go no further.
Bool DropXdndEnter(Display* display, XEvent* event, xEvent* wire) {
  return gClientMessageToEvent(display, event, wire) && event->xclient.message_type != gXdndEnter;
}

volatile std::sig_atomic_t gQuitRequested = 0;

void OnQuitRequest(int) { gQuitRequested = 1; }

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

void WriteAll(int descriptor, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) ThrowErrno();
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

// The temporary file a signal handler removes, in storage fixed beforehand because a handler
// may not allocate. One at a time: the program writes its outputs one after another.
std::array<char, PATH_MAX> gTemporaryPath{};
volatile std::sig_atomic_t gHasTemporary = 0;

void RemoveTemporaryAndEnd(int signal) {
  if (gHasTemporary) unlink(gTemporaryPath.data());
  // SA_RESETHAND has restored the default: once this returns, the signal ends the program.
  std::raise(signal);
}

// Once, before the first temporary file. Signals that end a program take the temporary file
// with them; those the program handles or ignores keep their way. A file grown past the size
// limit (ulimit -f) fails to write with that reason rather than ending the program.
void GuardTemporaryFiles() {
  [[maybe_unused]] static const bool guarded = [] {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU}) {
      struct sigaction action {};
      if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) continue;
      action.sa_handler = RemoveTemporaryAndEnd;
      action.sa_flags = static_cast<int>(SA_RESETHAND);
      sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
}

}  // namespace

void AttachConsole() {}

void ShowFailureWithoutConsole(const std::string&, const std::string&) {}

std::string ProgramName() { return program_invocation_short_name; }

bool CanWrite(const std::filesystem::path& Path) { return access(Path.c_str(), W_OK) == 0; }

// Desktops match a window to its launcher by this name: the program's, in lower case.
void PrepareVideo() {
  std::string id = ProgramName();
  std::ranges::transform(id, id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, ProgramName().c_str());
  // Before SDL opens the display, so that SDL's own handler passes errors on to this one.
  XSetErrorHandler(ReportXError);
}

std::optional<std::string> MissingDisplay() {
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return {};
  return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

// SDL tries X11 and then Wayland, and says nothing of why neither worked.
std::string DisplayNotOpened() {
  std::string displays;
  if (const char* x = std::getenv("DISPLAY")) displays = "X display '" + std::string(x) + "'";
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"))
    displays += (displays.empty() ? "" : " or ") + std::string("Wayland display '") + wayland + "'";
  return "cannot open " + displays;
}

void EndOnQuitRequests() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

// A signal the shell has the program ignore stays ignored. Without SA_RESTART, a request also
// ends a wait that would not end by itself, as for a reader on a pipe the program writes into.
void ForwardQuitRequests() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = OnQuitRequest;
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

bool QuitRequested() { return gQuitRequested != 0; }

// SDL's handling of XdndEnter trusts what the message names, the types' atoms and the source's
// list of them, and ends the program when another client forges one. The other drag-and-drop
// messages SDL only answers, and without an XdndEnter it answers that it takes nothing.
void IgnoreDrops(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (gClientMessageToEvent || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  gXdndEnter = XInternAtom(info.info.x11.display, "XdndEnter", False);
  gClientMessageToEvent = XESetWireToEvent(info.info.x11.display, ClientMessage, DropXdndEnter);
}

// SDL's box has no owner but a window of its own.
void ShowMessage(const std::string& Caption, const std::string& Text, std::optional<std::uintptr_t>) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Caption.c_str(), Text.c_str(), nullptr) != 0)
    std::printf("%s\n", Text.c_str());
}

// The window stays where SDL made it until the window manager places it on mapping, which it
// does by its own policy only where no position is flagged as asked for, by user or program.
void LeavePlacementToWindowManager(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  if (XGetWMNormalHints(info.info.x11.display, info.info.x11.window, hints, &supplied)) {
    hints->flags &= ~(USPosition | PPosition);
    XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
  }
  XFree(hints);
}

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

// On a connection of its own, so that SDL, which would go on with a window that does not exist,
// never sees it.
std::optional<std::string> HostWindowFault(std::uintptr_t Host) {
  if (Host > kLargestXid) return "there is no such window";
  Display* display = XOpenDisplay(nullptr);
  if (!display) return DisplayNotOpened();
  const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes{};
  const Status found = XGetWindowAttributes(display, Host, &attributes);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  if (!found) return "there is no such window";
  if (attributes.c_class == InputOnly) return "it takes input only, and shows nothing";
  return {};
}

std::uintptr_t WindowToDrawIn(std::uintptr_t Host) { return Host; }

// SDL hears only what it asked for when it made a window, and asks for nothing on a window it
// takes. Another client's event mask on the window is its own, so this one takes nothing from
// the host's program, and what SDL asked for there itself is kept. SDL passes on no
// destruction: the window's own event says so, as do requests that fail for want of it.
void FollowHostWindow(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  gHostWindow = info.info.x11.window;
  gHostWindowGone = false;
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  gGlxErrorBase = XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError) ? firstError : -1;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, gHostWindow, &attributes))
    XSelectInput(display, gHostWindow, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_DelEventWatch(NoteHostDestroyed, nullptr);
  SDL_AddEventWatch(NoteHostDestroyed, nullptr);
}

bool HostWindowGone(SDL_Window*) { return gHostWindowGone; }

std::uintptr_t RootWindowId() {
  if (!std::getenv("DISPLAY")) throw DeviceError("no X display to find it on (DISPLAY is not set)");
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw DeviceError("cannot open X display '" + std::string(XDisplayName(nullptr)) + "'");
  const ::Window root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

void WriteInto(const std::filesystem::path& Path, std::span<const std::byte> Bytes) {
  const int descriptor = open(Path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) ThrowErrno();
  try {
    WriteAll(descriptor, Bytes);
  } catch (...) {
    close(descriptor);
    throw;
  }
  if (close(descriptor) != 0) ThrowErrno();
}

struct TemporaryFile::Handle {
  std::filesystem::path Path;
  int Descriptor = -1;
};

TemporaryFile::TemporaryFile(std::unique_ptr<Handle> Opened) : fHandle(std::move(Opened)) {}
TemporaryFile::TemporaryFile(TemporaryFile&& Other) noexcept = default;

std::optional<TemporaryFile> TemporaryFile::Create(const std::filesystem::path& Path) {
  GuardTemporaryFiles();
  if (Path.native().size() >= gTemporaryPath.size()) throw std::system_error(ENAMETOOLONG, std::generic_category());
  // O_EXCL refuses any name that is taken, a dangling link included; O_NOFOLLOW says so twice.
  const int descriptor = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (errno == EEXIST) return std::nullopt;
    ThrowErrno();
  }
  std::ranges::copy(Path.native(), gTemporaryPath.begin());
  gTemporaryPath[Path.native().size()] = '\0';
  gHasTemporary = 1;
  return TemporaryFile(std::make_unique<Handle>(Handle{Path, descriptor}));
}

TemporaryFile::~TemporaryFile() {
  if (!fHandle) return;
  if (fHandle->Descriptor >= 0) close(fHandle->Descriptor);
  unlink(fHandle->Path.c_str());
  gHasTemporary = 0;
}

void TemporaryFile::Write(std::span<const std::byte> Bytes) { WriteAll(fHandle->Descriptor, Bytes); }

void TemporaryFile::Replace(const std::filesystem::path& Target) {
  struct stat replaced {};
  if (stat(Target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
      fchmod(fHandle->Descriptor, replaced.st_mode & 07777) != 0)
    ThrowErrno();
  if (fsync(fHandle->Descriptor) != 0) ThrowErrno();
  if (close(std::exchange(fHandle->Descriptor, -1)) != 0) ThrowErrno();
  if (std::rename(fHandle->Path.c_str(), Target.c_str()) != 0) ThrowErrno();
  gHasTemporary = 0;
  fHandle.reset();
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
