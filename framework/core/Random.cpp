/*
 * Keeps the program's one random stream and the seed it was last given. Every draw advances the
 * shared state, so the order and number of draws decide what later callers get.
 */
#include "core/Random.h"

#include <chrono>

namespace framework {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

TRandomGenerator gGenerator;
std::uint64_t gSeed = 0;
}  // namespace

void TRandomGenerator::SetSeed(std::uint64_t Seed) {
  fState = 0;
  // From state 0 this step leaves just the increment; the seed is then added, and the second step
  // mixes it in before the first draw.
  Next();
  fState += Seed;
  Next();
}

std::uint32_t TRandomGenerator::Next() {
  std::uint64_t old = fState;
  fState = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  auto rotation = static_cast<std::uint32_t>(old >> 59U);
  // The mask turns a shift by 32, undefined for this type, into 0 when rotation is 0.
  return (xorshifted >> rotation) | (xorshifted << ((32U - rotation) & 31U));
}

// Multiply-and-keep-the-high-word, rejecting the few low words that would favour some results.
std::uint32_t TRandomGenerator::Below(std::uint32_t Range) {
  std::uint64_t product = std::uint64_t{Next()} * Range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < Range) {
    // This is 2^32 mod Range, 4 for a Range of 6. It is always below Range, so the outer test
    // skips the costly division for most draws when Range is small.
    std::uint32_t threshold = (0U - Range) % Range;
    while (low < threshold) {
      product = std::uint64_t{Next()} * Range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32U);
}

void Randomize() {
  SetRandSeed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SetRandSeed(std::uint64_t Seed) {
  gSeed = Seed;
  gGenerator.SetSeed(gSeed);
}

std::uint64_t RandSeed() { return gSeed; }

std::uint32_t Random(std::uint32_t Range) { return gGenerator.Below(Range); }

}  // namespace framework
