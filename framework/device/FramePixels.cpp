#include "device/FramePixels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "device/Diagnostics.h"

namespace framework {

TSize FitLargestFrame(int Width, int Height, int Largest, std::string_view Api, bool& Said) {
  if (Width <= Largest && Height <= Largest) return {Width, Height};
  const double scale = std::min(static_cast<double>(Largest) / Width, static_cast<double>(Largest) / Height);
  const TSize fitted{std::clamp(static_cast<int>(std::lround(Width * scale)), 1, Largest),
                     std::clamp(static_cast<int>(std::lround(Height * scale)), 1, Largest)};
  if (!Said)
    Report(std::to_string(Width) + "x" + std::to_string(Height) + " pixels is more than this " + std::string(Api) +
           " draws (" + std::to_string(Largest) + " each way): drawing at " + std::to_string(fitted.Width) + "x" +
           std::to_string(fitted.Height) + " and scaling up");
  Said = true;
  return fitted;
}

TSize ScenePixelSize(const TFrame& Frame, const TFrameScene& Scene, TSize FramePixels) {
  if (Frame.ClientWidth <= 0 || Frame.ClientHeight <= 0) return {};
  return {static_cast<int>(
              std::lround(Scene.Width * static_cast<float>(FramePixels.Width) / static_cast<float>(Frame.ClientWidth))),
          static_cast<int>(std::lround(Scene.Height * static_cast<float>(FramePixels.Height) /
                                       static_cast<float>(Frame.ClientHeight)))};
}

}  // namespace framework
