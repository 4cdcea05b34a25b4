/*
 * Keeps a control's local matrix in step with its position and rotation, and finds what it
 * inherits by climbing the parent tree. The change callback of either point rebuilds the matrix,
 * then asks the nearest viewport above for a repaint. Absolute matrix and opacity are not stored
 * but multiplied up through the parents on each call.
 */
#include "core/Control3D.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "core/Viewport3D.h"

namespace framework {

TControl3D::TControl3D(TComponent* AOwner) : TTreeComponent(AOwner) {
  fPosition.OnChange = [this] { TransformChanged(); };
  fRotationAngle.OnChange = [this] { TransformChanged(); };
}

void TControl3D::TransformChanged() {
  const TPoint3D& p = fPosition.Point();
  const TPoint3D& r = fRotationAngle.Point();
  glm::mat4 m = glm::translate(glm::mat4(1.0f), {p.X, p.Y, p.Z});
  // Each call multiplies on the right, so the rotation written last, about X, acts on a point
  // first.
  m = glm::rotate(m, glm::radians(r.Z), {0, 0, 1});
  m = glm::rotate(m, glm::radians(r.Y), {0, 1, 0});
  fLocalMatrix = glm::rotate(m, glm::radians(r.X), {1, 0, 0});
  Repaint();
}

glm::mat4 TControl3D::AbsoluteMatrix() const {
  // A parent that is not a 3D control ends the climb, even if controls stand above it.
  if (auto* parent = Parent() ? Parent()->AsControl3D() : nullptr) return parent->AbsoluteMatrix() * fLocalMatrix;
  return fLocalMatrix;
}

float TControl3D::AbsoluteOpacity() const {
  if (auto* parent = Parent() ? Parent()->AsControl3D() : nullptr) return parent->AbsoluteOpacity() * fOpacity;
  return fOpacity;
}

TViewport3D* TControl3D::Viewport() const {
  for (TTreeComponent* p = Parent(); p; p = p->Parent())
    if (auto* viewport = dynamic_cast<TViewport3D*>(p)) return viewport;
  return nullptr;
}

void TControl3D::Repaint() {
  if (TViewport3D* viewport = Viewport()) viewport->Repaint();
}

std::optional<TPropertyInfo> TControl3D::FindProperty(std::string_view Name) {
  using TKind = TPropertyInfo::TKind;
  // The two points are handed out by address, so the result must not be used after the control is
  // gone.
  if (SameText(Name, "Position")) return TPropertyInfo{TKind::Object, {}, &fPosition};
  if (SameText(Name, "RotationAngle")) return TPropertyInfo{TKind::Object, {}, &fRotationAngle};
  if (SameText(Name, "Width")) return TPropertyInfo{TKind::Float, [this](float v) { SetWidth(v); }};
  if (SameText(Name, "Height")) return TPropertyInfo{TKind::Float, [this](float v) { SetHeight(v); }};
  if (SameText(Name, "Depth")) return TPropertyInfo{TKind::Float, [this](float v) { SetDepth(v); }};
  if (SameText(Name, "Opacity")) return TPropertyInfo{TKind::Float, [this](float v) { SetOpacity(v); }};
  return TTreeComponent::FindProperty(Name);
}

}  // namespace framework
