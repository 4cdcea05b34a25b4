/*
 * Gives a material a new version, from one counter shared by all materials, whenever its texture
 * is set.
 */
#include "core/MaterialSource.h"

namespace framework {

void TMaterialSource::Changed() {
  static std::uint64_t lastVersion = 0;
  fVersion = ++lastVersion;
}

void TTextureMaterialSource::SetTexture(TBitmap Value) {
  fTexture = std::move(Value);
  Changed();
}

}  // namespace framework
