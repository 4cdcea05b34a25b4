#include "core/FrameFill.h"

#include <cmath>

#include <glm/common.hpp>

#include "core/Premultiplied.h"

namespace framework {

namespace {

std::uint64_t NewVersion() {
  static std::uint64_t lastVersion = 0;
  return ++lastVersion;
}

bool SamePoints(const std::vector<TGradientPoint>& a, const std::vector<TGradientPoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Color != b[i].Color || a[i].Offset != b[i].Offset) return false;
  return true;
}

// Offsets that rise from the first to the last in equal steps, within the gradient's own span:
// a straight blend between each two makes the whole gradient. Close enough is as good, since a
// millionth of the span is far below a pixel.
bool EvenlySpaced(const std::vector<TGradientPoint>& points) {
  const float first = points.front().Offset;
  const float last = points.back().Offset;
  if (!(0 <= first && first < last && last <= 1)) return false;
  const auto steps = static_cast<float>(points.size() - 1);
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    if (std::abs(points[i].Offset - (first + (last - first) * static_cast<float>(i) / steps)) > 1e-6f) return false;
  return true;
}

TFrameFill OneColour(const glm::vec4& colour) {
  TFrameFill fill;
  fill.Colour = colour;
  return fill;
}

}  // namespace

glm::vec4 GradientColour(const TGradient& Gradient, float T) {
  const auto& points = Gradient.Points;
  glm::vec4 colour = Premultiplied(points.front().Color);
  float offset = points.front().Offset;
  for (std::size_t i = 1; i < points.size() && T > offset; ++i) {
    const glm::vec4 next = Premultiplied(points[i].Color);
    const float nextOffset = points[i].Offset;
    colour = T >= nextOffset ? next : glm::mix(colour, next, (T - offset) / (nextOffset - offset));
    offset = nextOffset;
  }
  return colour;
}

TFrameFill TFrameFillRecorder::Record(const TBrush& Fill) {
  const std::vector<TGradientPoint>& points = Fill.Gradient.Points;
  if (Fill.Kind == TBrushKind::Solid) return OneColour(Premultiplied(Fill.Color));
  if (Fill.Kind != TBrushKind::Gradient || points.empty()) return OneColour(glm::vec4(0));
  if (points.size() == 1) return OneColour(Premultiplied(points.front().Color));

  if (fColours.empty() || !SamePoints(points, fPoints)) {
    fPoints = points;
    fEvenlySpaced = EvenlySpaced(points);
    fColours.clear();
    if (fEvenlySpaced) {
      for (const TGradientPoint& point : points) fColours.push_back(Premultiplied(point.Color));
    } else {
      for (int i = 0; i < kBakedColours; ++i)
        fColours.push_back(GradientColour(Fill.Gradient, static_cast<float>(i) / (kBakedColours - 1)));
    }
    fVersion = NewVersion();
  }

  const TPointF start = Fill.Gradient.StartPosition;
  const TPointF stop = Fill.Gradient.StopPosition;
  TFrameFill fill{glm::vec4(0), fColours, start, stop, fVersion};
  if (fEvenlySpaced) {
    // The row spans the first point's offset to the last's; where those are the gradient's own
    // ends, its positions are taken as they are, so that the picture keeps every bit.
    auto at = [&](float offset) {
      if (offset == 0) return start;
      if (offset == 1) return stop;
      return TPointF{start.X + offset * (stop.X - start.X), start.Y + offset * (stop.Y - start.Y)};
    };
    fill.Start = at(points.front().Offset);
    fill.Stop = at(points.back().Offset);
  }
  return fill;
}

}  // namespace framework
