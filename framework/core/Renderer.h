// Draws recorded frames on the surface it was made for, through one graphics API. The frame
// loop sees only this; each API's renderer, and a null one for tests, implements it.
#pragma once

#include <functional>
#include <string>

#include "core/Bitmap.h"
#include "core/Frame.h"

namespace framework {

class TRenderer {
 public:
  virtual ~TRenderer() = default;

  // The size it draws a frame of Asked pixels at, which a frame is then recorded at: Asked, or
  // where that is more than the device holds, as large as it can, keeping its shape. Said once
  // on standard error when it is smaller.
  virtual TSize FrameSize(TSize Asked) = 0;
  // Draws Frame, recorded at a size FrameSize gave; false when it has no area.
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

  // Told when the picture drawn is gone and the renderer can draw again (a page's WebGL context
  // given back, with everything made on it lost), so that the last frame is drawn and shown
  // again: a run that is over or paused draws no new one.
  std::function<void()> OnPictureLost;
};

}  // namespace framework
