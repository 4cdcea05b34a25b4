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

#ifdef __linux__
#include <csignal>
#include <thread>

namespace {

// Takes the processor for Span, as building a large meadow or drawing its first frame does.
void WorkFor(std::chrono::nanoseconds Span) {
  const auto until = std::chrono::steady_clock::now() + Span;
  volatile unsigned long long sum = 0;
  while (std::chrono::steady_clock::now() < until) sum = sum + 1;
}

}  // namespace

// Each run happens in a child of its own: a deadline that fires ends the process.
class QuitDeadlineTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(QuitDeadlineTest, WorkThatMovesIsGivenTheTimeItTakesToAnswer) {
  EXPECT_EXIT(
      {
        CatchQuitRequests();
        std::raise(SIGTERM);
        WorkFor(2500ms);
        if (QuitRequestCaught()) LiftQuitDeadline();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^$");
}

TEST_F(QuitDeadlineTest, ARunThatNeitherAnswersNorWorksIsEndedWithOneLine) {
  EXPECT_EXIT(
      {
        CatchQuitRequests();
        std::raise(SIGINT);
        std::this_thread::sleep_for(20s);
        std::exit(0);
      },
      testing::ExitedWithCode(1),
      "asked to end, but the display server or the graphics driver has neither answered nor moved for 1 s");
}

TEST_F(QuitDeadlineTest, AnOutsideAlarmIsNoQuitDeadline) {
  EXPECT_EXIT(
      {
        CatchQuitRequests();
        std::raise(SIGTERM);
        std::raise(SIGALRM);
        std::this_thread::sleep_for(20s);
      },
      testing::KilledBySignal(SIGALRM), "^$");
}
#endif
