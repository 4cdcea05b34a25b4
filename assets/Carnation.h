#pragma once

#include "Canvas.h"
#include "PaintMaths.h"
#include "SplitMix64.h"

// The flowering plant's heads: open carnations and closed buds. Each is
// painted after its stem, which ends where the head's StemJoin says, so
// that the head covers the join.
namespace sylvaro::assets {

Vec2 CarnationStemJoin(Vec2 centre, float radius, float tilt);
// Stacked whorls rise from the outer ring to the crumpled centre.
void PaintCarnation(Canvas& canvas, SplitMix64& rng, Vec2 centre, float radius, float tilt);

Vec2 BudStemJoin(Vec2 tip, float length, float tilt);
// A closed bud: a swollen calyx coming to a point, the petals showing as a
// pink tip once it starts to open.
void PaintBud(Canvas& canvas, Vec2 tip, float length, float tilt, float opening);

}  // namespace sylvaro::assets
