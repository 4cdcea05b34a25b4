#include "core/FrameStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using framework::TFrameStats;

// Up to the reservoir's size every time is kept, so the figures are those of the whole run.
TEST(FrameStatsTest, AnOrdinaryRunGivesTheExactMedianAndP95) {
  std::vector<double> times(TFrameStats::kKept);
  for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i + 1);
  std::shuffle(times.begin(), times.end(), std::mt19937(3));
  TFrameStats stats;
  for (double t : times) stats.Add(t);
  EXPECT_EQ(stats.Count(), static_cast<long long>(TFrameStats::kKept));
  EXPECT_EQ(stats.Percentile(0.5), TFrameStats::kKept / 2);
  EXPECT_EQ(stats.Percentile(0.95), TFrameStats::kKept * 95 / 100);
}

// Times that only grow are the hard case for a sample: keeping the first or the last of them
// would put the median far off.
TEST(FrameStatsTest, ALongRunKeepsABoundedFairSample) {
  constexpr long long kFrames = 20 * static_cast<long long>(TFrameStats::kKept);
  TFrameStats stats;
  for (long long i = 0; i < kFrames; ++i) stats.Add(static_cast<double>(i));
  EXPECT_EQ(stats.Count(), kFrames);
  EXPECT_EQ(stats.Kept(), TFrameStats::kKept);
  EXPECT_NEAR(stats.Percentile(0.5), kFrames * 0.5, kFrames * 0.01);
  EXPECT_NEAR(stats.Percentile(0.95), kFrames * 0.95, kFrames * 0.01);
}
