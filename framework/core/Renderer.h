// Draws recorded frames on the surface it was made for, through one graphics API. The frame
// loop sees only this; each API's renderer, and a null one for tests, implements it.
#pragma once

#include <string>

#include "core/Bitmap.h"
#include "core/Frame.h"

namespace framework {

class TRenderer {
 public:
  virtual ~TRenderer() = default;

  // Draws Frame at its pixel size; false when it has no area. A size beyond the largest frame
  // the device holds is drawn as large as it can be, keeping its shape.
  virtual bool Draw(const TFrame& Frame) = 0;
  // Shows the last frame drawn on the surface, scaled to its pixel size; again, when the surface
  // lost it. Nothing where the surface shows nothing (offscreen).
  virtual void Present() = 0;
  // Waits until the device has finished every frame asked for, so that a frame can be timed.
  virtual void Finish() = 0;
  // The last frame drawn, top row first, in straight colour.
  virtual TBitmap ReadPixels() = 0;
  // The API and the adapter that draw, as a person would name them.
  virtual std::string Description() const = 0;
};

}  // namespace framework
