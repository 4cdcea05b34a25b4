// Draws frames' plans with Direct3D 11 on Windows, the picture GlRenderer draws: the fill, then
// each scene over it, multisampled, then resolved into a texture of its own, which a window's
// swap chain is shown from and a screenshot is read back from.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>

#include "device/PlanRenderer.h"
#include "device/d3d11/D3d11Device.h"
#include "device/d3d11/D3d11Errors.h"
#include "device/d3d11/D3d11Layer.h"
#include "device/d3d11/D3d11Pipeline.h"
#include "device/d3d11/D3d11StreamBuffer.h"
#include "device/d3d11/D3d11SwapChain.h"
#include "device/d3d11/D3d11Target.h"

struct SDL_Window;

namespace framework {

class D3d11Renderer : public PlanRenderer {
 public:
  static constexpr int kWantedSamples = 4;

  // Window shows the frames through a swap chain; offscreen (null) they stay in the renderer.
  // Throws DeviceError when the device cannot draw there.
  D3d11Renderer(D3d11Device Device, SDL_Window* Window);

  TSize FrameSize(TSize Asked) override;
  void Present() override;
  void Finish() override;
  TBitmap ReadPixels() override { return fResolved.ReadPixels(*fDevice.Get(), *fContext.Get()); }
  std::string Description() const override { return fDescription; }

 private:
  void BeginFrame(TSize Pixels) override;
  void DrawFill(const TFrameFill& Fill) override;
  void BeginLayer(const TFrameScene& Scene) override;
  void DrawCards(const TFrameScene& Scene) override;
  void EndLayer(const TFrameScene& Scene) override;
  void EndFrame() override;
  // All materials share one texture array, so a whole scene is one draw.
  void UploadTextures(const TFrameTextures& Textures);
  void UploadGradient(const TFrameFill& Fill);
  void Check(HRESULT Result, const char* What) const { CheckD3d11(*fDevice.Get(), Result, What); }

  Microsoft::WRL::ComPtr<ID3D11Device> fDevice;
  Microsoft::WRL::ComPtr<ID3D11DeviceContext> fContext;
  std::string fDescription;
  int fSamples = 1;
  int fLargestFrame = 0;  // pixels each way
  bool fSaidScaled = false;
  std::unique_ptr<D3d11Pipeline> fPipeline;
  std::unique_ptr<D3d11SwapChain> fSwapChain;  // none offscreen
  Microsoft::WRL::ComPtr<ID3D11Query> fFinished;

  std::unique_ptr<D3d11Target> fMultisampled;
  D3d11Target fResolved{1, false};
  std::unique_ptr<D3d11Layer> fLayer;  // made for the first scene that needs one

  Microsoft::WRL::ComPtr<ID3D11Texture1D> fGradientColours;
  Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> fGradientView;
  std::uint64_t fGradientVersion = 0;  // of the colours fGradientColours holds
  UINT fGradientWidth = 0;

  D3d11StreamBuffer fVertices{D3D11_BIND_VERTEX_BUFFER};
  D3d11StreamBuffer fIndices{D3D11_BIND_INDEX_BUFFER};
  Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> fTextureArray;
  std::uint64_t fTexturesVersion = 0;  // of the layers fTextureArray holds
};

}  // namespace framework
