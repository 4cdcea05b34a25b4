/*
 * Makes the shaders, states and one constant buffer at construction, then binds them for three
 * kinds of pass. A pass first overwrites the shared constants, then sets its shaders, input
 * layout, rasterizer, blending and resources; the gradient and the composite do the latter through
 * UseFullTarget. The caller sets the target and viewport, binds vertex and index buffers for a
 * scene, and issues the draw itself. Since the passes share the constant buffer, a draw must
 * follow its own Use call before another pass is chosen.
 */
#include "device/d3d11/D3d11Pipeline.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "device/d3d11/D3d11DebugName.h"
#include "device/d3d11/D3d11Errors.h"
#include "device/d3d11/D3d11Shaders.h"

namespace framework {

namespace {

// Fills two 16-byte registers: TargetSize and Start in the first, Stop, LastColour and the padding
// in the second. That makes 32 bytes, a multiple of 16 as SetConstants requires.
struct TGradientConstants {
  float TargetSize[2];
  float Start[2];
  float Stop[2];
  float LastColour;
  float Unused;
};

// The padding brings one float up to a full register of 16 bytes.
struct TCompositeConstants {
  float Opacity;
  float Unused[3];
};

// A sample mask with every bit set, so that no sample is left out of a write.
constexpr UINT kAllSamples = 0xFFFFFFFF;

}  // namespace

D3d11Pipeline::D3d11Pipeline(ID3D11Device& Device) {
  using namespace hlsl;
  // Each object made is named as its failure would name it.
  auto check = [&](HRESULT result, auto& made, const char* what) {
    // The check must come before the naming: a failed creation leaves made null, and naming
    // dereferences it.
    CheckD3d11(Device, result, what);
    NameD3d11Object(*made.Get(), what);
  };
  check(Device.CreateVertexShader(kFullTargetVertex.Data, kFullTargetVertex.Size, nullptr, &fFullTargetVertex),
        fFullTargetVertex, "full-target vertex shader");
  check(Device.CreatePixelShader(kGradientPixel.Data, kGradientPixel.Size, nullptr, &fGradientPixel), fGradientPixel,
        "gradient shader");
  check(Device.CreateVertexShader(kSceneVertex.Data, kSceneVertex.Size, nullptr, &fSceneVertex), fSceneVertex,
        "scene vertex shader");
  check(Device.CreatePixelShader(kScenePixel.Data, kScenePixel.Size, nullptr, &fScenePixel), fScenePixel,
        "scene shader");
  check(Device.CreatePixelShader(kCompositePixel.Data, kCompositePixel.Size, nullptr, &fCompositePixel),
        fCompositePixel, "composite shader");
  // The four elements are read from vertex buffer slot 0 at TSceneVertex's own offsets, so a
  // change to that struct's fields needs a matching change here. Direct3D checks the semantics
  // against the scene vertex shader's bytecode when the layout is made.
  const D3D11_INPUT_ELEMENT_DESC layout[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, offsetof(TSceneVertex, Position), D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(TSceneVertex, TexCoord), D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 1, DXGI_FORMAT_R32_FLOAT, 0, offsetof(TSceneVertex, Layer), D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 2, DXGI_FORMAT_R32_FLOAT, 0, offsetof(TSceneVertex, Opacity), D3D11_INPUT_PER_VERTEX_DATA, 0},
  };
  check(Device.CreateInputLayout(layout, static_cast<UINT>(std::size(layout)), kSceneVertex.Data, kSceneVertex.Size,
                                 &fSceneLayout),
        fSceneLayout, "scene vertex layout");

  // Sized for the largest constants, UseScene's 64-byte matrix. Default usage is what allows
  // UpdateSubresource to write it.
  const D3D11_BUFFER_DESC constants{sizeof(glm::mat4), D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
  check(Device.CreateBuffer(&constants, nullptr, &fConstants), fConstants, "constant buffer");
  D3D11_BLEND_DESC blend{};
  // The result is source + target × (1 - source alpha), for colour and alpha alike. A
  // premultiplied source of 0.5 with alpha 0.5 over a target of 0.2 gives 0.5 + 0.2 × 0.5 = 0.6.
  blend.RenderTarget[0] = {TRUE,
                           D3D11_BLEND_ONE,
                           D3D11_BLEND_INV_SRC_ALPHA,
                           D3D11_BLEND_OP_ADD,
                           D3D11_BLEND_ONE,
                           D3D11_BLEND_INV_SRC_ALPHA,
                           D3D11_BLEND_OP_ADD,
                           D3D11_COLOR_WRITE_ENABLE_ALL};
  check(Device.CreateBlendState(&blend, &fPremultipliedBlend), fPremultipliedBlend, "blend state");
  D3D11_RASTERIZER_DESC rasterizer{};
  rasterizer.FillMode = D3D11_FILL_SOLID;
  // Without culling, triangles show whichever way they are wound.
  rasterizer.CullMode = D3D11_CULL_NONE;
  rasterizer.DepthClipEnable = TRUE;
  rasterizer.MultisampleEnable = TRUE;
  check(Device.CreateRasterizerState(&rasterizer, &fRasterizer), fRasterizer, "rasterizer state");
  D3D11_SAMPLER_DESC filter{};
  filter.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  filter.AddressU = filter.AddressV = filter.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  // Left at the zero of the initialiser, MaxLOD would hold sampling to the largest mip level.
  filter.MaxLOD = D3D11_FLOAT32_MAX;
  check(Device.CreateSamplerState(&filter, &fTextureFilter), fTextureFilter, "texture filter");
}

template <class T>
void D3d11Pipeline::SetConstants(ID3D11DeviceContext& Context, const T& Value) {
  static_assert(sizeof(T) <= sizeof(glm::mat4) && sizeof(T) % 16 == 0);
  // The update below has no box and so reads all 64 bytes; Value is copied into a zeroed block of
  // that size to keep the read in bounds. TCompositeConstants, for one, supplies 16 bytes and
  // leaves 48 zero.
  std::uint8_t whole[sizeof(glm::mat4)] = {};
  std::memcpy(whole, &Value, sizeof(T));
  Context.UpdateSubresource(fConstants.Get(), 0, nullptr, whole, 0, 0);
}

void D3d11Pipeline::UseFullTarget(ID3D11DeviceContext& Context, ID3D11PixelShader* Pixel,
                                  ID3D11ShaderResourceView* Image, ID3D11BlendState* Blend) {
  Context.RSSetState(fRasterizer.Get());
  Context.IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  // The vertices come from their index alone, so no input layout is needed, and one left by a
  // scene is cleared.
  Context.IASetInputLayout(nullptr);
  Context.VSSetShader(fFullTargetVertex.Get(), nullptr, 0);
  Context.PSSetShader(Pixel, nullptr, 0);
  Context.PSSetConstantBuffers(0, 1, fConstants.GetAddressOf());
  Context.PSSetShaderResources(0, 1, &Image);
  // A null Blend selects Direct3D's default state, which overwrites the target; the gradient
  // relies on this.
  Context.OMSetBlendState(Blend, nullptr, kAllSamples);
}

void D3d11Pipeline::UseGradient(ID3D11DeviceContext& Context, const TFrameFill& Fill, TSize TargetSize,
                                ID3D11ShaderResourceView* Colours) {
  // LastColour is the index of the last texel: 5 colours give 4. Fill.Colours must not be empty,
  // or the unsigned subtraction would wrap round; DrawFill clears the target instead in that case.
  SetConstants(Context,
               TGradientConstants{{static_cast<float>(TargetSize.Width), static_cast<float>(TargetSize.Height)},
                                  {Fill.Start.X, Fill.Start.Y},
                                  {Fill.Stop.X, Fill.Stop.Y},
                                  static_cast<float>(Fill.Colours.size() - 1),
                                  0});
  UseFullTarget(Context, fGradientPixel.Get(), Colours, nullptr);
}

void D3d11Pipeline::UseComposite(ID3D11DeviceContext& Context, float Opacity, ID3D11ShaderResourceView* Image) {
  SetConstants(Context, TCompositeConstants{Opacity, {}});
  UseFullTarget(Context, fCompositePixel.Get(), Image, fPremultipliedBlend.Get());
}

void D3d11Pipeline::UseScene(ID3D11DeviceContext& Context, const glm::mat4& ViewProjection,
                             ID3D11ShaderResourceView* Textures) {
  SetConstants(Context, ViewProjection);
  Context.RSSetState(fRasterizer.Get());
  Context.IASetInputLayout(fSceneLayout.Get());
  Context.IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  Context.VSSetShader(fSceneVertex.Get(), nullptr, 0);
  // The scene's matrix is bound to the vertex stage, whereas the full-target passes bind the same
  // buffer to the pixel stage.
  Context.VSSetConstantBuffers(0, 1, fConstants.GetAddressOf());
  Context.PSSetShader(fScenePixel.Get(), nullptr, 0);
  Context.PSSetShaderResources(0, 1, &Textures);
  Context.PSSetSamplers(0, 1, fTextureFilter.GetAddressOf());
  Context.OMSetBlendState(fPremultipliedBlend.Get(), nullptr, kAllSamples);
}

}  // namespace framework
