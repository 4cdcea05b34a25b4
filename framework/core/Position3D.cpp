/*
 * Stores a coordinate and calls OnChange only if the stored value really changes.
 */
#include "core/Position3D.h"

#include <cmath>

namespace framework {

namespace {
float NormalizeDegrees(float value) {
  // fmod keeps the sign of its input: -50 stays -50 and becomes 310 below, while 725 gives 5.
  float wrapped = std::fmod(value, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;  // a tiny negative angle can round up to 360
}
}  // namespace

void TPosition3D::Set(float& Field, float Value) {
  if (fUnits == TUnits::Degrees) Value = NormalizeDegrees(Value);
  // Compared after wrapping, so setting 370 degrees where 10 is held notifies no one.
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange();
}

std::optional<TPropertyInfo> TPosition3D::FindProperty(std::string_view Name) {
  using TKind = TPropertyInfo::TKind;
  if (SameText(Name, "X")) return TPropertyInfo{TKind::Float, [this](float v) { SetX(v); }};
  if (SameText(Name, "Y")) return TPropertyInfo{TKind::Float, [this](float v) { SetY(v); }};
  if (SameText(Name, "Z")) return TPropertyInfo{TKind::Float, [this](float v) { SetZ(v); }};
  return TPersistent::FindProperty(Name);
}

}  // namespace framework
