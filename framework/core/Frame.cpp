/*
 * Works out the size a frame is drawn at, scaling down but never up, and fills a frame from a
 * form, painting each viewport before its scene is noted.
 */
#include "core/Frame.h"

#include <algorithm>
#include <cmath>

#include "core/Viewport3D.h"

namespace framework {

TSize FittedFrame(TSize Asked, int LargestSide, std::optional<long long> LargestArea) {
  double scale =
      std::min({1.0, static_cast<double>(LargestSide) / Asked.Width, static_cast<double>(LargestSide) / Asked.Height});
  const double area = static_cast<double>(Asked.Width) * Asked.Height * scale * scale;
  // Area goes with the square of the scale, hence the root: 4000 x 2000 with a largest side of
  // 2000 and area of 500000 goes from 0.5 to 0.25, giving 1000 x 500.
  if (LargestArea && area > static_cast<double>(*LargestArea))
    scale *= std::sqrt(static_cast<double>(*LargestArea) / area);
  if (scale == 1) return Asked;
  auto side = [&](int asked) { return std::clamp(static_cast<int>(std::floor(asked * scale + 0.5)), 1, LargestSide); };
  return {side(Asked.Width), side(Asked.Height)};
}

void RecordFrame(TForm& Form, int PixelWidth, int PixelHeight, TFrame& Frame) {
  Frame.PixelWidth = PixelWidth;
  Frame.PixelHeight = PixelHeight;
  Frame.ClientWidth = Form.ClientWidth();
  Frame.ClientHeight = Form.ClientHeight();
  Frame.Fill = Form.Fill();
  Frame.Scenes.clear();
  const glm::vec2 pixelsPerUnit{static_cast<float>(PixelWidth) / static_cast<float>(Form.ClientWidth()),
                                static_cast<float>(PixelHeight) / static_cast<float>(Form.ClientHeight())};
  for (TViewport3D* viewport : Form.Viewports()) {
    viewport->Paint(pixelsPerUnit);
    // The scene points to the viewport's context, so the viewport must outlive the frame's use.
    Frame.Scenes.push_back(
        {viewport->Width(), viewport->Height(), viewport->Color(), viewport->Opacity(), &viewport->Context()});
  }
}

}  // namespace framework
