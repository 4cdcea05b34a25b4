// All of a scene's materials share one texture array, so that a whole scene is one draw. This
// keeps the images of each set of materials the frames show as the array's layers, premultiplied
// once, with a version that a renderer compares with what it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Context3D.h"
#include "core/Frame.h"

namespace framework {

class TMaterialSource;

class TFrameTextureSets {
 public:
  // Scene's materials as they are now, as layers in the order a vertex's Layer names them.
  // Throws std::invalid_argument for a material that is no texture, or for textures of
  // different sizes or of none.
  TFrameTextures Layers(const TContext3D& Scene);
  // Lets go of the sets that no scene asked for since the last call.
  void ForgetUnused();

 private:
  struct TMaterial {
    const TMaterialSource* Source;
    std::uint64_t Version;
    friend bool operator==(const TMaterial&, const TMaterial&) = default;
  };
  struct TSet {
    std::vector<TMaterial> Materials;
    std::vector<std::uint8_t> Pixels;
    TFrameTextures Textures;
    bool Used = true;
  };
  // Heap-held, so that the frame's spans stay valid while others come and go.
  std::vector<std::unique_ptr<TSet>> fSets;
  std::vector<TMaterial> fAsked;
};

}  // namespace framework
