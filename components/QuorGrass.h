// TQuorGrass: one grass tuft or flowering plant, drawn as a single textured upright card whose
// top edge sways in the wind. Cards are see-through: no depth writing, both faces drawn, and
// they take no part in hit testing.
#pragma once

#include "framework/core/Mesh.h"

class TQuorGrass : public framework::TMesh {
 public:
  explicit TQuorGrass(framework::TComponent* AOwner);

  // Wind phase in radians: the argument of the sine that moves the top corners.
  float Temps() const { return fTemps; }
  void SetTemps(float Value) { fTemps = Value; }
  bool Wind() const { return fWind; }
  void SetWind(bool Value) { fWind = Value; }

  // (Re)builds the undisplaced card: a 2 × 2 square in the XY plane, top edge (Y = −1) first,
  // with the image's top row on the top edge. Undoes any wind displacement.
  void generateGrass();

 private:
  bool fWind = true;
  float fTemps = 0;
};
