// All of a scene's materials share one texture array, so that a whole scene is one draw. What a
// renderer's array holds, so that it is rebuilt only when a scene shows a material for the first
// time, or a material has changed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Bitmap.h"

namespace framework {

class TContext3D;
class TMaterialSource;

class SceneTextures {
 public:
  // The array holds Context's materials as they are now.
  bool Holds(const TContext3D& Context) const;
  // The images to lay in the array, one layer each, all of one size. Throws DeviceError for a
  // material that is no texture, or for textures of different sizes or of none.
  static std::vector<const TBitmap*> Layers(const TContext3D& Context);
  // The array now holds Context's materials.
  void Remember(const TContext3D& Context);

 private:
  struct TUploaded {
    const TMaterialSource* Material;
    std::uint64_t Version;
  };
  std::vector<TUploaded> fUploaded;
};

}  // namespace framework
