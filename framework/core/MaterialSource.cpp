#include "framework/core/MaterialSource.h"

#include "framework/core/VisibleHull.h"

namespace framework {

void TTextureMaterialSource::SetTexture(TBitmap Value) {
  fTexture = std::move(Value);
  Changed();
}

const std::vector<glm::vec2>* TTextureMaterialSource::VisibleRegion() const {
  if (fVisibleRegionVersion != Version()) {
    fVisibleRegion = VisibleHull(fTexture);
    fVisibleRegionVersion = Version();
  }
  return &fVisibleRegion;
}

}  // namespace framework
