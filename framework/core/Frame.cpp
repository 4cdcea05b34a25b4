#include "core/Frame.h"

#include <algorithm>
#include <cmath>

namespace framework {

TSize FittedFrame(TSize Asked, int LargestSide, std::optional<long long> LargestArea) {
  double scale =
      std::min({1.0, static_cast<double>(LargestSide) / Asked.Width, static_cast<double>(LargestSide) / Asked.Height});
  const double area = static_cast<double>(Asked.Width) * Asked.Height * scale * scale;
  if (LargestArea && area > static_cast<double>(*LargestArea))
    scale *= std::sqrt(static_cast<double>(*LargestArea) / area);
  if (scale == 1) return Asked;
  auto side = [&](int asked) { return std::clamp(static_cast<int>(std::floor(asked * scale + 0.5)), 1, LargestSide); };
  return {side(Asked.Width), side(Asked.Height)};
}

}  // namespace framework
