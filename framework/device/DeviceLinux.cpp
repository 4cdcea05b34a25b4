#include "device/Device.h"
#include "private/Places.h"

namespace framework {

// OpenGL is all there is; the command line lets no other renderer through.
TDevice OpenDevice(const TRunOptions& Options, const TForm& Form) { return WithOpenGl(Options, Form); }

bool CanDrawWith(TRendererKind Kind) { return Kind != TRendererKind::Direct3d11; }

}  // namespace framework
