// How long a run has to answer a quit request before it counts as stuck.
#include "system/Process.h"

#include <gtest/gtest.h>

using namespace framework::process;
using namespace std::chrono_literals;

TEST(ProcessTest, AQuitRequestIsAnsweredWithinTwiceTheLongestFrameAndAtLeastASecond) {
  struct TCase {
    std::chrono::nanoseconds Longest;
    unsigned Seconds;
  };
  for (const TCase& each :
       {TCase{0ns, 1}, TCase{30ms, 1}, TCase{500ms, 1}, TCase{501ms, 2}, TCase{1200ms, 3}, TCase{12s, 24}}) {
    EXPECT_EQ(SecondsToAnswer(each.Longest), each.Seconds) << each.Longest.count() << " ns";
  }
}
