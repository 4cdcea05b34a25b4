// Convex polygons in the plane, counter-clockwise (x right, y up), as card outlines need them.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace framework {

using TPolygon = std::vector<glm::vec2>;

// The smallest convex polygon holding every point, with no three corners in a line.
TPolygon ConvexHull(TPolygon Points);

// What of Polygon lies where dot(Normal, p) <= Offset.
TPolygon ClipToHalfPlane(const TPolygon& Polygon, glm::vec2 Normal, float Offset);

// Grows Polygon until it has at most MaxCorners corners, each step dropping the edge whose two
// neighbours, extended to meet, add the least area; the meeting point must stay within
// [Low, High] on both axes. Stops early when no edge can be dropped that way.
void DropCorners(TPolygon& Polygon, std::size_t MaxCorners, glm::vec2 Low, glm::vec2 High);

// Twice the signed area of the triangle a, b, c: positive when it turns counter-clockwise.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c);

}  // namespace framework
