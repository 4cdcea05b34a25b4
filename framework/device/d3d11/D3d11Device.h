// Opening a Direct3D 11 device: on the graphics driver, or on WARP.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include <string>

namespace framework {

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

}  // namespace framework
