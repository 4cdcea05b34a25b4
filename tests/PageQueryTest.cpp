// The web page's options: its address's query takes the command line's names and rules, refuses
// what a page cannot do by name, and never lets one option's missing value take the next option.
#include "PageQuery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The leading question mark is dropped before the names are read. A bare stats is enough to turn
// on TimeFrames, and with no option naming a surface the run keeps OwnWindow.
TEST(PageQueryTest, TakesTheCommandLinesNamesAndValues) {
  const TCommandLine line = ParsePageQuery("?seed=21&tick-ms=10&frames=120&blades=6000&stats");
  EXPECT_EQ(line.Seed, 21U);
  EXPECT_EQ(line.Run.Loop.FixedTick, std::chrono::milliseconds(10));
  EXPECT_EQ(line.Run.Loop.FrameLimit, 120);
  EXPECT_EQ(line.Blades, 6000);
  EXPECT_TRUE(line.Run.Loop.TimeFrames);
  EXPECT_EQ(line.Run.Surface, framework::TSurfaceKind::OwnWindow);
}

TEST(PageQueryTest, NoQueryIsTheDesktopsDefaults) {
  // In "?&&" each piece between the separators is empty; such pieces are skipped, not refused as
  // an option with an empty name.
  for (const char* query : {"", "?", "?&&"}) {
    const TCommandLine line = ParsePageQuery(query);
    EXPECT_FALSE(line.Seed) << query;
    EXPECT_FALSE(line.Run.Loop.FrameLimit) << query;
    EXPECT_FALSE(line.Run.Loop.FixedTick) << query;
    EXPECT_FALSE(line.Run.Loop.TimeFrames) << query;
  }
}

TEST(PageQueryTest, DecodesAsFormsEncode) {
  // Names are decoded as well as values: %65 is e and %32%31 is 21, so this reads seed=21. The
  // query also parses without its question mark.
  EXPECT_EQ(ParsePageQuery("se%65d=%32%31").Seed, 21U);
  EXPECT_EQ(ParsePageQuery("seed=5&seed=7").Seed, 7U);  // the last one counts, as on the command line
}

struct BadQuery {
  const char* Query;
  const char* Message;
};

class PageQueryRefusal : public testing::TestWithParam<BadQuery> {};

TEST_P(PageQueryRefusal, SaysWhichOptionAndWhy) {
  try {
    ParsePageQuery(GetParam().Query);
    // Reached only if nothing was thrown; an exception of another type passes the catch below and
    // fails the test too.
    FAIL() << GetParam().Query << " was taken";
  } catch (const TCommandLineError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

// The plus in "seed=+5" decodes to a space, hence the ' 5' quoted back. "seed=" has an empty
// value, which is not a number, while "seed" has none, and in "seed&frames=3" it must not take the
// next option as its value. The blades case is one above the limit, and the frames case exceeds
// even an unsigned 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageQueryRefusal,
    testing::Values(BadQuery{"seed=abc", "seed: 'abc' is not a whole number"},
                    BadQuery{"seed=+5", "seed: ' 5' is not a whole number"},
                    BadQuery{"seed=", "seed: '' is not a whole number"}, BadQuery{"seed", "seed: needs a value"},
                    BadQuery{"seed&frames=3", "seed: needs a value"},
                    BadQuery{"tick-ms=0", "tick-ms: must be at least 1"},
                    BadQuery{"blades=1000001", "blades: must be at most 1000000"},
                    BadQuery{"frames=99999999999999999999", "frames: '99999999999999999999' is too large"},
                    BadQuery{"stats=1", "stats: takes no value"},
                    BadQuery{"offscreen",
                             "'offscreen' is not an option of the page, which takes seed, frames, "
                             "tick-ms, blades and stats"},
                    BadQuery{"screenshot=x.png",
                             "'screenshot' is not an option of the page, which takes seed, "
                             "frames, tick-ms, blades and stats"},
                    BadQuery{"--seed=1",
                             "'--seed' is not an option of the page, which takes seed, frames, "
                             "tick-ms, blades and stats"}));

}  // namespace
