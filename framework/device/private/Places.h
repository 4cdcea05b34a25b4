// What every system's choice of renderer stands on: the place a run's frames go, and OpenGL
// drawing there.
#pragma once

#include <memory>

#include "core/Form.h"
#include "core/Surface.h"
#include "device/Device.h"
#include "device/RunOptions.h"

struct SDL_Window;

namespace framework {

struct TPlace {
  std::unique_ptr<TSurface> Surface;
  // Null offscreen.
  SDL_Window* Window = nullptr;
};

// The surface Options ask for. OpenGl makes a window OpenGL can draw in; it cannot be made one
// later. Throws DeviceError when the place cannot be had.
TPlace OpenPlace(const TRunOptions& Options, const TForm& Form, bool OpenGl);

// The place, drawn in with OpenGL 3.3. Throws DeviceError when it cannot be.
TDevice WithOpenGl(const TRunOptions& Options, const TForm& Form);

}  // namespace framework
