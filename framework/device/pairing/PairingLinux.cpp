#include "device/Device.h"
#include "device/pairing/OpenedSurface.h"

namespace framework {

// OpenGL is all there is; the command line lets no other renderer through.
TSurfaceWithRenderer OpenSurfaceWithRenderer(const TRunOptions& Options, const TForm& Form) {
  return SurfaceWithOpenGl(Options, Form);
}

std::span<const TRendererKind> SystemRenderers() {
  static constexpr TRendererKind kRenderers[] = {TRendererKind::OpenGl};
  return kRenderers;
}

}  // namespace framework
