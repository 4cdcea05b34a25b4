/*
 * Chooses what a run on Windows draws with. Unless OpenGL is asked for by name, Direct3D 11 is
 * tried first, and OpenGL follows only when no device opens and Direct3D was not insisted on. If
 * both fail, one error carries both reasons.
 */
#include <optional>
#include <string>

#include "device/Device.h"
#include "device/DeviceError.h"
#include "device/d3d11/D3d11Renderer.h"
#include "device/pairing/OpenedSurface.h"

namespace framework {

std::span<const TRendererKind> SystemRenderers() {
  // Static, because the returned span only points at the array.
  static constexpr TRendererKind kRenderers[] = {TRendererKind::Direct3d11, TRendererKind::OpenGl};
  return kRenderers;
}

// The device comes first, so that a window is made only once it is known which API draws in it.
TSurfaceWithRenderer OpenSurfaceWithRenderer(const TRunOptions& Options, const TForm& Form) {
  if (Options.Renderer == TRendererKind::OpenGl) return SurfaceWithOpenGl(Options, Form);
  std::optional<D3d11Device> device;
  std::string direct3dFault;
  try {
    device = OpenD3d11Device();
  } catch (const DeviceError& error) {
    if (Options.Renderer == TRendererKind::Direct3d11) throw;
    direct3dFault = error.what();
  }
  // Outside the try above: once a device exists, a surface that cannot be opened ends the attempt
  // instead of falling back to OpenGL.
  if (device) {
    TOpenedSurface opened = OpenSurface(Options, Form, false);
    return {std::move(opened.Surface), std::make_unique<D3d11Renderer>(std::move(*device), opened.Window)};
  }
  try {
    return SurfaceWithOpenGl(Options, Form);
  } catch (const DeviceError& error) {
    throw DeviceError(
        "this computer's graphics driver offers neither Direct3D 11 nor OpenGL 3.3, so nothing can be drawn; "
        "installing the latest driver from the graphics card's maker may help (Direct3D 11: " +
        direct3dFault + "; OpenGL: " + error.what() + ")");
  }
}

}  // namespace framework
