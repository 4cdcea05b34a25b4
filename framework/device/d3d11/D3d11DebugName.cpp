#include "device/d3d11/D3d11DebugName.h"

namespace framework {

// A name is only ever read by tools, so one the device will not keep costs the run nothing.
void NameD3d11Object(ID3D11DeviceChild& Object, std::string_view Name) {
  Object.SetPrivateData(WKPDID_D3DDebugObjectName, static_cast<UINT>(Name.size()), Name.data());
}

}  // namespace framework
