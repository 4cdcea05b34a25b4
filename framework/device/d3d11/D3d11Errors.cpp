/*
 * Turns a failed HRESULT into a thrown DeviceError whose text carries the code in hexadecimal, and
 * lets successes pass.
 */
#include "device/d3d11/D3d11Errors.h"

#include <cstdio>

#include "device/DeviceError.h"

namespace framework {

std::string HexCode(HRESULT Result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(Result));
  return text;
}

void CheckD3d11(ID3D11Device& Device, HRESULT Result, const char* What) {
  if (SUCCEEDED(Result)) return;
  // On a loss Result says no more than that the device went, so the text carries the device's own
  // reason code.
  if (Result == DXGI_ERROR_DEVICE_REMOVED || Result == DXGI_ERROR_DEVICE_RESET)
    throw DeviceError(std::string("the Direct3D 11 device was lost (") + HexCode(Device.GetDeviceRemovedReason()) +
                      ") at the " + What);
  throw DeviceError(std::string("Direct3D 11 cannot make the ") + What + " (" + HexCode(Result) + ")");
}

}  // namespace framework
