// A form's fill as a frame holds it: one colour, or the gradient as a row of colours at evenly
// spaced offsets, which is the one description of a gradient that every renderer draws.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Form.h"
#include "core/Frame.h"

namespace framework {

// Gradient's premultiplied colour at offset T (0 … 1): the first point's colour before it, the
// last's after it, and between two points a straight blend of theirs.
glm::vec4 GradientColour(const TGradient& Gradient, float T);

class TFrameFillRecorder {
 public:
  // The gradient's colours at this many offsets where its points are not evenly spaced: finer
  // than any frame's 8-bit colour steps over the longest gradient a frame draws.
  static constexpr int kBakedColours = 4096;

  // Fill as a frame's; its colours stay as they are until the next call. Evenly spaced points
  // (two, the usual gradient, always are) are the row themselves, between the first point's
  // offset and the last's; other gradients are evaluated once into kBakedColours.
  TFrameFill Record(const TBrush& Fill);

 private:
  // What fColours was made from: a form's fill seldom changes, so the row is made again and
  // given a new version only then.
  std::vector<TGradientPoint> fPoints;
  std::vector<glm::vec4> fColours;
  bool fEvenlySpaced = false;
  std::uint64_t fVersion = 0;
};

}  // namespace framework
