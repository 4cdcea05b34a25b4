#include "framework/core/MaterialSource.h"

namespace framework {

void TTextureMaterialSource::SetTexture(TBitmap Value) {
  fTexture = std::move(Value);
  Changed();
}

}  // namespace framework
