// forge_xdnd MESSAGE WINDOW: sends a top-level window a drag-and-drop message no real drag sends,
// as a hostile client may: XdndEnter offering a type whose atom does not exist, or XdndPosition
// from a source window that does not exist.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Far above the atoms a server hands out.
constexpr Atom kMissingAtom = 0x1ffffff0;
constexpr long kXdndVersion = 5;

int Fail(const std::string& message) {
  std::fprintf(stderr, "forge_xdnd: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: forge_xdnd XdndEnter|XdndPosition WINDOW");
  const std::string_view message = argv[1];
  if (message != "XdndEnter" && message != "XdndPosition") return Fail("no such message: " + std::string(message));
  char* end = nullptr;
  const auto window = static_cast<Window>(std::strtoul(argv[2], &end, 0));
  if (*end != '\0' || window == 0) return Fail(std::string("not a window id: ") + argv[2]);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  // A window made and destroyed at once: its id names nothing.
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, std::string(message).c_str(), False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(message == "XdndEnter" ? window : gone);
  event.xclient.data.l[1] = message == "XdndEnter" ? kXdndVersion << 24 : 0;
  event.xclient.data.l[2] = message == "XdndEnter" ? static_cast<long>(kMissingAtom) : 0;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
