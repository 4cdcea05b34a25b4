#include "device/Device.h"

#include <string>

#include "device/DeviceError.h"
#include "device/GlContext.h"
#include "device/GlRenderer.h"
#include "device/LentWindowSurface.h"
#include "device/OffscreenSurface.h"
#include "device/OwnWindowSurface.h"
#include "private/Display.h"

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
TDevice OnWindow(std::unique_ptr<TWindowSurface> surface) {
  auto context = std::make_unique<WindowGlContext>(surface->NativeWindow().Native());
  auto renderer = std::make_unique<GlRenderer>(std::move(context));
  return {std::move(surface), std::move(renderer)};
}

}  // namespace

TDevice OpenDevice(const TRunOptions& Options, const TForm& Form) {
  switch (Options.Surface) {
    case TSurfaceKind::Offscreen:
      return {std::make_unique<OffscreenSurface>(TSize{Form.ClientWidth(), Form.ClientHeight()}),
              std::make_unique<GlRenderer>(std::make_unique<OffscreenGlContext>())};
    case TSurfaceKind::LentWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(Options.LentWindow, true));
    case TSurfaceKind::RootWindow:
      return OnWindow(std::make_unique<LentWindowSurface>(RootWindow(), true));
    case TSurfaceKind::OwnWindow:
      break;
  }
  return OnWindow(std::make_unique<OwnWindowSurface>(Form.Caption(), TSize{Form.ClientWidth(), Form.ClientHeight()},
                                                     Form.FullScreen(), true, Options.EndOnInput));
}

}  // namespace framework
