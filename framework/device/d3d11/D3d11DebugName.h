// Names Direct3D 11 objects for debuggers and the debug layer's messages, as the OpenGL objects
// carry labels.
#pragma once

#include <d3d11.h>

#include <string_view>

namespace framework {

void NameD3d11Object(ID3D11DeviceChild& Object, std::string_view Name);

}  // namespace framework
