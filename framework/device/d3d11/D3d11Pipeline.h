// The Direct3D 11 shaders and fixed states a frame is drawn with, made once: the gradient fill
// and a layer's composite over a triangle that covers the viewport, and the cards of a scene.
// Each pass binds all it needs, so that passes may come in any order.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include <glm/mat4x4.hpp>

#include "core/Frame.h"

namespace framework {

class D3d11Pipeline {
 public:
  // Throws DeviceError when the device cannot make a shader or a state.
  explicit D3d11Pipeline(ID3D11Device& Device);

  // The fill's gradient over a target of TargetSize pixels, its colours in Colours (a row of
  // Fill.Colours.size() texels); draw three vertices.
  void UseGradient(ID3D11DeviceContext& Context, const TFrameFill& Fill, TSize TargetSize,
                   ID3D11ShaderResourceView* Colours);
  // Cards from the bound vertex and index buffers, blended (premultiplied) over the target.
  void UseScene(ID3D11DeviceContext& Context, const glm::mat4& ViewProjection, ID3D11ShaderResourceView* Textures);
  // Image laid over the target at Opacity, pixel for pixel; draw three vertices.
  void UseComposite(ID3D11DeviceContext& Context, float Opacity, ID3D11ShaderResourceView* Image);

 private:
  // A constant buffer is always written whole.
  template <class T>
  void SetConstants(ID3D11DeviceContext& Context, const T& Value);
  void UseFullTarget(ID3D11DeviceContext& Context, ID3D11PixelShader* Pixel, ID3D11ShaderResourceView* Image,
                     ID3D11BlendState* Blend);

  Microsoft::WRL::ComPtr<ID3D11VertexShader> fFullTargetVertex;
  Microsoft::WRL::ComPtr<ID3D11PixelShader> fGradientPixel;
  Microsoft::WRL::ComPtr<ID3D11VertexShader> fSceneVertex;
  Microsoft::WRL::ComPtr<ID3D11PixelShader> fScenePixel;
  Microsoft::WRL::ComPtr<ID3D11PixelShader> fCompositePixel;
  Microsoft::WRL::ComPtr<ID3D11InputLayout> fSceneLayout;
  Microsoft::WRL::ComPtr<ID3D11Buffer> fConstants;
  Microsoft::WRL::ComPtr<ID3D11BlendState> fPremultipliedBlend;
  Microsoft::WRL::ComPtr<ID3D11RasterizerState> fRasterizer;
  Microsoft::WRL::ComPtr<ID3D11SamplerState> fTextureFilter;
};

}  // namespace framework
