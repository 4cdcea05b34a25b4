#pragma once

#include <cstdint>

namespace sylvaro::assets {

// SplitMix64 (Steele, Lea & Flood): a few integer operations, so the same
// seed draws the same sequence with every compiler and standard library,
// which the <random> distributions do not promise. Callers take each draw in
// its own statement (or in a braced list, which is evaluated in order): the
// order of function arguments and of operands is up to the compiler.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // 24 bits fit a float mantissa exactly, so the conversion never rounds.
  float Unit() { return static_cast<float>(Next() >> 40) * 0x1.0p-24f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  bool Chance(float p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

}  // namespace sylvaro::assets
