// Frame times for the statistics printed at the end of a run: the program's --stats, and the
// figures of raster_replay_bench, so that the two can be set side by side. An ordinary run keeps
// every one; beyond that, a uniform sample of all of them (a reservoir), so that what a run
// keeps stays bounded however many frames it draws.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

namespace framework {

class TFrameStats {
 public:
  // 800 kB of times: over half an hour of frames at 60 per second.
  static constexpr std::size_t kKept = 100'000;

  void Add(double Milliseconds);
  long long Count() const { return fCount; }
  // How many times are kept: at most kKept.
  std::size_t Kept() const { return fKept.size(); }
  // The time below which a Fraction of the frames fall (0.5: the median), taken from the times
  // kept: exact for a run of at most kKept frames.
  double Percentile(double Fraction);

 private:
  std::vector<double> fKept;
  long long fCount = 0;
  bool fSorted = true;
  std::mt19937_64 fRandom;  // the program's own stream stays untouched
};

}  // namespace framework
