#include "device/Device.h"

#include <string>

#include "device/DeviceError.h"
#include "device/GlContext.h"
#include "device/GlRenderer.h"
#include "device/LentWindowSurface.h"
#include "device/OffscreenSurface.h"
#include "device/OwnWindowSurface.h"
#include "device/Platform.h"
#ifdef _WIN32
#include "device/D3d11Renderer.h"
#endif

namespace framework {

namespace {

std::uintptr_t RootWindow() {
  try {
    return platform::RootWindowId();
  } catch (const DeviceError& error) {
    throw DeviceError(std::string("no root window to draw on: ") + error.what());
  }
}

// Where the frames go; Window is null offscreen.
struct TPlace {
  std::unique_ptr<TSurface> Surface;
  SDL_Window* Window = nullptr;
};

template <class TWindowSurface>
TPlace OnWindow(std::unique_ptr<TWindowSurface> Surface) {
  SDL_Window* const window = Surface->NativeWindow().Native();
  return {std::move(Surface), window};
}

// OpenGl makes a window OpenGL can draw in; it cannot be made one later.
TPlace OpenPlace(const TRunOptions& Options, const TForm& Form, bool OpenGl) {
  switch (Options.Surface) {
    case TSurfaceKind::Offscreen:
      return {std::make_unique<OffscreenSurface>(TSize{Form.ClientWidth(), Form.ClientHeight()}), nullptr};
    case TSurfaceKind::LentWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(Options.LentWindow, OpenGl));
    case TSurfaceKind::RootWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(RootWindow(), OpenGl));
    case TSurfaceKind::OwnWindow:
      break;
  }
  return OnWindow(std::make_unique<OwnWindowSurface>(Form.Caption(), TSize{Form.ClientWidth(), Form.ClientHeight()},
                                                     Form.FullScreen(), OpenGl, Options.EndOnInput));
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

#ifdef _WIN32
// The device comes first, so that a window is made only once it is known which API draws in it.
TDevice OpenWindowsDevice(const TRunOptions& Options, const TForm& Form) {
  if (Options.Renderer == TRendererKind::OpenGl) return WithOpenGl(Options, Form);
  std::optional<D3d11Device> device;
  std::string direct3dFault;
  try {
    device = OpenD3d11Device();
  } catch (const DeviceError& error) {
    if (Options.Renderer == TRendererKind::Direct3d11) throw;
    direct3dFault = error.what();
  }
  if (device) {
    TPlace place = OpenPlace(Options, Form, false);
    return {std::move(place.Surface), std::make_unique<D3d11Renderer>(std::move(*device), place.Window)};
  }
  try {
    return WithOpenGl(Options, Form);
  } catch (const DeviceError& error) {
    throw DeviceError(
        "this computer's graphics driver offers neither Direct3D 11 nor OpenGL 3.3, so nothing can be drawn; "
        "installing the latest driver from the graphics card's maker may help (Direct3D 11: " +
        direct3dFault + "; OpenGL: " + error.what() + ")");
  }
}
#endif

}  // namespace

TDevice OpenDevice(const TRunOptions& Options, const TForm& Form) {
#ifdef _WIN32
  return OpenWindowsDevice(Options, Form);
#else
  // The command line lets no other renderer through here.
  return WithOpenGl(Options, Form);
#endif
}

}  // namespace framework
