// Where a run's frames go and what draws them: the surface its options ask for, and a renderer
// made for that surface. Each kind of surface is one TSurface, each graphics API one TRenderer;
// this is the one place that pairs them.
#pragma once

#include <memory>
#include <span>

#include "core/Form.h"
#include "core/Renderer.h"
#include "core/RunOptions.h"
#include "core/Surface.h"

namespace framework {

struct TSurfaceWithRenderer {
  // Declared first so that it goes last: the renderer draws in it until then.
  std::unique_ptr<TSurface> Surface;
  std::unique_ptr<TRenderer> Renderer;
};

// Form gives an own window its caption, size and full screen. Throws DeviceError when the surface
// cannot be had or nothing can draw there.
TSurfaceWithRenderer OpenSurfaceWithRenderer(const TRunOptions& Options, const TForm& Form);

// The APIs this system can draw with at all, which the program's entry hands to its options, so
// that asking for one it lacks is refused before anything opens.
std::span<const TRendererKind> SystemRenderers();

}  // namespace framework
