/*
 * Tells whether a texture array still matches a scene by comparing the scene's materials, in
 * order, with the pointer and version noted for each at the last Remember. Call Remember only once
 * the images from Layers are uploaded, or Holds would vouch for an array that was never filled.
 */
#include "device/SceneTextures.h"

#include <algorithm>

#include "core/Context3D.h"
#include "core/MaterialSource.h"
#include "device/DeviceError.h"

namespace framework {

bool SceneTextures::Holds(const TContext3D& Context) const {
  const auto& materials = Context.Materials();
  // Given both ends of both ranges, std::equal also compares lengths, so an added, removed or
  // reordered material counts as a change.
  return std::equal(
      materials.begin(), materials.end(), fUploaded.begin(), fUploaded.end(),
      [](const TMaterialSource* m, const TUploaded& u) { return m == u.Material && m->Version() == u.Version; });
}

std::vector<const TBitmap*> SceneTextures::Layers(const TContext3D& Context) {
  std::vector<const TBitmap*> layers;
  for (const TMaterialSource* material : Context.Materials()) {
    auto* texture = dynamic_cast<const TTextureMaterialSource*>(material);
    if (!texture) throw DeviceError("only texture materials can be drawn");
    const TBitmap& bitmap = texture->Texture();
    // The first texture sets the size: after one of 256 by 256, one of 256 by 128 throws.
    const TBitmap& first = layers.empty() ? bitmap : *layers.front();
    if (bitmap.Width != first.Width || bitmap.Height != first.Height || bitmap.Width == 0)
      throw DeviceError("the textures of one scene must all have the same, non-zero size");
    layers.push_back(&bitmap);
  }
  return layers;
}

void SceneTextures::Remember(const TContext3D& Context) {
  fUploaded.clear();
  for (const TMaterialSource* material : Context.Materials()) fUploaded.push_back({material, material->Version()});
}

}  // namespace framework
