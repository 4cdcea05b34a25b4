// A 3D control that draws its own mesh data with a shared material.
#pragma once

#include "core/Control3D.h"
#include "core/MaterialSource.h"
#include "core/MeshData.h"

namespace framework {

class TMesh : public TControl3D {
 public:
  explicit TMesh(TComponent* AOwner);

  TMeshData& Data() { return fData; }
  const TMeshData& Data() const { return fData; }

  TMaterialSource* MaterialSource() const { return fMaterialSource; }
  void SetMaterialSource(TMaterialSource* Value);

  // Stretches the mesh's bounding box onto the control's Width × Height × Depth box centred on
  // its origin; an axis along which the mesh is flat (extent 0.0001 or less) keeps scale 1.
  glm::mat4 FitMatrix() const;

 protected:
  // Draws the vertices as they are at this moment.
  void Render() override;

 private:
  TMeshData fData;
  TMaterialSource* fMaterialSource = nullptr;
};

}  // namespace framework
