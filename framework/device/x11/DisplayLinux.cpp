// Before the system's headers, whose macros (None, Bool) would break the framework headers it includes.
#include "device/sdl/Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "device/DeviceError.h"
#include "system/Diagnostics.h"
#include "system/Process.h"

// Xlib's hook for extensions, XESetWireToEvent, comes with macros that would hide std::min and
// std::max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace framework::display {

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

// GLX's errors for a drawable, and a window, that does not exist, counted from its error base.
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadWindow = 12;

// What is known of the host window watched.
struct TWatched {
  ::Window Host = None;
  bool Gone = false;
  int GlxErrorBase = -1;

  bool SaysGone(const XErrorEvent& Error) const {
    if (Error.resourceid != Host) return false;
    const int code = Error.error_code;
    return code == BadWindow || code == BadDrawable ||
           (GlxErrorBase >= 0 && (code == GlxErrorBase + kGlxBadDrawable || code == GlxErrorBase + kGlxBadWindow));
  }
  // SDL finds where a window it follows has moved by asking its parent where that is on the root
  // window; the root window, when it is the host, has no parent, and a question about no window
  // fails.
  static bool AsksAfterRootsParent(const XErrorEvent& Error) {
    return Error.request_code == X_TranslateCoords && Error.resourceid == None;
  }
};

// The host window watched, for Xlib's error handler, which is handed nothing of the program's.
TWatched* gWatched = nullptr;
// Until the window's OpenGL context is made, the display server's errors are SDL's probing of the
// OpenGL driver failing, which the making of the context reports in the program's words.
bool gContextMade = false;

// Xlib's own handler prints a report and ends the program. Errors come of requests made on
// another client's word, such as an answer to a window a forged message names and that does
// not exist: only that request fails, so the first is reported and the program goes on. The
// host window may be destroyed at any moment, and requests already on their way fail with it:
// that is no error of the program's, only the news that the window has gone.
int ReportXError(Display* display, XErrorEvent* error) {
  if (gWatched && gWatched->SaysGone(*error)) {
    gWatched->Gone = true;
    return 0;
  }
  if (gWatched && TWatched::AsksAfterRootsParent(*error)) return 0;
  if (!gContextMade) return 0;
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

// Xlib ends the program when the connection to the display is lost, after a report of its own
// in its own words, and calls no more of the program than this: the one line is the program's.
int ReportDisplayGone(Display* display) {
  Report("the X display '" + std::string(DisplayString(display)) + "' went away");
  std::_Exit(1);
}

// X11 names resources in 29 bits; the protocol would drop the rest of a larger id.
constexpr std::uintptr_t kLargestXid = 0x1FFFFFFF;

// Asked on a connection of the caller's own, so that SDL, which would go on with a window that
// does not exist, never sees the error. Nothing when Host names no window.
std::optional<XWindowAttributes> HostAttributes(Display* display, std::uintptr_t Host) {
  if (Host > kLargestXid) return {};
  const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes{};
  const Status found = XGetWindowAttributes(display, Host, &attributes);
  XSetErrorHandler(previous);
  if (!found) return {};
  return attributes;
}

// Name, a display's name, naming Screen of that display: ":1" and ":1.0" become ":1.2".
std::string NameOnScreen(std::string_view Name, int Screen) {
  const std::size_t colon = Name.rfind(':');
  const std::size_t dot = Name.find('.', colon == std::string_view::npos ? 0 : colon);
  return std::string(Name.substr(0, dot)) + "." + std::to_string(Screen);
}

// SDL draws on the screen the display's name gives, the first where it gives none; a lent window
// may be on another screen of the same display, whose name then becomes the display's.
void DrawOnScreenOf(std::uintptr_t Host) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  if (const std::optional<XWindowAttributes> attributes = HostAttributes(display, Host)) {
    const int screen = XScreenNumberOfScreen(attributes->screen);
    if (screen != DefaultScreen(display)) setenv("DISPLAY", NameOnScreen(DisplayString(display), screen).c_str(), 1);
  }
  XCloseDisplay(display);
}

int NoteHostDestroyed(void* Watched, SDL_Event* Event) {
  auto& watched = *static_cast<TWatched*>(Watched);
  if (Event->type == SDL_SYSWMEVENT && Event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& event = Event->syswm.msg->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == watched.Host) watched.Gone = true;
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

}  // namespace

// Desktops match a window to its launcher by this name: the program's, in lower case.
void PrepareVideo(const TRunOptions& Options) {
  std::string id = process::ProgramName();
  std::ranges::transform(id, id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, process::ProgramName().c_str());
  // With no Wayland display named, libwayland would try one all the same and, where
  // XDG_RUNTIME_DIR is unset, add its own line to the program's when the X display fails too.
  if (!std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Before SDL opens the display, so that SDL's own handlers pass errors on to these.
  XSetErrorHandler(ReportXError);
  XSetIOErrorHandler(ReportDisplayGone);
  // SDL looks for the screen of a window it takes by where the window is, among the monitors
  // XRandR lists for every screen of the display, the first screen's first: on any other
  // screen the window would be drawn with that screen's visuals, which fail. Without XRandR,
  // SDL knows the display's default screen alone. A lent window is never made full screen,
  // which is what SDL's monitors are for.
  if (Options.Surface == TSurfaceKind::LentWindow || Options.Surface == TSurfaceKind::RootWindow)
    SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  if (Options.Surface == TSurfaceKind::LentWindow) DrawOnScreenOf(Options.LentWindow);
}

SDL_GLContext CreateGlContext(SDL_Window* Window) {
  SDL_GLContext context = SDL_GL_CreateContext(Window);
  gContextMade = context != nullptr;
  if (!context)
    throw DeviceError(std::string("no OpenGL 3.3 core context (") + SDL_GetError() +
                      "): the display's OpenGL driver did not load or is too old; on Debian, install "
                      "libgl1-mesa-dri, or the driver of the graphics card");
  return context;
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

// On X11 SDL's window sizes are pixels, which it gives back as they were.
void RestoreClientPixels(SDL_Window*, TSize) {}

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

namespace {

// Of the display server's request length, what Xlib puts in one PutImage request, in 4-byte
// units, and the request's own header in bytes.
constexpr long kMostPutImageUnits = 65536;
constexpr long kPutImageHeader = 24;
// PutImage requests Xlib may send for one picture, one nested call each: the tallest pictures a
// main thread's stack of 8 MiB was seen to take sent some 15,000; one of 32,767 overran it.
constexpr long kMostPutImages = 8192;
// X11 places a picture's rows and columns at 16-bit coordinates.
constexpr long kLargestSide = 32767;

}  // namespace

bool CanShowPicture(SDL_Window* Window, std::string* TooLarge) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  ::Window root = None;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (!XGetGeometry(display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth)) return true;
  const long requestUnits =
      XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
  const long requestBytes = std::min(requestUnits, kMostPutImageUnits) * 4 - kPutImageHeader;
  const long rowBytes = static_cast<long>(width) * 4;
  const long rowsPerRequest = std::max(requestBytes / std::max(rowBytes, 1L), 1L);
  const long requests = (static_cast<long>(height) + rowsPerRequest - 1) / rowsPerRequest;
  if (width <= kLargestSide && height <= kLargestSide && requests <= kMostPutImages) return true;
  if (TooLarge)
    *TooLarge = std::to_string(width) + "x" + std::to_string(height) +
                " pixels is more than the X display takes in one picture";
  return false;
}

std::optional<std::string> HostWindowFault(std::uintptr_t Host) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return DisplayNotOpened();
  const std::optional<XWindowAttributes> attributes = HostAttributes(display, Host);
  XCloseDisplay(display);
  if (!attributes) return "there is no such window";
  if (attributes->c_class == InputOnly) return "it takes input only, and shows nothing";
  // SDL draws in a window it takes with a visual of its own choosing, without alpha: OpenGL
  // refuses it a window whose visual has an alpha channel, and nothing would show.
  if (attributes->depth == 32) return "its visual has an alpha channel, which OpenGL cannot draw in here";
  return {};
}

std::uintptr_t WindowToDrawIn(std::uintptr_t Host) { return Host; }

std::uintptr_t RootWindowId() {
  if (!std::getenv("DISPLAY")) throw DeviceError("no X display to find it on (DISPLAY is not set)");
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw DeviceError("cannot open X display '" + std::string(XDisplayName(nullptr)) + "'");
  const ::Window root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

// SDL hears only what it asked for when it made a window, and asks for nothing on a window it
// takes. Another client's event mask on the window is its own, so this one takes nothing from
// the host's program, and what SDL asked for there itself is kept. SDL passes on no
// destruction: the window's own event says so, as do requests that fail for want of it.
struct HostWindowWatch::State : TWatched {};

HostWindowWatch::HostWindowWatch(SDL_Window* Taken) : fState(std::make_unique<State>()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Taken, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  fState->Host = info.info.x11.window;
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  fState->GlxErrorBase = XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError) ? firstError : -1;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, fState->Host, &attributes))
    XSelectInput(display, fState->Host, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(NoteHostDestroyed, fState.get());
  gWatched = fState.get();
}

// Requests made for the window while it was watched may fail after the watch has gone, as the
// window is let go or the display closed: they still say no more than that the window has gone.
HostWindowWatch::~HostWindowWatch() {
  if (gWatched != fState.get()) return;
  SDL_DelEventWatch(NoteHostDestroyed, fState.get());
  static TWatched retired;
  retired = *fState;
  gWatched = &retired;
}

bool HostWindowWatch::Gone() const { return fState->Gone; }

}  // namespace framework::display
