#include <memory>

#include "device/Device.h"
#include "device/web/CanvasRenderer.h"
#include "device/web/CanvasSurface.h"

namespace framework {

namespace {
// The page's canvas (app/web/index.html).
constexpr const char* kCanvas = "#canvas";
}  // namespace

// A page has one surface, its canvas, and WebGL 2 draws there; the form's size and full screen are
// the page's, which the surface follows.
TSurfaceWithRenderer OpenSurfaceWithRenderer(const TRunOptions&, const TForm&) {
  auto surface = std::make_unique<CanvasSurface>(kCanvas);
  auto renderer = std::make_unique<CanvasRenderer>(kCanvas);
  return {std::move(surface), std::move(renderer)};
}

std::span<const TRendererKind> SystemRenderers() {
  static constexpr TRendererKind kRenderers[] = {TRendererKind::OpenGl};
  return kRenderers;
}

}  // namespace framework
