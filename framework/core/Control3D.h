// 3D controls: a place in the parent tree with a position, a rotation and a size, and a
// Render operation that the viewport calls once per painted frame.
#pragma once

#include <glm/mat4x4.hpp>

#include "core/Component.h"
#include "core/Position3D.h"

namespace framework {

class TContext3D;
class TViewport3D;

class TControl3D : public TTreeComponent {
 public:
  explicit TControl3D(TComponent* AOwner);

  TPosition3D& Position() { return fPosition; }
  const TPosition3D& Position() const { return fPosition; }
  // Degrees about X, Y and Z, each kept within 0 … 360.
  TPosition3D& RotationAngle() { return fRotationAngle; }
  const TPosition3D& RotationAngle() const { return fRotationAngle; }

  float Width() const { return fWidth; }
  float Height() const { return fHeight; }
  float Depth() const { return fDepth; }
  void SetWidth(float Value) { Change(fWidth, Value); }
  void SetHeight(float Value) { Change(fHeight, Value); }
  void SetDepth(float Value) { Change(fDepth, Value); }

  float Opacity() const { return fOpacity; }
  void SetOpacity(float Value) { Change(fOpacity, Value); }
  bool Visible() const { return fVisible; }
  void SetVisible(bool Value) { Change(fVisible, Value); }
  bool HitTest() const { return fHitTest; }
  void SetHitTest(bool Value) { fHitTest = Value; }
  // Off: the control neither writes nor tests depth, so what is drawn later covers it.
  bool ZWrite() const { return fZWrite; }
  void SetZWrite(bool Value) { Change(fZWrite, Value); }
  // On: both faces are drawn.
  bool TwoSide() const { return fTwoSide; }
  void SetTwoSide(bool Value) { Change(fTwoSide, Value); }

  // Rotation (about X, then Y, then Z), then translation: the control's frame in its parent's.
  const glm::mat4& LocalMatrix() const { return fLocalMatrix; }
  glm::mat4 AbsoluteMatrix() const;
  float AbsoluteOpacity() const;

  TViewport3D* Viewport() const;
  // The frame recorder for Render to draw into, while the viewport paints; null otherwise.
  TContext3D* Context() const { return fPaintContext; }
  // Asks the viewport to paint again; any number of requests before the next paint give one.
  void Repaint();

  std::optional<TPropertyInfo> FindProperty(std::string_view Name) override;
  TControl3D* AsControl3D() override { return this; }

 protected:
  friend class TViewport3D;
  // Draws the control itself into Context(); children are drawn after it by the viewport.
  virtual void Render() {}

  // AbsoluteMatrix and AbsoluteOpacity as the viewport worked them out for the current paint,
  // once for the whole tree rather than once per control and ancestor.
  const glm::mat4& PaintMatrix() const { return fPaintMatrix; }
  float PaintOpacity() const { return fPaintOpacity; }

  bool fTwoSide = false;

 private:
  // A property that changes how the control looks asks for a repaint.
  template <class T>
  void Change(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
  }
  void TransformChanged();

  TPosition3D fPosition;
  TPosition3D fRotationAngle{TPosition3D::TUnits::Degrees};
  glm::mat4 fLocalMatrix{1.0f};
  float fWidth = 1;
  float fHeight = 1;
  float fDepth = 1;
  float fOpacity = 1;
  bool fVisible = true;
  bool fHitTest = true;
  bool fZWrite = true;
  TContext3D* fPaintContext = nullptr;
  glm::mat4 fPaintMatrix{1.0f};
  float fPaintOpacity = 1;
};

// An invisible group: it only carries its children's common transform.
class TDummy : public TControl3D {
 public:
  using TControl3D::TControl3D;
};

}  // namespace framework
