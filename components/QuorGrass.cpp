#include "components/QuorGrass.h"

TQuorGrass::TQuorGrass(framework::TComponent* AOwner) : TMesh(AOwner) {
  SetZWrite(false);
  fTwoSide = true;  // set quietly: a card under construction has nothing to repaint yet
  SetHitTest(false);
  generateGrass();
}

void TQuorGrass::generateGrass() {
  Data().Clear();
  Data().SetPoints("-1 -1 0,  1 -1 0,  -1 1 0,  1 1 0");
  Data().SetTexCoordinates("0.0 0.0, 1 0, 0.0 1, 1 1");
  Data().SetTriangleIndices("0 1 2 ,2 1 3");
}
