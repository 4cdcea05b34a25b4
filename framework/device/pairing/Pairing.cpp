/*
 * Opens the surface that the run options name and, for OpenGL, a renderer to go with it.
 * OpenSurface pairs the surface with a bare pointer to its window, null offscreen, and
 * SurfaceWithOpenGl picks the kind of context by that pointer. The surface keeps ownership of the
 * window, so the pointer is good only while the surface lives.
 */
#include "device/Device.h"

#include <string>

#include "device/DeviceError.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlRenderer.h"
#include "device/pairing/OpenedSurface.h"
#include "device/sdl/Display.h"
#include "device/sdl/LentWindowSurface.h"
#include "device/sdl/OffscreenSurface.h"
#include "device/sdl/OwnWindowSurface.h"

namespace framework {

namespace {

std::uintptr_t RootWindow() {
  try {
    return display::RootWindowId();
  } catch (const DeviceError& error) {
    throw DeviceError(std::string("no root window to draw on: ") + error.what());
  }
}

template <class TWindowSurface>
TOpenedSurface OnWindow(std::unique_ptr<TWindowSurface> Surface) {
  // Read before the move: braces evaluate left to right, so Surface would already be empty by the
  // second element.
  SDL_Window* const window = Surface->NativeWindow().Native();
  return {std::move(Surface), window};
}

}  // namespace

TOpenedSurface OpenSurface(const TRunOptions& Options, const TForm& Form, bool OpenGl) {
  const TSize client{Form.ClientWidth(), Form.ClientHeight()};
  switch (Options.Surface) {
    case TSurfaceKind::Offscreen:
      return {std::make_unique<OffscreenSurface>(client), nullptr};
    case TSurfaceKind::LentWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(Options.LentWindow, OpenGl));
    case TSurfaceKind::RootWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(RootWindow(), OpenGl));
    case TSurfaceKind::OwnWindow:
      return OnWindow(std::make_unique<OwnWindowSurface>(Form.Caption(), Form.Icon(), client, Form.FullScreen(),
                                                         Options.Monitor, OpenGl, Options.Loop.EndOnInput));
  }
  // The cases above all return, so only a kind without a case gets here.
  throw DeviceError("no such surface to draw on");
}

TSurfaceWithRenderer SurfaceWithOpenGl(const TRunOptions& Options, const TForm& Form) {
  // Held here until the end, so that a context that cannot be made closes the surface again as the
  // exception leaves.
  TOpenedSurface opened = OpenSurface(Options, Form, true);
  std::unique_ptr<GlContext> context;
  if (opened.Window)
    context = std::make_unique<WindowGlContext>(opened.Window);
  else
    context = std::make_unique<OffscreenGlContext>();
  return {std::move(opened.Surface), std::make_unique<GlRenderer>(std::move(context))};
}

}  // namespace framework
