/*
 * Opens the place the options ask for and pairs it with an OpenGL renderer. OpenPlace returns a
 * surface together with its SDL window, or a null window when offscreen, and WithOpenGl picks the
 * kind of context by that pointer alone. The OpenGl flag passes through to each window surface, so
 * the choice of API has to be made before the window is opened.
 */
#include "device/Device.h"

#include <string>

#include "device/DeviceError.h"
#include "device/GlContext.h"
#include "device/GlRenderer.h"
#include "device/LentWindowSurface.h"
#include "device/OffscreenSurface.h"
#include "device/OwnWindowSurface.h"
#include "private/Display.h"
#include "private/Places.h"

namespace framework {

namespace {

std::uintptr_t RootWindow() {
  try {
    return display::RootWindowId();
  } catch (const DeviceError& error) {
    // Thrown again as a DeviceError, so callers catch one type and still see the underlying reason
    // after the prefix.
    throw DeviceError(std::string("no root window to draw on: ") + error.what());
  }
}

template <class TWindowSurface>
TPlace OnWindow(std::unique_ptr<TWindowSurface> Surface) {
  // Read before the move: braces evaluate left to right, so Surface would already be empty when
  // the second member was set.
  SDL_Window* const window = Surface->NativeWindow().Native();
  return {std::move(Surface), window};
}

}  // namespace

TPlace OpenPlace(const TRunOptions& Options, const TForm& Form, bool OpenGl) {
  const TSize client{Form.ClientWidth(), Form.ClientHeight()};
  switch (Options.Surface) {
    case TSurfaceKind::Offscreen:
      return {std::make_unique<OffscreenSurface>(client), nullptr};
    case TSurfaceKind::LentWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(Options.LentWindow, OpenGl));
    case TSurfaceKind::RootWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(RootWindow(), OpenGl));
    case TSurfaceKind::OwnWindow:
      return OnWindow(std::make_unique<OwnWindowSurface>(Form.Caption(), client, Form.FullScreen(), Options.Monitor,
                                                         OpenGl, Options.Loop.EndOnInput));
  }
  // Reached only when Surface holds none of the kinds above.
  throw DeviceError("no such place to draw");
}

TDevice WithOpenGl(const TRunOptions& Options, const TForm& Form) {
  TPlace place = OpenPlace(Options, Form, true);
  std::unique_ptr<GlContext> context;
  if (place.Window)
    context = std::make_unique<WindowGlContext>(place.Window);
  else
    context = std::make_unique<OffscreenGlContext>();
  return {std::move(place.Surface), std::make_unique<GlRenderer>(std::move(context))};
}

}  // namespace framework
