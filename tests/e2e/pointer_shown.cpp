// pointer_shown: whether the pointer shows where it is now, as a person sees it: prints "shown"
// when the cursor image the X server draws there has a pixel that is not transparent, "hidden"
// when it has none (the invisible cursor programs set to hide it).
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "pointer_shown: cannot open the display\n");
    return 1;
  }
  int eventBase = 0;
  int errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "pointer_shown: the display has no XFIXES\n");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) {
    std::fprintf(stderr, "pointer_shown: no cursor image\n");
    return 1;
  }
  bool shown = false;
  // Each pixel is ARGB in an unsigned long, alpha in the top byte of its low 32 bits.
  for (int i = 0; i < image->width * image->height && !shown; ++i) shown = (image->pixels[i] >> 24 & 0xFF) != 0;
  std::printf("%s\n", shown ? "shown" : "hidden");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
