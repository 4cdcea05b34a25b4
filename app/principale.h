// The main window: the stored scene (viewport, the Dummy group that carries the meadow, the
// animations that move it, the two textures), the handler that fills the meadow when the
// window is created, and the ticker's handler that keeps the scene redrawing.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Animation.h"
#include "core/Control3D.h"
#include "core/Form.h"
#include "core/MaterialSource.h"
#include "core/Viewport3D.h"

class TfPrincipale : public framework::TForm {
 public:
  explicit TfPrincipale(framework::TComponent* AOwner);

  framework::TViewport3D* Viewport3D;
  framework::TTextureMaterialSource* TextureMaterialSource;  // grass tuft
  framework::TDummy* Dummy;
  framework::TFloatAnimation* FloatAnimation;                 // redraw ticker
  framework::TFloatAnimation* FloatAnimation1;                // glides Dummy along Z
  framework::TFloatAnimation* FloatAnimation2;                // swings Dummy about Y
  framework::TTextureMaterialSource* TextureMaterialSource1;  // flowering plant

  void FormCreate(framework::TComponent* Sender);
  void FloatAnimationProcess(framework::TComponent* Sender);
  void FormKeyDown(framework::TComponent* Sender, framework::TKey Key, framework::TShiftState Shift);

  // How many blades FormCreate makes, for measuring runs; 600 unless changed beforehand.
  int BladeCount() const { return fBladeCount; }
  void SetBladeCount(int Value) { fBladeCount = Value; }
  // The seed FormCreate lays the meadow out from, for runs that must be reproduced; none: the clock.
  void SetSeed(std::optional<std::uint64_t> Value) { fSeed = Value; }

 private:
  // Lays out BladeCount blades over Dummy, unless asked to quit first.
  void generateGrass();

  int fBladeCount = 600;
  std::optional<std::uint64_t> fSeed;
};

extern TfPrincipale* fPrincipale;
