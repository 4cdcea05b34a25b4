// The main window: the stored scene (viewport, the Dummy group that carries the meadow, the
// two textures), and the handler that fills the meadow when the window is created.
#pragma once

#include "framework/core/Control3D.h"
#include "framework/core/Form.h"
#include "framework/core/MaterialSource.h"
#include "framework/core/Viewport3D.h"

class TfPrincipale : public framework::TForm {
 public:
  explicit TfPrincipale(framework::TComponent* AOwner);

  framework::TViewport3D* Viewport3D;
  framework::TTextureMaterialSource* TextureMaterialSource;  // grass tuft
  framework::TDummy* Dummy;
  framework::TTextureMaterialSource* TextureMaterialSource1;  // flowering plant

  void FormCreate(framework::TComponent* Sender);
};

extern TfPrincipale* fPrincipale;
