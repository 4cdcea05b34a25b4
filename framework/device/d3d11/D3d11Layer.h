// A viewport's own image, for a scene the plan says needs a layer: its scene is drawn into the
// layer, cleared to the scene's colour, which is then laid over the frame at the scene's opacity.
#pragma once

#include <d3d11.h>

#include <glm/vec4.hpp>

#include "core/Frame.h"
#include "device/d3d11/D3d11Pipeline.h"
#include "device/d3d11/D3d11Target.h"

namespace framework {

class D3d11Layer {
 public:
  explicit D3d11Layer(int Samples) : fMultisampled(Samples, false) {}

  // Makes the layer Pixels large, the frame's size, so that it shares the frame's pixel
  // coordinates, clears it to Colour (premultiplied) and draws into it from now on.
  void Begin(ID3D11Device& Device, ID3D11DeviceContext& Context, TSize Pixels, const glm::vec4& Colour);
  // Lays the layer's pixels within Rect over Frame at Opacity, and draws into Frame from now on.
  void Composite(ID3D11DeviceContext& Context, D3d11Pipeline& Pipeline, const D3d11Target& Frame,
                 const TPixelRect& Rect, float Opacity);

 private:
  D3d11Target fMultisampled;
  D3d11Target fResolved{1, true};
};

}  // namespace framework
