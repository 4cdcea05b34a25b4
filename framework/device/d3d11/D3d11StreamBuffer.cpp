/*
 * Copies a frame's bytes into a CPU-writable buffer that is kept between calls and replaced when
 * too small. A replacement is a new object, so callers must bind Buffer() again after Fill.
 */
#include "device/d3d11/D3d11StreamBuffer.h"

#include <algorithm>
#include <cstring>

#include "device/d3d11/D3d11DebugName.h"
#include "device/d3d11/D3d11Errors.h"

namespace framework {

void D3d11StreamBuffer::Fill(ID3D11Device& Device, ID3D11DeviceContext& Context, std::span<const std::byte> Bytes) {
  if (!fBuffer || fCapacity < Bytes.size()) {
    // At least doubling keeps replacements rare: from 1000 bytes, a need of 1200 makes 2000, and a
    // need of 5000 makes 5000.
    fCapacity = std::max(Bytes.size(), fCapacity * 2);
    const D3D11_BUFFER_DESC description{
        static_cast<UINT>(fCapacity), D3D11_USAGE_DYNAMIC, fBindFlags, D3D11_CPU_ACCESS_WRITE, 0, 0};
    fBuffer.Reset();
    CheckD3d11(Device, Device.CreateBuffer(&description, nullptr, &fBuffer), "scene buffer");
    NameD3d11Object(*fBuffer.Get(), fBindFlags == D3D11_BIND_INDEX_BUFFER ? "scene indices" : "scene vertices");
  }
  // Discarding lets the driver hand out fresh storage instead of waiting on the last frame.
  D3D11_MAPPED_SUBRESOURCE mapped{};
  CheckD3d11(Device, Context.Map(fBuffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), "scene buffer's storage");
  std::memcpy(mapped.pData, Bytes.data(), Bytes.size());
  Context.Unmap(fBuffer.Get(), 0);
}

}  // namespace framework
