// What every system's choice of renderer stands on: the surface a run's frames go to, and OpenGL
// drawing there.
#pragma once

#include <memory>

#include "core/Form.h"
#include "core/RunOptions.h"
#include "core/Surface.h"
#include "device/Device.h"

struct SDL_Window;

namespace framework {

// A surface and the native window it lies on, which a renderer for it is made with.
struct TOpenedSurface {
  std::unique_ptr<TSurface> Surface;
  // Null offscreen.
  SDL_Window* Window = nullptr;
};

// The surface Options ask for. OpenGl makes a window OpenGL can draw in; it cannot be made one
// later. Throws DeviceError when it cannot be had.
TOpenedSurface OpenSurface(const TRunOptions& Options, const TForm& Form, bool OpenGl);

// That surface, drawn on with OpenGL 3.3. Throws DeviceError when it cannot be.
TSurfaceWithRenderer SurfaceWithOpenGl(const TRunOptions& Options, const TForm& Form);

}  // namespace framework
