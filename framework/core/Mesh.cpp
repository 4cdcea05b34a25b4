#include "core/Mesh.h"

#include "core/Context3D.h"

namespace framework {

TMesh::TMesh(TComponent* AOwner) : TControl3D(AOwner) {
  fData.OnChanged = [this] { Repaint(); };
}

void TMesh::SetMaterialSource(TMaterialSource* Value) {
  if (fMaterialSource == Value) return;
  fMaterialSource = Value;
  Repaint();
}

glm::mat4 TMesh::FitMatrix() const {
  const TBoundingBox& box = fData.BoundingBox();
  auto axis = [](float low, float high, float size, float& scale, float& offset) {
    float extent = high - low;
    scale = extent > 0.0001f ? size / extent : 1.0f;
    offset = -low * scale - size / 2;
  };
  glm::mat4 fit(1.0f);
  axis(box.Low.X, box.High.X, Width(), fit[0][0], fit[3][0]);
  axis(box.Low.Y, box.High.Y, Height(), fit[1][1], fit[3][1]);
  axis(box.Low.Z, box.High.Z, Depth(), fit[2][2], fit[3][2]);
  return fit;
}

void TMesh::Render() {
  TContext3D* context = Context();
  if (!context) return;
  // The fit only scales and moves along the axes, so its product with the paint matrix takes a
  // quarter of a full matrix product: every card pays it every frame.
  const glm::mat4 fit = FitMatrix();
  const glm::mat4& paint = PaintMatrix();
  glm::mat4 model;
  for (int axis = 0; axis < 3; ++axis) model[axis] = paint[axis] * fit[axis][axis];
  model[3] = paint * fit[3];
  context->DrawMesh(model, fData, fMaterialSource, PaintOpacity());
}

}  // namespace framework
