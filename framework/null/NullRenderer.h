// A renderer that draws nothing and remembers what it was asked, for running the frame loop
// where there is no graphics device.
#pragma once

#include <string>

#include "core/Renderer.h"

namespace framework {

class NullRenderer : public TRenderer {
 public:
  TSize FrameSize(TSize Asked) override { return Asked; }
  bool Draw(const TFrame& Frame) override {
    if (Frame.PixelWidth <= 0 || Frame.PixelHeight <= 0) return false;
    LastFrame = Frame;
    ++Draws;
    return true;
  }
  void Present() override { ++Presents; }
  void Finish() override { ++Finishes; }
  // A blank picture the size of the last frame.
  TBitmap ReadPixels() override {
    TBitmap bitmap{LastFrame.PixelWidth, LastFrame.PixelHeight, {}};
    bitmap.Pixels.assign(static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height) * 4, 0);
    return bitmap;
  }
  std::string Description() const override { return "no renderer (null)"; }

  TFrame LastFrame;
  int Draws = 0;
  int Presents = 0;
  int Finishes = 0;
};

}  // namespace framework
