/*
 * Fits a frame to what the device can draw and notes on the first occasion that it came out
 * smaller. The caller owns the Said flag, so the note appears once per flag rather than once per
 * program.
 */
#include "device/FramePixels.h"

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
  // No area limit is passed here, so only the side length can shrink the frame.
  const TSize drawn = FittedFrame(asked, Largest, std::nullopt);
  SayScaledOnce(asked, drawn, Largest, std::nullopt, Api, Said);
  return drawn;
}

}  // namespace framework
