/*
 * Checks how a user's settings pass between their stored numbers, TSettings and a parsed command
 * line. SettingsFromStored puts the default in place of a number that is missing or not offered,
 * and StoredMaxFramesPerSecond turns a frame limit back into the number to store. ApplySettings
 * then fills only what the command line left unset. Expected numbers such as 600 plants are
 * written out here, so a change to the defaults or the offered range must be made here too.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One pair of stored numbers and the settings they should become. An empty optional means nothing
// stored on the way in, and no limit in the expected result.
struct TStoredCase {
  const char* What;
  std::optional<std::uint32_t> Plants;
  std::optional<std::uint32_t> MaxFramesPerSecond;
  int ExpectedPlants;
  std::optional<int> ExpectedMaxFramesPerSecond;
};

class StoredSettings : public testing::TestWithParam<TStoredCase> {};

// The two values are judged apart: 59 plants with a limit of 30 gives the default 600 but keeps
// the 30.
TEST_P(StoredSettings, TakeWhatTheSettingsOfferAndTheDefaultForAnythingElse) {
  const TStoredCase& c = GetParam();
  const TSettings settings = SettingsFromStored(c.Plants, c.MaxFramesPerSecond);
  EXPECT_EQ(settings.Plants, c.ExpectedPlants) << c.What;
  EXPECT_EQ(settings.MaxFramesPerSecond, c.ExpectedMaxFramesPerSecond) << c.What;
}

// What every version has written: a number of plants, and a limit with 0 for none.
INSTANTIATE_TEST_SUITE_P(Values, StoredSettings,
                         testing::Values(TStoredCase{"nothing stored", std::nullopt, std::nullopt, 600, std::nullopt},
                                         TStoredCase{"the defaults, as stored", 600, 0, 600, std::nullopt},
                                         TStoredCase{"the least and a limit", 60, 15, 60, 15},
                                         TStoredCase{"the most and no limit", 3000, 0, 3000, std::nullopt},
                                         TStoredCase{"one plant short of the least", 59, 30, 600, 30},
                                         TStoredCase{"one past the most", 3001, 60, 600, 60},
                                         TStoredCase{"a limit not offered", 1234, 24, 1234, std::nullopt},
                                         TStoredCase{"a negative number, as a DWORD", 0xFFFFFFFF, 0xFFFFFFC4, 600,
                                                     std::nullopt}));

// Whatever the settings can hold is stored as a number that reads back as the same setting.
TEST(StoredSettings, ReadBackAsTheyWereKept) {
  // No limit is put in by hand, so that it makes the round trip along with the offered limits.
  std::vector<std::optional<int>> limits{std::nullopt};
  for (const std::uint64_t limit : OfferedSettings().FrameRateLimits) limits.emplace_back(static_cast<int>(limit));
  for (const std::optional<int>& limit : limits) {
    const TSettings kept{.Plants = 120, .MaxFramesPerSecond = limit};
    const TSettings read = SettingsFromStored(120, StoredMaxFramesPerSecond(kept));
    EXPECT_EQ(read.MaxFramesPerSecond, limit) << limit.value_or(0);
  }
  EXPECT_EQ(StoredMaxFramesPerSecond(TSettings{}), kStoredNoLimit);
}

// The Windows dialog shows its range and list from these: the defaults must be among them.
TEST(OfferedSettings, HoldTheDefaults) {
  const TOfferedSettings offered = OfferedSettings();
  const TSettings defaults = DefaultSettings();
  EXPECT_LE(offered.LeastPlants, defaults.Plants);
  EXPECT_GE(offered.MostPlants, defaults.Plants);
  // Steps count from the least, not from zero: with a least of 60, the default 600 lies 540 above
  // it, and the step must divide that.
  EXPECT_EQ((defaults.Plants - offered.LeastPlants) % offered.PlantsStep, 0) << "the default is off the slider's steps";
  EXPECT_FALSE(defaults.MaxFramesPerSecond) << "the list offers no limit first";
}

TEST(ApplySettings, FillWhatTheCommandLineLeavesAndNothingElse) {
  const TSettings settings{.Plants = 120, .MaxFramesPerSecond = 30};
  TCommandLine unsaid;
  ApplySettings(settings, unsaid);
  EXPECT_EQ(unsaid.Plants, 120);
  EXPECT_EQ(unsaid.Run.Loop.MaxFramesPerSecond, 30);

  // Numbers already set on the command line win over the kept ones.
  TCommandLine said;
  said.Plants = 2;
  said.Run.Loop.MaxFramesPerSecond = 60;
  ApplySettings(settings, said);
  EXPECT_EQ(said.Plants, 2);
  EXPECT_EQ(said.Run.Loop.MaxFramesPerSecond, 60);

  // No limit in the settings must leave the field empty, not arrive as 0.
  TCommandLine unlimited;
  ApplySettings(DefaultSettings(), unlimited);
  EXPECT_EQ(unlimited.Plants, 600);
  EXPECT_FALSE(unlimited.Run.Loop.MaxFramesPerSecond);
}

}  // namespace
