// A buffer that every frame fills anew from the CPU: a scene's vertices or indices.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include <cstddef>
#include <span>

namespace framework {

class D3d11StreamBuffer {
 public:
  // BindFlags: D3D11_BIND_VERTEX_BUFFER or D3D11_BIND_INDEX_BUFFER.
  explicit D3d11StreamBuffer(UINT BindFlags) : fBindFlags(BindFlags) {}

  // Fills the buffer with Bytes, growing it to fit.
  void Fill(ID3D11Device& Device, ID3D11DeviceContext& Context, std::span<const std::byte> Bytes);
  ID3D11Buffer* const* Buffer() const { return fBuffer.GetAddressOf(); }

 private:
  UINT fBindFlags;
  Microsoft::WRL::ComPtr<ID3D11Buffer> fBuffer;
  std::size_t fCapacity = 0;
};

}  // namespace framework
