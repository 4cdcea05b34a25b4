/*
 * Finds the native window behind an SDL window, makes a swap chain for it and copies finished
 * frames into that chain's buffer. The constructor goes from the device through its adapter to the
 * factory, since the swap chain has to come from the factory the device belongs to. Present then
 * fits the buffers to the frame, copies and shows it.
 */
#include "device/d3d11/D3d11SwapChain.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>

#include "device/DeviceError.h"
#include "device/d3d11/D3d11Errors.h"

namespace framework {

using Microsoft::WRL::ComPtr;

namespace {

HWND WindowHandle(SDL_Window* Window) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info))
    throw DeviceError(std::string("cannot find the window to draw in: ") + SDL_GetError());
  return info.info.win.window;
}

}  // namespace

D3d11SwapChain::D3d11SwapChain(ID3D11Device& Device, SDL_Window* Window) {
  const HWND window = WindowHandle(Window);
  ComPtr<IDXGIDevice> dxgi;
  ComPtr<IDXGIAdapter> adapter;
  ComPtr<IDXGIFactory> factory;
  CheckD3d11(Device, Device.QueryInterface(IID_PPV_ARGS(&dxgi)), "DXGI device");
  CheckD3d11(Device, dxgi->GetAdapter(&adapter), "DXGI adapter");
  CheckD3d11(Device, adapter->GetParent(IID_PPV_ARGS(&factory)), "DXGI factory");
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(Window, &width, &height);
  DXGI_SWAP_CHAIN_DESC chain{};
  // A side of 0 would tell DXGI to take the window's size itself; 1 keeps the size explicit until
  // Present fits it to a frame.
  chain.BufferDesc = {static_cast<UINT>(std::max(width, 1)),
                      static_cast<UINT>(std::max(height, 1)),
                      {0, 1},
                      DXGI_FORMAT_R8G8B8A8_UNORM,
                      DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                      DXGI_MODE_SCALING_STRETCHED};
  // Frames arrive already resolved, and CopyResource needs equal sample counts.
  chain.SampleDesc = {1, 0};
  chain.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  chain.BufferCount = 1;
  chain.OutputWindow = window;
  chain.Windowed = TRUE;
  chain.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  CheckD3d11(Device, factory->CreateSwapChain(&Device, &chain, &fSwapChain), "swap chain");
  // Full screen is the window's own, covering its monitor, as with OpenGL; DXGI's Alt+Enter
  // would take the display's mode instead.
  factory->MakeWindowAssociation(window, DXGI_MWA_NO_ALT_ENTER | DXGI_MWA_NO_WINDOW_CHANGES);
}

void D3d11SwapChain::Present(ID3D11Device& Device, ID3D11DeviceContext& Context, const D3d11Target& Frame) {
  // Before the first frame there is no texture to show.
  if (!Frame.Texture()) return;
  DXGI_SWAP_CHAIN_DESC chain{};
  CheckD3d11(Device, fSwapChain->GetDesc(&chain), "swap chain's description");
  // CopyResource does not scale, so the buffers must match the frame exactly. The 0 and
  // DXGI_FORMAT_UNKNOWN keep the buffer count and format as they are.
  if (chain.BufferDesc.Width != static_cast<UINT>(Frame.Width()) ||
      chain.BufferDesc.Height != static_cast<UINT>(Frame.Height()))
    CheckD3d11(Device,
               fSwapChain->ResizeBuffers(0, static_cast<UINT>(Frame.Width()), static_cast<UINT>(Frame.Height()),
                                         DXGI_FORMAT_UNKNOWN, 0),
               "swap chain's buffers");
  ComPtr<ID3D11Texture2D> buffer;
  CheckD3d11(Device, fSwapChain->GetBuffer(0, IID_PPV_ARGS(&buffer)), "swap chain's buffer");
  Context.CopyResource(buffer.Get(), Frame.Texture());
  // ResizeBuffers fails while a reference to a buffer is held, so none is kept between calls.
  buffer.Reset();
  const HRESULT shown = fSwapChain->Present(1, 0);
  if (shown != DXGI_STATUS_OCCLUDED) CheckD3d11(Device, shown, "frame's presentation");
}

}  // namespace framework
