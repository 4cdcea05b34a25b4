// What Direct3D 11's failures say. A failure here is the platform's (a device lost, memory
// refused), never the scene's, so each one ends the run with a line naming what was being made.
#pragma once

#include <d3d11.h>

#include <string>

namespace framework {

// Result as Windows writes its codes, 0x8007000E.
std::string HexCode(HRESULT Result);

// Throws DeviceError saying that Device cannot make What, unless Result succeeded; a lost device
// says so, with the reason the device gives.
void CheckD3d11(ID3D11Device& Device, HRESULT Result, const char* What);

}  // namespace framework
