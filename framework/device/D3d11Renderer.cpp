/*
 * Draws frames through Direct3D 11. The fill and then the scenes go into a multisampled target,
 * which is resolved into a plain texture; Present copies that texture to the window and ReadPixels
 * copies it to memory, so both depend on an earlier Draw. The passes share one constant buffer,
 * which each of them writes just before it draws. Colours stay premultiplied by alpha from upload
 * until ReadPixels straightens them. Targets, buffers and textures are kept from frame to frame
 * and remade when they no longer fit.
 */
#include "device/D3d11Renderer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "core/Context3D.h"
#include "device/D3d11Shaders.h"
#include "device/DeviceError.h"
#include "device/FramePixels.h"
#include "device/Premultiplied.h"
#include "system/Diagnostics.h"

namespace framework {

using Microsoft::WRL::ComPtr;

namespace {

// The gradient's colours at this many evenly spaced offsets, read between two by the shader:
// finer than any frame's 8-bit colour steps over the longest gradient a frame draws.
constexpr UINT kGradientColours = 4096;

std::string Utf8(const wchar_t* Text) {
  // A length of -1 makes the count include the closing zero: "abc" gives 4. An empty text gives 1
  // and a failure 0, and both return an empty string. The zero written by the second call is
  // dropped at the end.
  const int size = WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();
  return text;
}

std::string Hex(HRESULT Result) {
  char text[16];
  // The cast shows a negative HRESULT as its 32 bits: E_FAIL reads 0x80004005.
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(Result));
  return text;
}

const char* LevelName(D3D_FEATURE_LEVEL Level) {
  switch (Level) {
    case D3D_FEATURE_LEVEL_11_0:
      return "11_0";
    case D3D_FEATURE_LEVEL_10_1:
      return "10_1";
    // Stands for 10_0, the one level left of the three that OpenD3d11Device asks for.
    default:
      return "10_0";
  }
}

// The name only serves the description, so a failure on the way to it gives a placeholder rather
// than an error. Each query runs only if the one before it succeeded, since it uses that one's
// result.
std::string AdapterName(ID3D11Device& Device) {
  ComPtr<IDXGIDevice> dxgi;
  ComPtr<IDXGIAdapter> adapter;
  DXGI_ADAPTER_DESC description{};
  if (FAILED(Device.QueryInterface(IID_PPV_ARGS(&dxgi))) || FAILED(dxgi->GetAdapter(&adapter)) ||
      FAILED(adapter->GetDesc(&description)))
    return "an unnamed adapter";
  return Utf8(description.Description);
}

HWND WindowHandle(SDL_Window* Window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the structure the caller knows, so it has to be
  // filled in before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info))
    throw DeviceError(std::string("cannot find the window to draw in: ") + SDL_GetError());
  return info.info.win.window;
}

// The core's projection takes depth to OpenGL's -1 … 1; Direct3D clips it to 0 … 1.
glm::mat4 ToDirect3dDepth() {
  glm::mat4 matrix(1.0f);
  // The first index is the column, so this makes z' = 0.5 z + 0.5 w. After the division by w, -1
  // becomes 0, 0 becomes 0.5 and 1 stays 1.
  matrix[2][2] = 0.5f;
  matrix[3][2] = 0.5f;
  return matrix;
}

// Read by the gradient shader by position, so order and sizes must match its declaration. The last
// member brings seven floats to eight, 32 bytes, because SetConstants takes only multiples of 16.
struct TGradientConstants {
  float TargetSize[2];
  float Start[2];
  float Stop[2];
  float LastColour;
  float Unused;
};

// One float padded to the 16 bytes that SetConstants requires at least.
struct TCompositeConstants {
  float Opacity;
  float Unused[3];
};

}  // namespace

// Returns the first device that can be made, the graphics driver's before WARP, the software
// rasteriser. The library is looked up at run time, so a system without it gets a DeviceError
// instead of a program that does not start. The handle is static: a failed load is not tried again
// by a later call.
D3d11Device OpenD3d11Device() {
  // Kept for the rest of the run: the device's code lives in it.
  static const HMODULE library = LoadLibraryW(L"d3d11.dll");
  if (!library) throw DeviceError("Direct3D 11 is not installed (no d3d11.dll)");
  const auto create =
      reinterpret_cast<PFN_D3D11_CREATE_DEVICE>(reinterpret_cast<void*>(GetProcAddress(library, "D3D11CreateDevice")));
  if (!create) throw DeviceError("d3d11.dll offers no D3D11CreateDevice");
  // Best first: Direct3D takes the first level in this list that the driver supports.
  const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0};
  HRESULT result = E_FAIL;
  // The device is declared inside the loop, so a failed attempt leaves nothing behind for the
  // next. After two failures the message carries WARP's result, the later one.
  for (const D3D_DRIVER_TYPE driver : {D3D_DRIVER_TYPE_HARDWARE, D3D_DRIVER_TYPE_WARP}) {
    D3d11Device device;
    D3D_FEATURE_LEVEL level{};
    result = create(nullptr, driver, nullptr, 0, levels, static_cast<UINT>(std::size(levels)), D3D11_SDK_VERSION,
                    &device.Device, &level, &device.Context);
    if (FAILED(result)) continue;
    device.Description = std::string("Direct3D 11 (feature level ") + LevelName(level) +
                         (driver == D3D_DRIVER_TYPE_WARP ? ", WARP" : "") + ") on " + AdapterName(*device.Device.Get());
    return device;
  }
  throw DeviceError("neither the graphics driver nor WARP offers Direct3D 11 at feature level 10_0 (" + Hex(result) +
                    ")");
}

// Takes over the device and makes what every frame needs whatever its size. The swap chain is made
// only when there is a window; without one, frames can still be drawn and read back, and Present
// does nothing.
D3d11Renderer::D3d11Renderer(D3d11Device Device, SDL_Window* Window)
    : fDevice(std::move(Device.Device)),
      fContext(std::move(Device.Context)),
      fDescription(std::move(Device.Description)) {
  // 16384 pixels a side at level 11_0 and 8192 below it; BeginFrame fits larger frames to this.
  fLargestFrame = fDevice->GetFeatureLevel() >= D3D_FEATURE_LEVEL_11_0 ? D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION
                                                                       : D3D10_REQ_TEXTURE2D_U_OR_V_DIMENSION;
  // Halves the count until the device supports it: 8, 4, 2, for example. A call that succeeds with
  // a quality of 0 still means unsupported. One sample needs no query, so the loop ends there.
  for (fSamples = kWantedSamples; fSamples > 1; fSamples /= 2) {
    UINT quality = 0;
    if (SUCCEEDED(fDevice->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, static_cast<UINT>(fSamples),
                                                         &quality)) &&
        quality > 0)
      break;
  }
  if (fSamples < kWantedSamples)
    Report(std::to_string(kWantedSamples) + "-sample multisampling is not available; drawing with " +
           std::to_string(fSamples));

  using namespace hlsl;
  Check(fDevice->CreateVertexShader(kFullTargetVertex.Data, kFullTargetVertex.Size, nullptr, &fFullTargetVertex),
        "full-target vertex shader");
  Check(fDevice->CreatePixelShader(kGradientPixel.Data, kGradientPixel.Size, nullptr, &fGradientPixel),
        "gradient shader");
  Check(fDevice->CreateVertexShader(kSceneVertex.Data, kSceneVertex.Size, nullptr, &fSceneVertex),
        "scene vertex shader");
  Check(fDevice->CreatePixelShader(kScenePixel.Data, kScenePixel.Size, nullptr, &fScenePixel), "scene shader");
  Check(fDevice->CreatePixelShader(kCompositePixel.Data, kCompositePixel.Size, nullptr, &fCompositePixel),
        "composite shader");
  // Offsets come from TSceneVertex itself and follow its changes, but names and formats are
  // matched against the vertex shader's inputs when the layout is created. A new shader input
  // therefore needs an entry here, or the creation fails.
  const D3D11_INPUT_ELEMENT_DESC layout[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, offsetof(TSceneVertex, Position), D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(TSceneVertex, TexCoord), D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 1, DXGI_FORMAT_R32_FLOAT, 0, offsetof(TSceneVertex, Layer), D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 2, DXGI_FORMAT_R32_FLOAT, 0, offsetof(TSceneVertex, Opacity), D3D11_INPUT_PER_VERTEX_DATA, 0},
  };
  Check(fDevice->CreateInputLayout(layout, static_cast<UINT>(std::size(layout)), kSceneVertex.Data, kSceneVertex.Size,
                                   &fSceneLayout),
        "scene vertex layout");

  // One matrix, 64 bytes, is the largest block that any pass sends. Default usage is what lets
  // SetConstants write it with UpdateSubresource.
  const D3D11_BUFFER_DESC constants{sizeof(glm::mat4), D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
  Check(fDevice->CreateBuffer(&constants, nullptr, &fConstants), "constant buffer");
  D3D11_BLEND_DESC blend{};
  // The source colour is already multiplied by its alpha, so it is added as it is. Half-opaque red
  // (0.5, 0, 0, 0.5) over opaque blue (0, 0, 1, 1) gives (0.5, 0, 0.5, 1).
  blend.RenderTarget[0] = {TRUE,
                           D3D11_BLEND_ONE,
                           D3D11_BLEND_INV_SRC_ALPHA,
                           D3D11_BLEND_OP_ADD,
                           D3D11_BLEND_ONE,
                           D3D11_BLEND_INV_SRC_ALPHA,
                           D3D11_BLEND_OP_ADD,
                           D3D11_COLOR_WRITE_ENABLE_ALL};
  Check(fDevice->CreateBlendState(&blend, &fPremultipliedBlend), "blend state");
  D3D11_RASTERIZER_DESC rasterizer{};
  rasterizer.FillMode = D3D11_FILL_SOLID;
  // Both faces are drawn, so a card turned away from the camera still shows and the winding of its
  // triangles does not matter.
  rasterizer.CullMode = D3D11_CULL_NONE;
  rasterizer.DepthClipEnable = TRUE;
  rasterizer.MultisampleEnable = TRUE;
  Check(fDevice->CreateRasterizerState(&rasterizer, &fRasterizer), "rasterizer state");
  D3D11_SAMPLER_DESC filter{};
  filter.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  // At a texture's border, filtering repeats the edge texels instead of blending in those of the
  // opposite side.
  filter.AddressU = filter.AddressV = filter.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  filter.MaxLOD = D3D11_FLOAT32_MAX;
  Check(fDevice->CreateSamplerState(&filter, &fTextureFilter), "texture filter");
  // Signalled once the GPU has done all the work issued before it; Finish waits on it.
  const D3D11_QUERY_DESC finished{D3D11_QUERY_EVENT, 0};
  Check(fDevice->CreateQuery(&finished, &fFinished), "event query");

  if (!Window) return;
  const HWND window = WindowHandle(Window);
  ComPtr<IDXGIDevice> dxgi;
  ComPtr<IDXGIAdapter> adapter;
  ComPtr<IDXGIFactory> factory;
  Check(fDevice.As(&dxgi), "DXGI device");
  Check(dxgi->GetAdapter(&adapter), "DXGI adapter");
  Check(adapter->GetParent(IID_PPV_ARGS(&factory)), "DXGI factory");
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(Window, &width, &height);
  // The bit-block-transfer model, on every Windows since 7, stretches the buffers over the
  // window: a frame drawn smaller than the window is scaled up when shown.
  DXGI_SWAP_CHAIN_DESC chain{};
  // At least 1 by 1, since DXGI would read a 0 as a request to take the window's size. The size
  // matters only until the first Present, which fits the buffers to the frame.
  chain.BufferDesc = {static_cast<UINT>(std::max(width, 1)),
                      static_cast<UINT>(std::max(height, 1)),
                      {0, 1},
                      DXGI_FORMAT_R8G8B8A8_UNORM,
                      DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                      DXGI_MODE_SCALING_STRETCHED};
  // One sample, as in the resolved texture: CopyResource in Present needs both sides to agree in
  // sample count, size and format. The multisampling happens in the renderer's own target.
  chain.SampleDesc = {1, 0};
  chain.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  chain.BufferCount = 1;
  chain.OutputWindow = window;
  chain.Windowed = TRUE;
  chain.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  Check(factory->CreateSwapChain(fDevice.Get(), &chain, &fSwapChain), "swap chain");
  // Full screen is the window's own, covering its monitor, as with OpenGL; DXGI's Alt+Enter
  // would take the display's mode instead.
  factory->MakeWindowAssociation(window, DXGI_MWA_NO_ALT_ENTER | DXGI_MWA_NO_WINDOW_CHANGES);
}

// What must be a noun without its article, as it ends up after "the" in both messages. For a lost
// device the result only says that it is gone, so the reason is asked of the device itself.
void D3d11Renderer::Check(HRESULT Result, const char* What) const {
  if (SUCCEEDED(Result)) return;
  if (Result == DXGI_ERROR_DEVICE_REMOVED || Result == DXGI_ERROR_DEVICE_RESET)
    throw DeviceError(std::string("the Direct3D 11 device was lost (") + Hex(fDevice->GetDeviceRemovedReason()) +
                      ") at the " + What);
  throw DeviceError(std::string("Direct3D 11 cannot make the ") + What + " (" + Hex(Result) + ")");
}

namespace {

// Makes Target Width x Height with Samples per pixel (1: none), unless it is so already.
void Resize(ID3D11Device& Device, D3d11Target& Target, int Width, int Height, int Samples, bool Readable) {
  // Only the size is compared, so a given target has to be passed the same Samples and Readable
  // every time, as the callers here do.
  if (Target.Texture && Target.Width == Width && Target.Height == Height) return;
  // Lets go of the old texture and its views first, so that this target does not hold two sets of
  // frame memory at once.
  Target = {};
  D3D11_TEXTURE2D_DESC description{};
  description.Width = static_cast<UINT>(Width);
  description.Height = static_cast<UINT>(Height);
  description.MipLevels = 1;
  description.ArraySize = 1;
  description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  description.SampleDesc = {static_cast<UINT>(Samples), 0};
  description.Usage = D3D11_USAGE_DEFAULT;
  description.BindFlags = D3D11_BIND_RENDER_TARGET | (Readable ? D3D11_BIND_SHADER_RESOURCE : 0);
  if (FAILED(Device.CreateTexture2D(&description, nullptr, &Target.Texture)) ||
      FAILED(Device.CreateRenderTargetView(Target.Texture.Get(), nullptr, &Target.Draw)) ||
      (Readable && FAILED(Device.CreateShaderResourceView(Target.Texture.Get(), nullptr, &Target.Read))))
    throw DeviceError("cannot create a " + std::to_string(Width) + "x" + std::to_string(Height) + " frame with " +
                      std::to_string(Samples) + " samples");
  // Recorded last, once the texture and every view wanted exist.
  Target.Width = Width;
  Target.Height = Height;
}

}  // namespace

// Returns false, with nothing drawn, for a frame without area; the texture of the frame before
// then stays as it was. Scenes are drawn in list order, so a later one covers an earlier one.
bool D3d11Renderer::Draw(const TFrame& Frame) {
  if (!BeginFrame(Frame.PixelWidth, Frame.PixelHeight)) return false;
  DrawFill(Frame.Fill);
  for (const TFrameScene& scene : Frame.Scenes) DrawScene(Frame, scene);
  // Averages each pixel's samples. The two targets must have the same size and format, which
  // BeginFrame sees to.
  fContext->ResolveSubresource(fResolved.Texture.Get(), 0, fMultisampled.Texture.Get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
  return true;
}

bool D3d11Renderer::BeginFrame(int PixelWidth, int PixelHeight) {
  if (PixelWidth <= 0 || PixelHeight <= 0) return false;
  // May be smaller than the frame asked for, so the later steps take their size from fMultisampled
  // and not from the frame.
  const TSize size = FitLargestFrame(PixelWidth, PixelHeight, fLargestFrame, "Direct3D 11", fSaidScaled);
  Resize(*fDevice.Get(), fMultisampled, size.Width, size.Height, fSamples, false);
  Resize(*fDevice.Get(), fResolved, size.Width, size.Height, 1, false);
  const D3D11_VIEWPORT viewport{0, 0, static_cast<float>(size.Width), static_cast<float>(size.Height), 0, 1};
  fContext->RSSetViewports(1, &viewport);
  fContext->RSSetState(fRasterizer.Get());
  // Bound anew each frame, because Resize may have replaced the view. There is no depth buffer:
  // what is drawn later covers what was drawn earlier.
  fContext->OMSetRenderTargets(1, fMultisampled.Draw.GetAddressOf(), nullptr);
  fContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
  return true;
}

template <class T>
void D3d11Renderer::SetConstants(const T& Value) {
  // A constant buffer is always written whole.
  static_assert(sizeof(T) <= sizeof(glm::mat4) && sizeof(T) % 16 == 0);
  // Bytes beyond T are sent as zeros: the 16 bytes of TCompositeConstants travel with 48 zeros
  // behind them.
  std::uint8_t whole[sizeof(glm::mat4)] = {};
  std::memcpy(whole, &Value, sizeof(T));
  fContext->UpdateSubresource(fConstants.Get(), 0, nullptr, whole, 0, 0);
}

void D3d11Renderer::DrawFill(const TBrush& Fill) {
  // A gradient without points has no colour to show and clears to transparent, as does any kind of
  // fill other than a solid one.
  if (Fill.Kind != TBrushKind::Gradient || Fill.Gradient.Points.empty()) {
    const glm::vec4 colour = Fill.Kind == TBrushKind::Solid ? Premultiplied(Fill.Color) : glm::vec4(0);
    fContext->ClearRenderTargetView(fMultisampled.Draw.Get(), glm::value_ptr(colour));
    return;
  }
  const TGradient& gradient = Fill.Gradient;
  UploadGradient(gradient);
  // The size is the target's, which can be smaller than the frame's. The last colour's number,
  // 4095, turns an offset from 0 to 1 into a place in the table.
  SetConstants(TGradientConstants{{static_cast<float>(fMultisampled.Width), static_cast<float>(fMultisampled.Height)},
                                  {gradient.StartPosition.X, gradient.StartPosition.Y},
                                  {gradient.StopPosition.X, gradient.StopPosition.Y},
                                  static_cast<float>(kGradientColours - 1),
                                  0});
  fContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  // No vertices are bound: the vertex shader has to build its triangle from the numbers 0 to 2.
  // Blending is off, so the gradient replaces what the target held and no clear is needed.
  fContext->IASetInputLayout(nullptr);
  fContext->VSSetShader(fFullTargetVertex.Get(), nullptr, 0);
  fContext->PSSetShader(fGradientPixel.Get(), nullptr, 0);
  fContext->PSSetConstantBuffers(0, 1, fConstants.GetAddressOf());
  fContext->PSSetShaderResources(0, 1, fGradientView.GetAddressOf());
  fContext->Draw(3, 0);
}

void D3d11Renderer::UploadGradient(const TGradient& Gradient) {
  // The key to the uploaded table: all colours, then all offsets, two entries a point. Start and
  // stop positions are left out because they travel in the constants, so moving a gradient does
  // not rebuild its table.
  std::vector<glm::vec4> points;
  points.reserve(Gradient.Points.size() * 2);
  for (const TGradientPoint& point : Gradient.Points) points.push_back(Premultiplied(point.Color));
  for (const TGradientPoint& point : Gradient.Points) points.emplace_back(point.Offset, 0, 0, 0);
  if (fGradientColours && points == fUploadedGradient) return;
  std::vector<glm::vec4> colours(kGradientColours);
  // Dividing by 4095 rather than 4096 puts entry 0 at offset 0 and the last entry at exactly 1, so
  // both end colours are in the table.
  for (UINT i = 0; i < kGradientColours; ++i)
    colours[i] = GradientColour(Gradient, static_cast<float>(i) / static_cast<float>(kGradientColours - 1));
  if (!fGradientColours) {
    const D3D11_TEXTURE1D_DESC description{
        kGradientColours, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
    Check(fDevice->CreateTexture1D(&description, nullptr, &fGradientColours), "gradient colours");
    Check(fDevice->CreateShaderResourceView(fGradientColours.Get(), nullptr, &fGradientView), "gradient view");
  }
  fContext->UpdateSubresource(fGradientColours.Get(), 0, nullptr, colours.data(), 0, 0);
  fUploadedGradient = std::move(points);
}

// A clear, fully opaque viewport's image composited over the form and its scene drawn straight
// over the form with premultiplied blending give the same picture; the second takes one pass
// and no memory of its own, so only other viewports get a layer.
void D3d11Renderer::DrawScene(const TFrame& Frame, const TFrameScene& Scene) {
  const int frameWidth = fMultisampled.Width;
  const int frameHeight = fMultisampled.Height;
  const auto [width, height] = ScenePixelSize(Frame, Scene, {frameWidth, frameHeight});
  const float opacity = std::clamp(Scene.Opacity, 0.0f, 1.0f);
  if (width <= 0 || height <= 0 || opacity == 0) return;

  const glm::vec4 colour = Premultiplied(Scene.Color);
  // Opacity below 1 needs a layer even without a background colour: applied card by card, it would
  // let overlapping cards show through each other. An opaque background at full opacity takes a
  // layer as well.
  const bool layered = colour.a > 0 || opacity < 1;
  if (layered) {
    // As large as the frame and not as the scene, so viewports of different sizes share one layer
    // without remaking it. Only the resolved one is read by a shader.
    Resize(*fDevice.Get(), fLayerMultisampled, frameWidth, frameHeight, fSamples, false);
    Resize(*fDevice.Get(), fLayerResolved, frameWidth, frameHeight, 1, true);
    fContext->ClearRenderTargetView(fLayerMultisampled.Draw.Get(), glm::value_ptr(colour));
    fContext->OMSetRenderTargets(1, fLayerMultisampled.Draw.GetAddressOf(), nullptr);
  }
  // At the form's top left.
  const D3D11_VIEWPORT area{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
  // The full scene size even where it exceeds the frame, so the picture is cut off at the frame's
  // edge and not squeezed. A scene 1200 wide on a frame of 800 is projected over 1200 and
  // composited over 800.
  fContext->RSSetViewports(1, &area);
  DrawCards(*Scene.Scene);
  if (layered) {
    fContext->ResolveSubresource(fLayerResolved.Texture.Get(), 0, fLayerMultisampled.Texture.Get(), 0,
                                 DXGI_FORMAT_R8G8B8A8_UNORM);
    fContext->OMSetRenderTargets(1, fMultisampled.Draw.GetAddressOf(), nullptr);
    // The clear coloured the whole layer; this keeps the colour from covering the form beyond the
    // scene's own area.
    const D3D11_VIEWPORT visible{
        0, 0, static_cast<float>(std::min(width, frameWidth)), static_cast<float>(std::min(height, frameHeight)), 0, 1};
    fContext->RSSetViewports(1, &visible);
    SetConstants(TCompositeConstants{opacity, {}});
    fContext->IASetInputLayout(nullptr);
    fContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    fContext->VSSetShader(fFullTargetVertex.Get(), nullptr, 0);
    fContext->PSSetShader(fCompositePixel.Get(), nullptr, 0);
    fContext->PSSetConstantBuffers(0, 1, fConstants.GetAddressOf());
    fContext->PSSetShaderResources(0, 1, fLayerResolved.Read.GetAddressOf());
    fContext->OMSetBlendState(fPremultipliedBlend.Get(), nullptr, 0xFFFFFFFF);
    fContext->Draw(3, 0);
    fContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    // The layer is drawn into again by the next viewport: it must not be bound for reading then.
    ID3D11ShaderResourceView* const none = nullptr;
    fContext->PSSetShaderResources(0, 1, &none);
  }
  // Together with the target and blending put back above, this returns the state BeginFrame set,
  // which the next scene starts from.
  const D3D11_VIEWPORT whole{0, 0, static_cast<float>(frameWidth), static_cast<float>(frameHeight), 0, 1};
  fContext->RSSetViewports(1, &whole);
}

void D3d11Renderer::Stream(ComPtr<ID3D11Buffer>& Buffer, UINT BindFlags, const void* Data, std::size_t Size) {
  // Each kind of buffer has its own capacity, chosen by the flag, so Buffer and BindFlags must
  // belong together.
  std::size_t& capacity = BindFlags == D3D11_BIND_VERTEX_BUFFER ? fVertexCapacity : fIndexCapacity;
  if (!Buffer || capacity < Size) {
    // Doubling keeps a slowly growing scene from remaking the buffer every frame: from 1000 bytes,
    // a need of 1200 gives 2000 and a need of 5000 gives 5000.
    capacity = std::max(Size, capacity * 2);
    const D3D11_BUFFER_DESC description{
        static_cast<UINT>(capacity), D3D11_USAGE_DYNAMIC, BindFlags, D3D11_CPU_ACCESS_WRITE, 0, 0};
    Buffer.Reset();
    Check(fDevice->CreateBuffer(&description, nullptr, &Buffer), "scene buffer");
  }
  // Discarding lets the driver hand out fresh storage instead of waiting on the last frame.
  D3D11_MAPPED_SUBRESOURCE mapped{};
  Check(fContext->Map(Buffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), "scene buffer's storage");
  // Discarding also loses the old contents, so the data is copied whole each time.
  std::memcpy(mapped.pData, Data, Size);
  fContext->Unmap(Buffer.Get(), 0);
}

void D3d11Renderer::DrawCards(const TContext3D& Context) {
  // Also keeps Stream from being asked for a buffer of no bytes, which Direct3D refuses to make. A
  // layer's background is still composited by the caller.
  if (Context.Indices().empty()) return;
  UploadTextures(Context);
  const auto& vertices = Context.Vertices();
  const auto& indices = Context.Indices();
  // Streamed before binding, since a buffer that has to grow is replaced by a new one.
  Stream(fVertexBuffer, D3D11_BIND_VERTEX_BUFFER, vertices.data(), vertices.size() * sizeof(TSceneVertex));
  Stream(fIndexBuffer, D3D11_BIND_INDEX_BUFFER, indices.data(), indices.size() * sizeof(std::uint32_t));

  // Applied from right to left: scene to eye, eye to clip space, then the change of depth range.
  const glm::mat4 viewProjection = ToDirect3dDepth() * Context.Projection() * Context.View();
  SetConstants(viewProjection);
  constexpr UINT stride = sizeof(TSceneVertex);
  constexpr UINT offset = 0;
  fContext->IASetVertexBuffers(0, 1, fVertexBuffer.GetAddressOf(), &stride, &offset);
  fContext->IASetIndexBuffer(fIndexBuffer.Get(), DXGI_FORMAT_R32_UINT, 0);
  fContext->IASetInputLayout(fSceneLayout.Get());
  fContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  fContext->VSSetShader(fSceneVertex.Get(), nullptr, 0);
  fContext->VSSetConstantBuffers(0, 1, fConstants.GetAddressOf());
  fContext->PSSetShader(fScenePixel.Get(), nullptr, 0);
  fContext->PSSetShaderResources(0, 1, fTextureArray.GetAddressOf());
  fContext->PSSetSamplers(0, 1, fTextureFilter.GetAddressOf());
  fContext->OMSetBlendState(fPremultipliedBlend.Get(), nullptr, 0xFFFFFFFF);
  fContext->DrawIndexed(static_cast<UINT>(indices.size()), 0, 0);
  fContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
}

void D3d11Renderer::UploadTextures(const TContext3D& Context) {
  // Spares the upload and the mipmaps while the textures on the device are still this scene's.
  if (fTextures.Holds(Context)) return;
  const std::vector<const TBitmap*> layers = SceneTextures::Layers(Context);
  // All layers of a texture array have one size, so the first bitmap's stands for all and the
  // others must match it.
  const int width = layers.empty() ? 0 : layers.front()->Width;
  const int height = layers.empty() ? 0 : layers.front()->Height;
  D3D11_TEXTURE2D_DESC description{};
  description.Width = static_cast<UINT>(width);
  description.Height = static_cast<UINT>(height);
  description.MipLevels = 0;  // the whole chain
  description.ArraySize = static_cast<UINT>(layers.size());
  description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  description.SampleDesc = {1, 0};
  description.Usage = D3D11_USAGE_DEFAULT;
  // GenerateMips requires both bindings: it reads one level and renders the next.
  description.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
  description.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
  ComPtr<ID3D11Texture2D> array;
  fTextureArray.Reset();
  Check(fDevice->CreateTexture2D(&description, nullptr, &array), "scene textures");
  Check(fDevice->CreateShaderResourceView(array.Get(), nullptr, &fTextureArray), "scene textures' view");
  // The request said 0 levels; this reads back how many were made, which the layer numbering
  // needs. With 11 levels, layer 2 starts at subresource 22, while a count of 0 would send every
  // layer to subresource 0.
  array->GetDesc(&description);
  for (UINT layer = 0; layer < layers.size(); ++layer)
    fContext->UpdateSubresource(array.Get(), D3D11CalcSubresource(0, layer, description.MipLevels), nullptr,
                                PremultipliedPixels(*layers[layer]).data(), static_cast<UINT>(width) * 4, 0);
  // Comes after all the uploads, which fill only the largest level. Averaging premultiplied texels
  // keeps the colour of clear ones from bleeding into the smaller levels.
  fContext->GenerateMips(fTextureArray.Get());
  fTextures.Remember(Context);
}

void D3d11Renderer::Present() {
  // Nothing to do for a renderer without a window, or before the first frame has been drawn.
  if (!fSwapChain || !fResolved.Texture) return;
  DXGI_SWAP_CHAIN_DESC chain{};
  Check(fSwapChain->GetDesc(&chain), "swap chain's description");
  // The buffers follow the frame, which follows the window's size, density and full screen.
  if (chain.BufferDesc.Width != static_cast<UINT>(fResolved.Width) ||
      chain.BufferDesc.Height != static_cast<UINT>(fResolved.Height))
    Check(fSwapChain->ResizeBuffers(0, static_cast<UINT>(fResolved.Width), static_cast<UINT>(fResolved.Height),
                                    DXGI_FORMAT_UNKNOWN, 0),
          "swap chain's buffers");
  ComPtr<ID3D11Texture2D> buffer;
  Check(fSwapChain->GetBuffer(0, IID_PPV_ARGS(&buffer)), "swap chain's buffer");
  fContext->CopyResource(buffer.Get(), fResolved.Texture.Get());
  buffer.Reset();
  // One frame per refresh of the display, as OpenGL's swap waits for it.
  const HRESULT shown = fSwapChain->Present(1, 0);
  if (shown != DXGI_STATUS_OCCLUDED) Check(shown, "frame's presentation");
}

// Blocks until the GPU has carried out everything issued so far. The flush sends off commands
// still queued, the query's end among them. The wait goes on only while the answer is "not yet",
// so an error, such as a lost device, ends it too.
void D3d11Renderer::Finish() {
  fContext->End(fFinished.Get());
  fContext->Flush();
  while (fContext->GetData(fFinished.Get(), nullptr, 0, 0) == S_FALSE) SwitchToThread();
}

TBitmap D3d11Renderer::ReadPixels() {
  TBitmap bitmap{fResolved.Width, fResolved.Height, {}};
  // Before the first frame there is no texture, and the bitmap comes back without pixels.
  if (!fResolved.Texture) return bitmap;
  D3D11_TEXTURE2D_DESC description{};
  fResolved.Texture->GetDesc(&description);
  // The processor can map only a staging copy, and a staging texture may have no bindings.
  description.BindFlags = 0;
  description.Usage = D3D11_USAGE_STAGING;
  description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Texture2D> copy;
  Check(fDevice->CreateTexture2D(&description, nullptr, &copy), "frame's copy to read");
  fContext->CopyResource(copy.Get(), fResolved.Texture.Get());
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // Waits until the GPU has finished the copy.
  Check(fContext->Map(copy.Get(), 0, D3D11_MAP_READ, 0, &mapped), "frame's pixels");
  const std::size_t row = static_cast<std::size_t>(bitmap.Width) * 4;
  bitmap.Pixels.resize(row * static_cast<std::size_t>(bitmap.Height));
  // Copied row by row because the driver may pad its rows: 100 pixels take 400 bytes, yet the next
  // row may start at 512.
  for (int y = 0; y < bitmap.Height; ++y)
    std::memcpy(bitmap.Pixels.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(mapped.pData) +
                    static_cast<std::size_t>(mapped.RowPitch) * static_cast<std::size_t>(y),
                row);
  fContext->Unmap(copy.Get(), 0);
  // Undoes the premultiplication: a half-opaque red stored as (128, 0, 0, 128) becomes (255, 0, 0,
  // 128).
  Straighten(bitmap.Pixels);
  return bitmap;
}

}  // namespace framework
