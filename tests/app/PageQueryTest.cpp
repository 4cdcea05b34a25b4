// The web page's options: its address's query takes the command line's names and rules, refuses
// what a page cannot do by name, and never lets one option's missing value take the next option.
#include "PageQuery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

TEST(PageQueryTest, TakesTheCommandLinesNamesAndValues) {
  const TCommandLine line = ParsePageQuery("?seed=21&tick-ms=10&frames=120&plants=6000&stats&max-fps=30");
  EXPECT_EQ(line.Seed, 21U);
  EXPECT_EQ(line.Run.Loop.MaxFramesPerSecond, 30);
  EXPECT_EQ(line.Run.Loop.FixedTick, std::chrono::milliseconds(10));
  EXPECT_EQ(line.Run.Loop.FrameLimit, 120);
  EXPECT_EQ(line.Plants, 6000);
  EXPECT_TRUE(line.Run.Loop.TimeFrames);
  EXPECT_EQ(line.Run.Surface, framework::TSurfaceKind::OwnWindow);
}

TEST(PageQueryTest, NoQueryIsTheDesktopsDefaults) {
  for (const char* query : {"", "?", "?&&"}) {
    const TCommandLine line = ParsePageQuery(query);
    EXPECT_FALSE(line.Seed) << query;
    EXPECT_FALSE(line.Run.Loop.FrameLimit) << query;
    EXPECT_FALSE(line.Run.Loop.FixedTick) << query;
    EXPECT_FALSE(line.Run.Loop.TimeFrames) << query;
    EXPECT_FALSE(line.Run.Loop.MaxFramesPerSecond) << query;
  }
}

TEST(PageQueryTest, DecodesAsFormsEncode) {
  EXPECT_EQ(ParsePageQuery("se%65d=%32%31").Seed, 21U);
  EXPECT_EQ(ParsePageQuery("seed=5&seed=7").Seed, 7U);  // the last one counts, as on the command line
}

// Addresses people kept from before the option took its name.
TEST(PageQueryTest, TakesTheOlderSpellingOfPlants) {
  EXPECT_EQ(ParsePageQuery("?blades=60").Plants, 60);
  EXPECT_EQ(ParsePageQuery("?blades=60&plants=120").Plants, 120);
}

struct BadQuery {
  const char* Query;
  std::string Message;
};

void PrintTo(const BadQuery& c, std::ostream* out) { *out << "?" << c.Query; }

// The options a page takes, as a refusal lists them.
const std::string kPageTakes = "which takes seed, frames, tick-ms, max-fps, plants and stats";

class PageQueryRefusal : public testing::TestWithParam<BadQuery> {};

TEST_P(PageQueryRefusal, SaysWhichOptionAndWhy) {
  try {
    ParsePageQuery(GetParam().Query);
    FAIL() << GetParam().Query << " was taken";
  } catch (const TCommandLineError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PageQueryRefusal,
    testing::Values(BadQuery{"seed=abc", "seed: 'abc' is not a whole number"},
                    BadQuery{"seed=+5", "seed: ' 5' is not a whole number"},
                    BadQuery{"seed=", "seed: '' is not a whole number"}, BadQuery{"seed", "seed: needs a value"},
                    BadQuery{"seed&frames=3", "seed: needs a value"},
                    BadQuery{"tick-ms=0", "tick-ms: must be at least 1"},
                    BadQuery{"plants=1000001", "plants: must be at most 1000000"},
                    BadQuery{"blades=-1", "blades: must be at least 0"},
                    BadQuery{"max-fps=0", "max-fps: must be at least 1"},
                    BadQuery{"max-fps=-30", "max-fps: must be at least 1"},
                    BadQuery{"frames=99999999999999999999", "frames: '99999999999999999999' is too large"},
                    BadQuery{"stats=1", "stats: takes no value"}));

INSTANTIATE_TEST_SUITE_P(
    OptionsOfNoPage, PageQueryRefusal,
    testing::Values(BadQuery{"offscreen", "'offscreen' is not an option of the page, " + kPageTakes},
                    BadQuery{"screenshot=x.png", "'screenshot' is not an option of the page, " + kPageTakes},
                    BadQuery{"renderer=opengl", "'renderer' is not an option of the page, " + kPageTakes},
                    BadQuery{"--seed=1", "'--seed' is not an option of the page, " + kPageTakes}));

// A line break would leave only its last part on the page, a NUL would cut the line, bytes that
// are not UTF-8 would eat the quote after them, and a bidirectional control would turn the rest
// of the line about: each is shown as an escape, the line whole.
INSTANTIATE_TEST_SUITE_P(
    OddBytes, PageQueryRefusal,
    testing::Values(BadQuery{"seed=%0A5", R"(seed: '\n5' is not a whole number)"},
                    BadQuery{"seed=5%00junk", R"(seed: '5\0junk' is not a whole number)"},
                    BadQuery{"stats%00=1", R"('stats\0' is not an option of the page, )" + kPageTakes},
                    BadQuery{"%FF%FE=1", R"('\xFF\xFE' is not an option of the page, )" + kPageTakes},
                    BadQuery{"seed=%E2%82", R"(seed: '\xE2\x82' is not a whole number)"},
                    BadQuery{"seed=%ED%A0%80", R"(seed: '\xED\xA0\x80' is not a whole number)"},
                    BadQuery{"seed=%1B[2J%09%0D%7F", R"(seed: '\x1B[2J\t\r\x7F' is not a whole number)"},
                    BadQuery{"seed=%C2%85", R"(seed: '\u0085' is not a whole number)"},
                    BadQuery{"seed=%E2%80%AE5", R"(seed: '\u202E5' is not a whole number)"},
                    BadQuery{"seed=%E2%80%AA%E2%80%AD%E2%81%A6%E2%81%A9%E2%80%8E%E2%80%8F%D8%9C",
                             R"(seed: '\u202A\u202D\u2066\u2069\u200E\u200F\u061C' is not a whole number)"},
                    // Their neighbours are text, shown as they are.
                    BadQuery{"seed=%D8%9B%E2%80%90%E2%80%AF%E2%81%B0",
                             "seed: '\xD8\x9B\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xB0' is not a whole number"},
                    BadQuery{"seed=pr%C3%A9", "seed: 'pr\xC3\xA9' is not a whole number"}));

}  // namespace
