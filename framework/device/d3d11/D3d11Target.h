// A colour texture to draw into, RGBA8, multisampled or not, that a shader may read and the
// program may read back.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include "core/Bitmap.h"

namespace framework {

class D3d11Target {
 public:
  // Readable: a shader reads it. Throws DeviceError when the device cannot make it.
  D3d11Target(int Samples, bool Readable) : fSamples(Samples), fReadable(Readable) {}

  // Remade only when the size changes.
  void Resize(ID3D11Device& Device, int Width, int Height);

  ID3D11Texture2D* Texture() const { return fTexture.Get(); }
  ID3D11RenderTargetView* const* Draw() const { return fDraw.GetAddressOf(); }
  ID3D11ShaderResourceView* const* Read() const { return fRead.GetAddressOf(); }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }

  // Resolves Multisampled, of the same size, into this single-sampled target.
  void Resolve(ID3D11DeviceContext& Context, const D3d11Target& Multisampled) const;
  // Top row first and in straight colour, as images are stored. Only for a single-sampled target.
  TBitmap ReadPixels(ID3D11Device& Device, ID3D11DeviceContext& Context) const;

 private:
  int fSamples;
  bool fReadable;
  Microsoft::WRL::ComPtr<ID3D11Texture2D> fTexture;
  Microsoft::WRL::ComPtr<ID3D11RenderTargetView> fDraw;
  Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> fRead;
  int fWidth = 0;
  int fHeight = 0;
};

}  // namespace framework
