/*
 * Turns a scene's materials into the layers of one texture array and hands back the earlier result
 * while the same materials, at the same versions and in the same order, are asked for. Each
 * request marks its set as used. ForgetUnused drops the unmarked sets and clears the other marks,
 * so a set survives only if it is requested between two such calls.
 */
#include "core/FrameTextures.h"

#include <algorithm>
#include <stdexcept>

#include "core/MaterialSource.h"
#include "core/Premultiplied.h"

namespace framework {

namespace {
std::uint64_t NewVersion() {
  static std::uint64_t lastVersion = 0;
  return ++lastVersion;
}
}  // namespace

TFrameTextures TFrameTextureSets::Layers(const TContext3D& Scene) {
  const auto& materials = Scene.Materials();
  if (materials.empty()) return {};
  // Material versions are never reused, so an address and a version name one image for good.
  fAsked.clear();
  for (const TMaterialSource* material : materials) fAsked.push_back({material, material->Version()});
  for (auto& set : fSets)
    if (set->Materials == fAsked) {
      set->Used = true;
      return set->Textures;
    }

  auto set = std::make_unique<TSet>();
  const TBitmap* first = nullptr;
  for (const TMaterialSource* material : materials) {
    const auto* texture = dynamic_cast<const TTextureMaterialSource*>(material);
    if (!texture) throw std::invalid_argument("only texture materials can be drawn");
    const TBitmap& image = texture->Texture();
    if (!first) first = &image;
    // The first image is compared with itself, so for it only the zero width can fail.
    if (image.Width != first->Width || image.Height != first->Height || image.Width == 0)
      throw std::invalid_argument("the textures of one scene must all have the same, non-zero size");
    const std::vector<std::uint8_t> pixels = PremultipliedPixels(image);
    set->Pixels.insert(set->Pixels.end(), pixels.begin(), pixels.end());
  }
  set->Materials = fAsked;
  // Built only once Pixels is complete, since further growth could move the bytes that Textures
  // refers to.
  set->Textures = {first->Width, first->Height, static_cast<int>(materials.size()), set->Pixels, NewVersion()};
  fSets.push_back(std::move(set));
  return fSets.back()->Textures;
}

void TFrameTextureSets::ForgetUnused() {
  std::erase_if(fSets, [](const std::unique_ptr<TSet>& set) { return !set->Used; });
  for (auto& set : fSets) set->Used = false;
}

}  // namespace framework
