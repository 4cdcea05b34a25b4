// host_window [WIDTHxHEIGHT [argb]]: a window another program draws in, as a screensaver daemon
// lends one to its modules. Makes a top-level window of that size (default 320x240) with a black
// background, maps it, prints its id in hex on a line of its own once it is mapped, and keeps it
// until it is killed, when the X server destroys it with the connection. With argb, its visual
// is 32-bit with an alpha channel, as a compositing desktop may hand out.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  unsigned width = 320;
  unsigned height = 240;
  const bool argb = argc == 3 && std::strcmp(argv[2], "argb") == 0;
  if (argc > 3 || (argc == 3 && !argb) ||
      (argc >= 2 && (std::sscanf(argv[1], "%ux%u", &width, &height) != 2 || width == 0 || height == 0))) {
    std::fprintf(stderr, "usage: host_window [WIDTHxHEIGHT [argb]]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "host_window: cannot open display '%s'\n", XDisplayName(nullptr));
    return 1;
  }
  const int screen = DefaultScreen(display);
  XVisualInfo visual{};
  if (argb && !XMatchVisualInfo(display, screen, 32, TrueColor, &visual)) {
    std::fprintf(stderr, "host_window: this display has no 32-bit visual\n");
    return 1;
  }
  const Window window =
      argb ? [&] {
        XSetWindowAttributes attributes{};
        attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual.visual, AllocNone);
        return XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 32, InputOutput,
                             visual.visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
      }()
           : XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                 BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, "host_window");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  XEvent event;
  do {
    XNextEvent(display, &event);
  } while (event.type != MapNotify);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  for (;;) XNextEvent(display, &event);
}
