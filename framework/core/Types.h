// Plain value types shared by every part of the framework.
#pragma once

#include <cstdint>
#include <functional>

namespace framework {

class TComponent;

// Scene axes: X to the right, Y downward, Z away from the viewer.
struct TPoint3D {
  float X = 0;
  float Y = 0;
  float Z = 0;
  friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

struct TPointF {
  float X = 0;
  float Y = 0;
  friend bool operator==(const TPointF&, const TPointF&) = default;
};

// 0xAARRGGBB, as colours are written in stored descriptions.
using TAlphaColor = std::uint32_t;
constexpr TAlphaColor claNull = 0x00000000;

using TNotifyEvent = std::function<void(TComponent* Sender)>;

}  // namespace framework
