// Shows frames in a window through DXGI: the bit-block-transfer model, on every Windows since 7,
// stretching the buffers over the window, so that a frame drawn smaller than the window is
// scaled up when shown.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include "device/d3d11/D3d11Target.h"

struct SDL_Window;

namespace framework {

class D3d11SwapChain {
 public:
  // Throws DeviceError when Window cannot be drawn in.
  D3d11SwapChain(ID3D11Device& Device, SDL_Window* Window);

  // Shows Frame, once per refresh of the display as OpenGL's swap does; the buffers follow the
  // frame, which follows the window's size, density and full screen.
  void Present(ID3D11Device& Device, ID3D11DeviceContext& Context, const D3d11Target& Frame);

 private:
  Microsoft::WRL::ComPtr<IDXGISwapChain> fSwapChain;
};

}  // namespace framework
