// Materials that meshes share by reference. A mesh never owns its material source.
#pragma once

#include <cstdint>
#include <span>

#include "core/Bitmap.h"
#include "core/Component.h"

namespace framework {

class TMaterialSource : public TComponent {
 public:
  explicit TMaterialSource(TComponent* AOwner) : TComponent(AOwner) { Changed(); }

  // Tells whoever keeps a copy (on the GPU, say) when to refresh it. Versions are never reused,
  // not even by another material that comes to live at the same address.
  std::uint64_t Version() const { return fVersion; }

 protected:
  void Changed();

 private:
  std::uint64_t fVersion = 0;
};

// An unlit material that shows its texture's own colours.
class TTextureMaterialSource : public TMaterialSource {
 public:
  using TMaterialSource::TMaterialSource;

  const TBitmap& Texture() const { return fTexture; }
  void SetTexture(TBitmap Value);
  // Throws std::runtime_error when the bytes do not decode.
  void LoadTextureFromPng(std::span<const std::uint8_t> Png) { SetTexture(TBitmap::FromPng(Png)); }

 private:
  TBitmap fTexture;
};

}  // namespace framework
