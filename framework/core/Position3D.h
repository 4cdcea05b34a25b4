// A published 3D vector property (a control's Position or RotationAngle) that tells its
// control when it changes.
#pragma once

#include <functional>

#include "core/Property.h"
#include "core/Types.h"

namespace framework {

class TPosition3D : public TPersistent {
 public:
  // Angles are kept within 0 … 360 degrees: -50 is stored as 310, the same orientation.
  enum class TUnits { Distance, Degrees };

  explicit TPosition3D(TUnits Units = TUnits::Distance) : fUnits(Units) {}

  float X() const { return fPoint.X; }
  float Y() const { return fPoint.Y; }
  float Z() const { return fPoint.Z; }
  void SetX(float Value) { Set(fPoint.X, Value); }
  void SetY(float Value) { Set(fPoint.Y, Value); }
  void SetZ(float Value) { Set(fPoint.Z, Value); }
  const TPoint3D& Point() const { return fPoint; }

  std::function<void()> OnChange;

  std::optional<TPropertyInfo> FindProperty(std::string_view Name) override;

 private:
  void Set(float& Field, float Value);

  TUnits fUnits;
  TPoint3D fPoint;
};

}  // namespace framework
