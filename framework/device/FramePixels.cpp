#include "device/FramePixels.h"

#include <cmath>
#include <string>

#include "system/Diagnostics.h"

namespace framework {

void SayScaledOnce(TSize Asked, TSize Drawn, int LargestSide, std::optional<long long> LargestArea,
                   std::string_view Api, bool& Said) {
  if (Drawn == Asked || Said) return;
  Note(std::to_string(Asked.Width) + "x" + std::to_string(Asked.Height) + " pixels is more than this " +
       std::string(Api) + " draws (" + std::to_string(LargestSide) + " each way" +
       (LargestArea ? ", " + std::to_string(*LargestArea) + " pixels in all" : std::string()) + "): drawing at " +
       std::to_string(Drawn.Width) + "x" + std::to_string(Drawn.Height) + " and scaling up");
  Said = true;
}

TSize FitLargestFrame(int Width, int Height, int Largest, std::string_view Api, bool& Said) {
  const TSize asked{Width, Height};
  const TSize drawn = FittedFrame(asked, Largest, std::nullopt);
  SayScaledOnce(asked, drawn, Largest, std::nullopt, Api, Said);
  return drawn;
}

TSize ScenePixelSize(const TFrame& Frame, const TFrameScene& Scene, TSize FramePixels) {
  if (Frame.ClientWidth <= 0 || Frame.ClientHeight <= 0) return {};
  return {static_cast<int>(
              std::lround(Scene.Width * static_cast<float>(FramePixels.Width) / static_cast<float>(Frame.ClientWidth))),
          static_cast<int>(std::lround(Scene.Height * static_cast<float>(FramePixels.Height) /
                                       static_cast<float>(Frame.ClientHeight)))};
}

}  // namespace framework
