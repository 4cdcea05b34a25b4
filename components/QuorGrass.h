// TQuorGrass: one grass tuft or flowering plant, drawn as a single textured upright card whose
// top edge sways in the wind. Cards are see-through: no depth writing, both faces drawn, and
// they take no part in hit testing.
//
// The wind has no clock: each time the card is drawn, its phase steps by 0.1 and both top
// corners move sideways by sin(phase) / 100 mesh units. The push accumulates, so the top edge
// swings to and fro about a resting lean, once every 63 or so drawn frames.
#pragma once

#include "core/Mesh.h"

class TQuorGrass : public framework::TMesh {
 public:
  explicit TQuorGrass(framework::TComponent* AOwner);

  // Wind phase in radians: the argument of the sine that moves the top corners.
  float Temps() const { return static_cast<float>(fTemps); }
  void SetTemps(float Value) { fTemps = Value; }
  bool Wind() const { return fWind; }
  void SetWind(bool Value) { fWind = Value; }

  // (Re)builds the undisplaced card: a 2 × 2 square in the XY plane, top edge (Y = −1) first,
  // with the image's top row on the top edge. Undoes any wind displacement.
  void generateGrass();

 protected:
  // Draws the card as it stands, then moves its top corners for the next frame. The corners are
  // written in place: no notification, no refit, and the change shows at the next draw.
  void Render() override;

 private:
  bool fWind = true;
  // Held in double precision and brought back below 2π once per swing: a 32-bit phase that
  // only grows stops growing after about 2^21 frames (Temps + 0.1 rounds back to Temps) and
  // even before that steps unevenly enough that the corners wander off. Temps reads it
  // rounded to 32 bits, and the sine takes it as Temps reads it.
  double fTemps = 0;
};
