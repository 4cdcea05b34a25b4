// Draws frames with Direct3D 11 on Windows, the picture GlRenderer draws: the form's fill, then
// each viewport's recorded scene over it, multisampled, then resolved into a texture of its own,
// which a window's swap chain is shown from and a screenshot is read back from.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Renderer.h"
#include "device/SceneTextures.h"

struct SDL_Window;

namespace framework {

class TContext3D;

// A Direct3D 11 device of feature level 10_0 or better: on the graphics driver, else on WARP,
// the rasteriser Windows itself draws with where no driver offers Direct3D 11.
struct D3d11Device {
  Microsoft::WRL::ComPtr<ID3D11Device> Device;
  Microsoft::WRL::ComPtr<ID3D11DeviceContext> Context;
  std::string Description;
};

// Loads d3d11.dll only now, so that the program still starts, and draws with OpenGL, where it
// is missing. Throws DeviceError when no device can be had.
D3d11Device OpenD3d11Device();

// A colour texture with a view to draw into it and one to read it in a shader.
struct D3d11Target {
  Microsoft::WRL::ComPtr<ID3D11Texture2D> Texture;
  Microsoft::WRL::ComPtr<ID3D11RenderTargetView> Draw;
  Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> Read;
  int Width = 0;
  int Height = 0;
};

class D3d11Renderer : public TRenderer {
 public:
  static constexpr int kWantedSamples = 4;

  // Window shows the frames through a swap chain; offscreen (null) they stay in the renderer.
  // Throws DeviceError when the device cannot draw there.
  D3d11Renderer(D3d11Device Device, SDL_Window* Window);

  // A size beyond the largest frame the device holds is said once on standard error.
  bool Draw(const TFrame& Frame) override;
  void Present() override;
  void Finish() override;
  TBitmap ReadPixels() override;
  std::string Description() const override { return fDescription; }

 private:
  bool BeginFrame(int PixelWidth, int PixelHeight);
  void DrawFill(const TBrush& Fill);
  // Draws Scene in its own rectangle of the frame: its colour and its cards together laid over
  // what is there at its opacity.
  void DrawScene(const TFrame& Frame, const TFrameScene& Scene);
  void DrawCards(const TContext3D& Context);
  // All materials share one texture array, so a whole scene is one draw.
  void UploadTextures(const TContext3D& Context);
  void UploadGradient(const TGradient& Gradient);
  template <class T>
  void SetConstants(const T& Value);
  // Fills Buffer with Size bytes from Data, growing it to fit.
  void Stream(Microsoft::WRL::ComPtr<ID3D11Buffer>& Buffer, UINT BindFlags, const void* Data, std::size_t Size);
  // Throws DeviceError naming What when Result failed; a lost device says so.
  void Check(HRESULT Result, const char* What) const;

  Microsoft::WRL::ComPtr<ID3D11Device> fDevice;
  Microsoft::WRL::ComPtr<ID3D11DeviceContext> fContext;
  std::string fDescription;
  Microsoft::WRL::ComPtr<IDXGISwapChain> fSwapChain;
  int fSamples = 1;
  int fLargestFrame = 0;  // pixels each way
  bool fSaidScaled = false;

  D3d11Target fMultisampled;
  D3d11Target fResolved;
  D3d11Target fLayerMultisampled;
  D3d11Target fLayerResolved;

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
  Microsoft::WRL::ComPtr<ID3D11Query> fFinished;

  Microsoft::WRL::ComPtr<ID3D11Texture1D> fGradientColours;
  Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> fGradientView;
  // What fGradientColours holds: a form's fill seldom changes, so frames upload it only then.
  std::vector<glm::vec4> fUploadedGradient;

  Microsoft::WRL::ComPtr<ID3D11Buffer> fVertexBuffer;
  Microsoft::WRL::ComPtr<ID3D11Buffer> fIndexBuffer;
  std::size_t fVertexCapacity = 0;
  std::size_t fIndexCapacity = 0;
  Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> fTextureArray;
  SceneTextures fTextures;
};

}  // namespace framework
