// close_window WINDOW_ID: asks a top-level window to close the way a window
// manager's close button does, so the end-to-end test needs no window manager.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Xlib reports errors asynchronously and its default handler prints several
// lines and exits; keep the first error so it can be reported on one line.
int gFirstErrorCode = Success;

int RememberError(Display*, XErrorEvent* event) {
  if (gFirstErrorCode == Success) gFirstErrorCode = event->error_code;
  return 0;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "close_window: %s\n", message.c_str());
  return 1;
}

// Accepts the decimal ids xdotool prints as well as the hex ones xwininfo prints.
bool ParseWindowId(const char* text, Window& window) {
  // strtoul would quietly wrap a negative number round to a huge id.
  if (std::strchr(text, '-') != nullptr) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || value == 0) return false;
  window = static_cast<Window>(value);
  return true;
}

bool TakesPartIn(Display* display, Window window, Atom protocol) {
  Atom* protocols = nullptr;
  int count = 0;
  if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == protocol;
  XFree(protocols);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: close_window WINDOW_ID");
  Window window = 0;
  if (!ParseWindowId(argv[1], window)) return Fail(std::string("not a window id: ") + argv[1]);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const std::string name = XDisplayName(nullptr);
    return Fail(name.empty() ? "cannot open a display: DISPLAY is not set" : "cannot open display " + name);
  }
  XSetErrorHandler(RememberError);

  const Atom wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  // A window manager would kill a client that does not take part in the
  // protocol; that would hide the fault the test is after, so refuse instead.
  const bool takesPart = TakesPartIn(display, window, wmDeleteWindow);
  XSync(display, False);
  if (gFirstErrorCode == BadWindow) {
    XCloseDisplay(display);
    return Fail(std::string("no such window: ") + argv[1]);
  }
  if (!takesPart) {
    XCloseDisplay(display);
    return Fail(std::string("window ") + argv[1] + " does not take WM_DELETE_WINDOW in WM_PROTOCOLS");
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = wmProtocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(wmDeleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);

  // A round trip rather than a bare flush, so a failed send is seen before exiting.
  XSync(display, False);
  const int errorCode = gFirstErrorCode;
  XCloseDisplay(display);
  if (errorCode != Success) return Fail("X error " + std::to_string(errorCode) + " while sending to " + argv[1]);
  return 0;
}
