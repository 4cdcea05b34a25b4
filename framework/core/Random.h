// The runtime's pseudo-random generator: one stream for the whole program, seeded once.
//
// PCG32 (O'Neill, pcg-random.org, XSH RR 64/32) with Lemire's unbiased bounded draw, both
// written out here, so that a given seed lays out the same meadow with every compiler and
// standard library.
#pragma once

#include <cstdint>

namespace framework {

class TRandomGenerator {
 public:
  explicit TRandomGenerator(std::uint64_t Seed = 0) { SetSeed(Seed); }
  void SetSeed(std::uint64_t Seed);
  std::uint32_t Next();
  // Uniform over 0 … Range − 1; Range must be positive.
  std::uint32_t Below(std::uint32_t Range);

 private:
  std::uint64_t fState = 0;
};

// Seeds the program's stream from the clock.
void Randomize();
// Seeds the program's stream with Seed: for runs that must be reproduced.
void SetRandSeed(std::uint64_t Seed);
// The seed the stream was last given.
std::uint64_t RandSeed();
// A uniformly distributed integer in 0 … Range − 1 from the program's stream.
std::uint32_t Random(std::uint32_t Range);

}  // namespace framework
