/*
 * Gives a scene its own multisampled image, then resolves that into a readable one and blends it
 * over the frame. Begin must come before Composite, since it sizes both images and makes the layer
 * the target; Composite hands drawing back to the frame.
 */
#include "device/d3d11/D3d11Layer.h"

#include <glm/gtc/type_ptr.hpp>

namespace framework {

void D3d11Layer::Begin(ID3D11Device& Device, ID3D11DeviceContext& Context, TSize Pixels, const glm::vec4& Colour) {
  fMultisampled.Resize(Device, Pixels.Width, Pixels.Height);
  fResolved.Resize(Device, Pixels.Width, Pixels.Height);
  Context.ClearRenderTargetView(*fMultisampled.Draw(), glm::value_ptr(Colour));
  Context.OMSetRenderTargets(1, fMultisampled.Draw(), nullptr);
}

void D3d11Layer::Composite(ID3D11DeviceContext& Context, D3d11Pipeline& Pipeline, const D3d11Target& Frame,
                           const TPixelRect& Rect, float Opacity) {
  // The shader samples fResolved, because fMultisampled is made without a view for reading.
  fResolved.Resolve(Context, fMultisampled);
  Context.OMSetRenderTargets(1, Frame.Draw(), nullptr);
  // The viewport confines the full-target triangle to Rect, so frame pixels outside it stay
  // untouched.
  const D3D11_VIEWPORT visible{static_cast<float>(Rect.X),
                               static_cast<float>(Rect.Y),
                               static_cast<float>(Rect.Width),
                               static_cast<float>(Rect.Height),
                               0,
                               1};
  Context.RSSetViewports(1, &visible);
  Pipeline.UseComposite(Context, Opacity, *fResolved.Read());
  Context.Draw(3, 0);
  // The layer is drawn into again by the next scene: it must not be bound for reading then.
  ID3D11ShaderResourceView* const none = nullptr;
  Context.PSSetShaderResources(0, 1, &none);
}

}  // namespace framework
