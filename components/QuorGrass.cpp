/*
 * Builds a flat card of two triangles and, on each draw with the wind on, pushes its top two
 * vertices sideways by the sine of a stepped phase.
 */
#include "QuorGrass.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kPhaseStep = 0.1;
constexpr double kSwayScale = 100;
}  // namespace

TQuorGrass::TQuorGrass(framework::TComponent* AOwner) : TMesh(AOwner) {
  SetZWrite(false);
  fTwoSide = true;  // set quietly: a card under construction has nothing to repaint yet
  SetHitTest(false);
  generateGrass();
}

void TQuorGrass::generateGrass() {
  Data().Clear();
  // Points 0 and 1 are the top edge; Render moves them by index, so this order must hold.
  Data().SetPoints("-1 -1 0,  1 -1 0,  -1 1 0,  1 1 0");
  Data().SetTexCoordinates("0.0 0.0, 1 0, 0.0 1, 1 1");
  Data().SetTriangleIndices("0 1 2 ,2 1 3");
  Data().SetDrawnAsCard(true);
}

void TQuorGrass::Render() {
  TMesh::Render();
  if (!fWind) return;
  fTemps += kPhaseStep;
  if (fTemps >= 2 * std::numbers::pi) fTemps -= 2 * std::numbers::pi;
  const double shift = std::sin(static_cast<double>(Temps())) / kSwayScale;
  for (int corner : {0, 1}) {
    float& x = Data().VertexBuffer().GetVerticesPtr(corner)->X;
    x = static_cast<float>(x + shift);
  }
}
