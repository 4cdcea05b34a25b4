/*
 * Carries a frame from its fill to the window. BeginFrame sizes and binds the multisampled target,
 * DrawFill covers it, DrawCards draws into whichever target is bound, and EndFrame resolves the
 * result into fResolved, which Present shows. BeginLayer and EndLayer go round a scene that needs
 * its own image, moving the target to the layer and back. Gradient colours and scene textures stay
 * on the device and are uploaded again when their version changes, while vertices and indices are
 * refilled at each DrawCards.
 */
#include "device/d3d11/D3d11Renderer.h"
#include "device/d3d11/D3d11DebugName.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "device/FramePixels.h"
#include "system/Diagnostics.h"

namespace framework {

namespace {

// The core's projection takes depth to OpenGL's -1 … 1; Direct3D clips it to 0 … 1.
glm::mat4 ToDirect3dDepth() {
  // Columns come first in glm, so this gives z' = 0.5z + 0.5w. With w = 2, z = -2 becomes 0 and z
  // = 2 becomes 2, which are depths 0 and 1 after the division by w.
  glm::mat4 matrix(1.0f);
  matrix[2][2] = 0.5f;
  matrix[3][2] = 0.5f;
  return matrix;
}

D3D11_VIEWPORT Viewport(const TPixelRect& Rect) {
  return {static_cast<float>(Rect.X),
          static_cast<float>(Rect.Y),
          static_cast<float>(Rect.Width),
          static_cast<float>(Rect.Height),
          0,
          1};
}

}  // namespace

D3d11Renderer::D3d11Renderer(D3d11Device Device, SDL_Window* Window)
    : fDevice(std::move(Device.Device)),
      fContext(std::move(Device.Context)),
      fDescription(std::move(Device.Description)) {
  // Below feature level 11.0 the limit is Direct3D 10's 8192 pixels a side instead of 16384.
  fLargestFrame = fDevice->GetFeatureLevel() >= D3D_FEATURE_LEVEL_11_0 ? D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION
                                                                       : D3D10_REQ_TEXTURE2D_U_OR_V_DIMENSION;
  // Tries 4 samples, then 2, and settles on 1 without asking. The call can succeed and still
  // report zero quality levels, which means the count is not supported for this format.
  for (fSamples = kWantedSamples; fSamples > 1; fSamples /= 2) {
    UINT quality = 0;
    if (SUCCEEDED(fDevice->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, static_cast<UINT>(fSamples),
                                                         &quality)) &&
        quality > 0)
      break;
  }
  if (fSamples < kWantedSamples)
    Note(std::to_string(kWantedSamples) + "-sample multisampling is not available; drawing with " +
         std::to_string(fSamples));
  // Made here and not in the initialiser list, because its sample count is known only after the
  // probe above.
  fMultisampled = std::make_unique<D3d11Target>(fSamples, false);
  fPipeline = std::make_unique<D3d11Pipeline>(*fDevice.Get());
  const D3D11_QUERY_DESC finished{D3D11_QUERY_EVENT, 0};
  Check(fDevice->CreateQuery(&finished, &fFinished), "event query");
  NameD3d11Object(*fFinished.Get(), "event query");
  if (Window) fSwapChain = std::make_unique<D3d11SwapChain>(*fDevice.Get(), Window);
}

TSize D3d11Renderer::FrameSize(TSize Asked) {
  // A size without area goes back as it came, so FitLargestFrame receives positive sides.
  if (Asked.Width <= 0 || Asked.Height <= 0) return Asked;
  return FitLargestFrame(Asked.Width, Asked.Height, fLargestFrame, "Direct3D 11", fSaidScaled);
}

void D3d11Renderer::BeginFrame(TSize Pixels) {
  // Both targets take the same size, as a resolve needs textures of equal dimensions.
  fMultisampled->Resize(*fDevice.Get(), Pixels.Width, Pixels.Height);
  fResolved.Resize(*fDevice.Get(), Pixels.Width, Pixels.Height);
  // Scenes and layers leave their own viewports behind; the gradient's triangle needs the whole
  // frame again.
  const D3D11_VIEWPORT whole = Viewport({0, 0, Pixels.Width, Pixels.Height});
  fContext->RSSetViewports(1, &whole);
  fContext->OMSetRenderTargets(1, fMultisampled->Draw(), nullptr);
}

void D3d11Renderer::DrawFill(const TFrameFill& Fill) {
  if (Fill.Colours.empty()) {
    // A plain colour needs no shader, and a clear ignores the viewport.
    fContext->ClearRenderTargetView(*fMultisampled->Draw(), glm::value_ptr(Fill.Colour));
    return;
  }
  UploadGradient(Fill);
  fPipeline->UseGradient(*fContext.Get(), Fill, {fMultisampled->Width(), fMultisampled->Height()}, fGradientView.Get());
  fContext->Draw(3, 0);
}

void D3d11Renderer::UploadGradient(const TFrameFill& Fill) {
  // The stored version starts at 0, so a first gradient must carry another number to be uploaded.
  if (Fill.Version == fGradientVersion) return;
  const auto width = static_cast<UINT>(Fill.Colours.size());
  // A texture's width is fixed once made, so a new number of colours needs a new texture and view;
  // the same number reuses them and just replaces the texels.
  if (width != fGradientWidth) {
    fGradientView.Reset();
    fGradientColours.Reset();
    const D3D11_TEXTURE1D_DESC description{
        width, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
    Check(fDevice->CreateTexture1D(&description, nullptr, &fGradientColours), "gradient colours");
    Check(fDevice->CreateShaderResourceView(fGradientColours.Get(), nullptr, &fGradientView), "gradient view");
    NameD3d11Object(*fGradientColours.Get(), "gradient colours");
    NameD3d11Object(*fGradientView.Get(), "gradient view");
    fGradientWidth = width;
  }
  fContext->UpdateSubresource(fGradientColours.Get(), 0, nullptr, Fill.Colours.data(), 0, 0);
  fGradientVersion = Fill.Version;
}

void D3d11Renderer::BeginLayer(const TFrameScene& Scene) {
  // Kept for later scenes and frames, with the frame's own sample count.
  if (!fLayer) fLayer = std::make_unique<D3d11Layer>(fSamples);
  fLayer->Begin(*fDevice.Get(), *fContext.Get(), {fMultisampled->Width(), fMultisampled->Height()}, Scene.Colour);
}

void D3d11Renderer::EndLayer(const TFrameScene& Scene) {
  // Needs a BeginLayer before it. The frame's target is bound again afterwards, so the next scene
  // draws on the frame.
  fLayer->Composite(*fContext.Get(), *fPipeline, *fMultisampled, Scene.Visible, Scene.Opacity);
}

void D3d11Renderer::DrawCards(const TFrameScene& Scene) {
  UploadTextures(Scene.Textures);
  // Filling may replace a buffer by a larger one, so both are filled before they are bound below.
  fVertices.Fill(*fDevice.Get(), *fContext.Get(), std::as_bytes(Scene.Vertices));
  fIndices.Fill(*fDevice.Get(), *fContext.Get(), std::as_bytes(Scene.Indices));
  // The projection maps onto the whole of Area; a layer is cut to Scene.Visible later, in
  // EndLayer.
  const D3D11_VIEWPORT area = Viewport(Scene.Area);
  fContext->RSSetViewports(1, &area);
  constexpr UINT stride = sizeof(TSceneVertex);
  constexpr UINT offset = 0;
  fContext->IASetVertexBuffers(0, 1, fVertices.Buffer(), &stride, &offset);
  fContext->IASetIndexBuffer(*fIndices.Buffer(), DXGI_FORMAT_R32_UINT, 0);
  // Applied from right to left: view, projection, then the change of depth range.
  fPipeline->UseScene(*fContext.Get(), ToDirect3dDepth() * Scene.Projection * Scene.View, fTextureArray.Get());
  fContext->DrawIndexed(static_cast<UINT>(Scene.Indices.size()), 0, 0);
}

void D3d11Renderer::UploadTextures(const TFrameTextures& Textures) {
  if (Textures.Version == fTexturesVersion) return;
  D3D11_TEXTURE2D_DESC description{};
  description.Width = static_cast<UINT>(Textures.Width);
  description.Height = static_cast<UINT>(Textures.Height);
  description.MipLevels = 0;  // the whole chain
  description.ArraySize = static_cast<UINT>(Textures.Layers);
  description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  description.SampleDesc = {1, 0};
  description.Usage = D3D11_USAGE_DEFAULT;
  // GenerateMips needs both bind flags as well as the misc flag below.
  description.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
  description.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
  Microsoft::WRL::ComPtr<ID3D11Texture2D> array;
  fTextureArray.Reset();
  Check(fDevice->CreateTexture2D(&description, nullptr, &array), "scene textures");
  // Named an array even of one layer: the view a device would make of that by itself is a plain
  // texture, which the shader's array does not read.
  D3D11_SHADER_RESOURCE_VIEW_DESC view{};
  view.Format = description.Format;
  view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
  // From the first mip level, -1 takes all that there are; the slices run from 0 through every
  // layer.
  view.Texture2DArray = {0, static_cast<UINT>(-1), 0, description.ArraySize};
  Check(fDevice->CreateShaderResourceView(array.Get(), &view, &fTextureArray), "scene textures' view");
  NameD3d11Object(*array.Get(), "scene textures");
  NameD3d11Object(*fTextureArray.Get(), "scene textures' view");
  // Reads back the real number of mip levels, which was asked for as 0. Subresources are numbered
  // layer × levels + level, so with 256 × 256 layers of 9 levels, layer 2 starts at 18.
  array->GetDesc(&description);
  // Layers lie one after another without padding, 4 bytes a pixel; the sides are widened before
  // multiplying so that the product does not overflow an int.
  const std::size_t layerBytes =
      static_cast<std::size_t>(Textures.Width) * static_cast<std::size_t>(Textures.Height) * 4;
  for (UINT layer = 0; layer < description.ArraySize; ++layer)
    fContext->UpdateSubresource(array.Get(), D3D11CalcSubresource(0, layer, description.MipLevels), nullptr,
                                Textures.Pixels.data() + layer * layerBytes, static_cast<UINT>(Textures.Width) * 4, 0);
  // The loop filled the largest level of each layer; the smaller ones are derived from it here.
  fContext->GenerateMips(fTextureArray.Get());
  // Recorded last, so that a creation that throws does not mark these textures as uploaded.
  fTexturesVersion = Textures.Version;
}

void D3d11Renderer::EndFrame() { fResolved.Resolve(*fContext.Get(), *fMultisampled); }

void D3d11Renderer::Present() {
  if (fSwapChain) fSwapChain->Present(*fDevice.Get(), *fContext.Get(), fResolved);
}

void D3d11Renderer::Finish() {
  // The event completes once the device has worked through everything issued before it. The wait
  // goes on while GetData answers S_FALSE; an error code ends it too, so a lost device does not
  // hang the program.
  fContext->End(fFinished.Get());
  fContext->Flush();
  while (fContext->GetData(fFinished.Get(), nullptr, 0, 0) == S_FALSE) SwitchToThread();
}

}  // namespace framework
