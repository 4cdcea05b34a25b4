#include "device/Device.h"
#include "device/pairing/OpenedSurface.h"

namespace framework {

// OpenGL is all there is; the command line lets no other renderer through.
TSurfaceWithRenderer OpenSurfaceWithRenderer(const TRunOptions& Options, const TForm& Form) {
  return SurfaceWithOpenGl(Options, Form);
}

bool CanDrawWith(TRendererKind Kind) { return Kind != TRendererKind::Direct3d11; }

}  // namespace framework
