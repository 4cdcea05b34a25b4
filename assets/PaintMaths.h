#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// Points and colours for the painters. Only the painters' own sources, which
// are built with -ffp-contract=off, include these inline helpers: compiled
// where fused multiply-adds are allowed, they would change the painted bytes.
namespace sylvaro::assets {

inline constexpr float kPi = std::numbers::pi_v<float>;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Rotate(Vec2 a, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * a.x - s * a.y, s * a.x + c * a.y};
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Smoothstep(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

struct Rgb {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

inline Rgb operator*(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)}; }
// Three-stop gradient along a stroke: base colour, body colour, tip colour.
inline Rgb Gradient(Rgb base, Rgb mid, Rgb tip, float t, float midAt) {
  return t < midAt ? Mix(base, mid, t / midAt) : Mix(mid, tip, (t - midAt) / (1.0f - midAt));
}

}  // namespace sylvaro::assets
