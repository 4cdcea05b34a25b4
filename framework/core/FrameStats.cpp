#include "core/FrameStats.h"

#include <algorithm>

namespace framework {

// Once the reservoir is full, the n-th time takes the place of a kept one with probability
// kKept / n, which leaves every time of the run equally likely to be kept.
void TFrameStats::Add(double Milliseconds) {
  ++fCount;
  fSorted = false;
  if (fKept.size() < kKept) {
    fKept.push_back(Milliseconds);
    return;
  }
  std::uniform_int_distribution<long long> slot(0, fCount - 1);
  if (const long long i = slot(fRandom); i < static_cast<long long>(kKept))
    fKept[static_cast<std::size_t>(i)] = Milliseconds;
}

double TFrameStats::Percentile(double Fraction) {
  if (fKept.empty()) return 0;
  if (!fSorted) std::sort(fKept.begin(), fKept.end());
  fSorted = true;
  return fKept[static_cast<std::size_t>(Fraction * static_cast<double>(fKept.size() - 1))];
}

}  // namespace framework
