/*
 * Owns a texture that frames are drawn into, with a view for drawing and, where asked for, one for
 * reading in a shader. Resize must come first, as the texture and views do not exist until then. A
 * multisampled target is drawn into and resolved into a single-sample one of the same size, whose
 * pixels ReadPixels can bring back to the CPU.
 */
#include "device/d3d11/D3d11Target.h"

#include <cstring>
#include <string>

#include "core/Premultiplied.h"
#include "device/DeviceError.h"
#include "device/d3d11/D3d11DebugName.h"
#include "device/d3d11/D3d11Errors.h"

namespace framework {

using Microsoft::WRL::ComPtr;

void D3d11Target::Resize(ID3D11Device& Device, int Width, int Height) {
  // An unchanged size keeps the texture, which makes calling this for every frame cheap.
  if (fTexture && fWidth == Width && fHeight == Height) return;
  // The old texture goes before the new one is made.
  fTexture.Reset();
  fDraw.Reset();
  fRead.Reset();
  // The size stays zero until the texture and its views are complete, so that after a failure the
  // next Resize does not take the target for finished.
  fWidth = fHeight = 0;
  D3D11_TEXTURE2D_DESC description{};
  description.Width = static_cast<UINT>(Width);
  description.Height = static_cast<UINT>(Height);
  description.MipLevels = 1;
  description.ArraySize = 1;
  description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  description.SampleDesc = {static_cast<UINT>(fSamples), 0};
  description.Usage = D3D11_USAGE_DEFAULT;
  description.BindFlags = D3D11_BIND_RENDER_TARGET | (fReadable ? D3D11_BIND_SHADER_RESOURCE : 0);
  // The order matters: each view is made from the texture, and the first failure stops the rest.
  if (FAILED(Device.CreateTexture2D(&description, nullptr, &fTexture)) ||
      FAILED(Device.CreateRenderTargetView(fTexture.Get(), nullptr, &fDraw)) ||
      (fReadable && FAILED(Device.CreateShaderResourceView(fTexture.Get(), nullptr, &fRead))))
    throw DeviceError("cannot create a " + std::to_string(Width) + "x" + std::to_string(Height) + " frame with " +
                      std::to_string(fSamples) + " samples");
  const char* const name = fSamples > 1 ? "multisampled frame" : "frame";
  NameD3d11Object(*fTexture.Get(), name);
  NameD3d11Object(*fDraw.Get(), name);
  if (fRead) NameD3d11Object(*fRead.Get(), name);
  fWidth = Width;
  fHeight = Height;
}

void D3d11Target::Resolve(ID3D11DeviceContext& Context, const D3d11Target& Multisampled) const {
  // Both textures must have the same size, and this one must have a single sample.
  Context.ResolveSubresource(fTexture.Get(), 0, Multisampled.fTexture.Get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
}

TBitmap D3d11Target::ReadPixels(ID3D11Device& Device, ID3D11DeviceContext& Context) const {
  TBitmap bitmap{fWidth, fHeight, {}};
  // A target never sized gives an empty bitmap of 0 × 0.
  if (!fTexture) return bitmap;
  D3D11_TEXTURE2D_DESC description{};
  fTexture->GetDesc(&description);
  // The CPU cannot map the target's own texture, so a staging copy is made. Staging textures allow
  // no bind flags; size and format stay the same, as CopyResource requires.
  description.BindFlags = 0;
  description.Usage = D3D11_USAGE_STAGING;
  description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Texture2D> copy;
  CheckD3d11(Device, Device.CreateTexture2D(&description, nullptr, &copy), "frame's copy to read");
  Context.CopyResource(copy.Get(), fTexture.Get());
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // With no flags, Map waits until the copy above is done.
  CheckD3d11(Device, Context.Map(copy.Get(), 0, D3D11_MAP_READ, 0, &mapped), "frame's pixels");
  const std::size_t row = static_cast<std::size_t>(bitmap.Width) * 4;
  bitmap.Pixels.resize(row * static_cast<std::size_t>(bitmap.Height));
  // Rows are copied singly because the driver may pad them. At 100 pixels wide with a RowPitch of
  // 512, row 2 is read at byte 1024 and written at byte 800.
  for (int y = 0; y < bitmap.Height; ++y)
    std::memcpy(bitmap.Pixels.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(mapped.pData) +
                    static_cast<std::size_t>(mapped.RowPitch) * static_cast<std::size_t>(y),
                row);
  Context.Unmap(copy.Get(), 0);
  Straighten(bitmap.Pixels);
  return bitmap;
}

}  // namespace framework
