// A failure of the platform underneath: no display, no suitable OpenGL, a shader that does not
// build. The application reports it in one line and exits with a non-zero status.
#pragma once

#include <stdexcept>

namespace framework {

struct DeviceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace framework
