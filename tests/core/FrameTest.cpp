// The size a device draws a frame at when the frame asked for is more than it holds.
#include "core/Frame.h"

#include <gtest/gtest.h>

using framework::FittedFrame;
using framework::TSize;

TEST(FrameTest, AFrameBeyondTheDevicesLimitsKeepsItsShapeWithinThem) {
  const struct {
    TSize Asked;
    int Side;
    std::optional<long long> Area;
    TSize Drawn;
  } cases[] = {
      {{640, 480}, 16384, std::nullopt, {640, 480}},         // within every limit
      {{16384, 8192}, 16384, std::nullopt, {16384, 8192}},   // at the side limit
      {{16385, 200}, 16384, std::nullopt, {16384, 200}},     // one pixel too wide
      {{20000, 40000}, 16384, std::nullopt, {8192, 16384}},  // the taller side decides
      {{12000, 12000}, 16384, 100'000'000, {10000, 10000}},  // too many pixels in all
      {{16384, 8192}, 16384, 100'000'000, {14142, 7071}},    // both limits, the area tighter
      {{1'000'000, 1}, 16384, std::nullopt, {16384, 1}},     // never a side of nothing
      {{640, 480}, 16384, 307'200, {640, 480}},              // exactly the area
  };
  for (const auto& c : cases) {
    const TSize drawn = FittedFrame(c.Asked, c.Side, c.Area);
    EXPECT_EQ(drawn, c.Drawn) << c.Asked.Width << "x" << c.Asked.Height << " drawn at " << drawn.Width << "x"
                              << drawn.Height;
  }
}
