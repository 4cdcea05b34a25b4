// The size a renderer draws a frame at, where the device holds no frame as large as asked.
#pragma once

#include <optional>
#include <string_view>

#include "core/Frame.h"
#include "core/Surface.h"

namespace framework {

// Devices hold frames up to a size each way; a window may be larger (several monitors, a high
// density screen). Such a frame is drawn as large as the device can and scaled up when shown.

// The first time a frame of Asked pixels is Drawn smaller, on a device (named as Api) that draws
// at most LargestSide pixels each way and, where it has refused more, LargestArea in all, it is
// noted (see Note), and Said is set.
void SayScaledOnce(TSize Asked, TSize Drawn, int LargestSide, std::optional<long long> LargestArea,
                   std::string_view Api, bool& Said);

// The size to draw a Width x Height frame at, on a device (named as Api) that draws at most
// Largest pixels each way: as asked, or the largest of its shape, said once as above.
TSize FitLargestFrame(int Width, int Height, int Largest, std::string_view Api, bool& Said);

}  // namespace framework
