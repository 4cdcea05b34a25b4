/*
 * Records a 3D scene as a fixed camera sees it. Paint opens a scene on the context with the
 * camera's matrices, walks the tree so that each visible control renders itself, then closes the
 * scene. A control's matrix and opacity build on those of its parent, so a parent is always
 * handled before what lies below it.
 */
#include "core/Viewport3D.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "core/Control3D.h"

namespace framework {

namespace {
constexpr float kCameraPitchDegrees = -20;
constexpr float kCameraDistance = 20;
constexpr float kAngleOfViewDegrees = 45;
constexpr float kNearPlane = 1;
constexpr float kFarPlane = 1000;
}  // namespace

void TViewport3D::SetSize(float Width, float Height) {
  if (fWidth == Width && fHeight == Height) return;
  fWidth = Width;
  fHeight = Height;
  Repaint();
}

glm::mat4 TViewport3D::CameraView() const {
  glm::mat4 pivot = glm::rotate(glm::mat4(1.0f), glm::radians(kCameraPitchDegrees), {1, 0, 0});
  // The shift happens along the turned axes, so the camera lands at about (0, -6.8, -18.8): above
  // the ground, since Y points down.
  glm::mat4 camera = glm::translate(pivot, {0, 0, -kCameraDistance});
  // The scene's camera looks along +Z with Y down; OpenGL's looks along −Z with Y up.
  glm::mat4 toOpenGl = glm::scale(glm::mat4(1.0f), {1, -1, -1});
  return toOpenGl * glm::inverse(camera);
}

glm::mat4 TViewport3D::CameraProjection() const {
  return glm::perspective(glm::radians(kAngleOfViewDegrees), fWidth / fHeight, kNearPlane, kFarPlane);
}

void TViewport3D::Paint(glm::vec2 PixelsPerUnit) {
  // Lowered before drawing, so that a Repaint asked for during a control's Render still holds
  // afterwards.
  fNeedsRepaint = false;
  if (fWidth <= 0 || fHeight <= 0) {
    fContext.BeginScene(glm::mat4(1.0f), glm::mat4(1.0f));
    return;
  }
  fContext.BeginScene(CameraView(), CameraProjection(), glm::vec2(fWidth, fHeight) * PixelsPerUnit);
  RenderChildren(*this, glm::mat4(1.0f), 1.0f);
  fContext.EndScene();
}

// A control is drawn before its children; an invisible one hides its whole subtree.
void TViewport3D::RenderChildren(const TTreeComponent& Parent, const glm::mat4& ParentMatrix, float ParentOpacity) {
  for (TTreeComponent* child : Parent.Children()) {
    TControl3D* control = child->AsControl3D();
    // Skipping a child that is no 3D control skips everything below it too.
    if (!control || !control->Visible()) continue;
    control->fPaintMatrix = ParentMatrix * control->LocalMatrix();
    control->fPaintOpacity = ParentOpacity * control->Opacity();
    control->fPaintContext = &fContext;
    control->Render();
    control->fPaintContext = nullptr;
    RenderChildren(*control, control->fPaintMatrix, control->fPaintOpacity);
  }
}

}  // namespace framework
