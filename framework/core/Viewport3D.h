// The 2D control that shows a 3D scene: its 3D children, seen through its built-in camera.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "core/Component.h"
#include "core/Context3D.h"

namespace framework {

enum class TAlignLayout { None, Client };

class TViewport3D : public TTreeComponent {
 public:
  using TTreeComponent::TTreeComponent;

  // The colour the 3D image is cleared to before the scene is drawn; claNull lets the form's
  // fill show wherever nothing is drawn.
  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor Value) { fColor = Value; }

  // How much of the viewport's image, its colour and its scene together, covers the form
  // under it: 0 … 1.
  float Opacity() const { return fOpacity; }
  void SetOpacity(float Value) { fOpacity = Value; }

  // Client: the viewport fills its form's client area and follows it, from the area's top left;
  // otherwise it stands where Position puts it, at its own size.
  TAlignLayout Align() const { return fAlign; }
  void SetAlign(TAlignLayout Value) { fAlign = Value; }

  // Its top left on the form, in the form's logical units from the client area's top left; a
  // viewport aligned to the client area stands at its top left whatever this says.
  TPointF Position() const { return fPosition; }
  void SetPosition(TPointF Value) { fPosition = Value; }

  float Width() const { return fWidth; }
  float Height() const { return fHeight; }
  void SetSize(float Width, float Height);

  // The built-in camera: a pivot at the origin turned −20° about X carries the camera 20 units
  // out along −Z, looking at the origin from above the ground (toward −Y) at a 45° vertical
  // angle of view. View maps the scene's axes (Y down, Z away) onto OpenGL's eye space.
  glm::mat4 CameraView() const;
  glm::mat4 CameraProjection() const;

  void Repaint() { fNeedsRepaint = true; }
  bool NeedsRepaint() const { return fNeedsRepaint; }

  // Records one frame of the 3D children into Context(), to be drawn at PixelsPerUnit pixels
  // per logical unit along x and y. A viewport with no area records nothing, since it has no
  // aspect ratio to project with.
  void Paint(glm::vec2 PixelsPerUnit = {1, 1});
  TContext3D& Context() { return fContext; }
  const TContext3D& Context() const { return fContext; }

 private:
  void RenderChildren(const TTreeComponent& Parent, const glm::mat4& ParentMatrix, float ParentOpacity);

  TAlphaColor fColor = 0xFFFFFFFF;
  float fOpacity = 1;
  TAlignLayout fAlign = TAlignLayout::None;
  TPointF fPosition;
  float fWidth = 100;
  float fHeight = 100;
  bool fNeedsRepaint = true;
  TContext3D fContext;
};

}  // namespace framework
