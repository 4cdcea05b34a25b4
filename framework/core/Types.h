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

// A key as forms see it, whatever the system: the virtual-key numbers desktop toolkits share.
using TKey = std::uint16_t;
constexpr TKey vkReturn = 0x0D;
constexpr TKey vkEscape = 0x1B;
constexpr TKey vkSpace = 0x20;
constexpr TKey vkF11 = 0x7A;

// The modifier keys held with a key, one bit each.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;

using TKeyEvent = std::function<void(TComponent* Sender, TKey Key, TShiftState Shift)>;

}  // namespace framework
