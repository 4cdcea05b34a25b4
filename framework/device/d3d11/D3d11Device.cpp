/*
 * Opens a Direct3D 11 device through an entry point looked up at run time, trying the graphics
 * driver first and WARP second. The first success is returned with a description built from its
 * feature level, driver kind and adapter name; a missing library, a missing entry point or two
 * failed attempts throw DeviceError.
 */
#include "device/d3d11/D3d11Device.h"

#include <iterator>

#include "device/DeviceError.h"
#include "device/d3d11/D3d11Errors.h"

namespace framework {

using Microsoft::WRL::ComPtr;

namespace {

std::string Utf8(const wchar_t* Text) {
  // With length -1 the size counts the terminating null: "GPU" gives 4, and pop_back below leaves
  // 3 characters. Failure gives 0 and an empty name 1, and both return an empty string.
  const int size = WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();
  return text;
}

const char* LevelName(D3D_FEATURE_LEVEL Level) {
  switch (Level) {
    case D3D_FEATURE_LEVEL_11_0:
      return "11_0";
    case D3D_FEATURE_LEVEL_10_1:
      return "10_1";
    // Only three levels are ever requested, so what remains here is 10_0.
    default:
      return "10_0";
  }
}

// Goes from the device through DXGI to its adapter. The name only serves the description, so a
// failed step yields a placeholder instead of an error.
std::string AdapterName(ID3D11Device& Device) {
  ComPtr<IDXGIDevice> dxgi;
  ComPtr<IDXGIAdapter> adapter;
  DXGI_ADAPTER_DESC description{};
  if (FAILED(Device.QueryInterface(IID_PPV_ARGS(&dxgi))) || FAILED(dxgi->GetAdapter(&adapter)) ||
      FAILED(adapter->GetDesc(&description)))
    return "an unnamed adapter";
  return Utf8(description.Description);
}

}  // namespace

D3d11Device OpenD3d11Device() {
  // Kept for the rest of the run: the device's code lives in it.
  static const HMODULE library = LoadLibraryW(L"d3d11.dll");
  if (!library) throw DeviceError("Direct3D 11 is not installed (no d3d11.dll)");
  const auto create =
      reinterpret_cast<PFN_D3D11_CREATE_DEVICE>(reinterpret_cast<void*>(GetProcAddress(library, "D3D11CreateDevice")));
  if (!create) throw DeviceError("d3d11.dll offers no D3D11CreateDevice");
  // Highest first, because the runtime takes the first level in this list that the driver
  // supports.
  const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0};
  HRESULT result = E_FAIL;
  for (const D3D_DRIVER_TYPE driver : {D3D_DRIVER_TYPE_HARDWARE, D3D_DRIVER_TYPE_WARP}) {
    D3d11Device device;
    D3D_FEATURE_LEVEL level{};
    result = create(nullptr, driver, nullptr, 0, levels, static_cast<UINT>(std::size(levels)), D3D11_SDK_VERSION,
                    &device.Device, &level, &device.Context);
    if (FAILED(result)) continue;
    device.Description = std::string("Direct3D 11 (feature level ") + LevelName(level) +
                         (driver == D3D_DRIVER_TYPE_WARP ? ", WARP" : "") + ") on " + AdapterName(*device.Device.Get());
    return device;
  }
  // The code shown is that of the last attempt, WARP's, as each pass overwrites result.
  throw DeviceError("neither the graphics driver nor WARP offers Direct3D 11 at feature level 10_0 (" +
                    HexCode(result) + ")");
}

}  // namespace framework
