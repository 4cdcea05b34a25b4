#include "Settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TStoredCase {
  const char* What;
  std::optional<std::uint32_t> Blades;
  std::optional<std::uint32_t> MaxFramesPerSecond;
  int ExpectedBlades;
  int ExpectedMaxFramesPerSecond;
};

class StoredSettings : public testing::TestWithParam<TStoredCase> {};

TEST_P(StoredSettings, TakeWhatTheSettingsOfferAndTheDefaultForAnythingElse) {
  const TStoredCase& c = GetParam();
  const TSettings settings = SettingsFromStored(c.Blades, c.MaxFramesPerSecond);
  EXPECT_EQ(settings.Blades, c.ExpectedBlades) << c.What;
  EXPECT_EQ(settings.MaxFramesPerSecond, c.ExpectedMaxFramesPerSecond) << c.What;
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSettings,
                         testing::Values(TStoredCase{"nothing stored", std::nullopt, std::nullopt, 600, 0},
                                         TStoredCase{"the least and a limit", 60, 15, 60, 15},
                                         TStoredCase{"the most and no limit", 3000, 0, 3000, 0},
                                         TStoredCase{"one plant short of the least", 59, 30, 600, 30},
                                         TStoredCase{"one past the most", 3001, 60, 600, 60},
                                         TStoredCase{"a limit not offered", 1234, 24, 1234, 0},
                                         TStoredCase{"a negative number, as a DWORD", 0xFFFFFFFF, 0xFFFFFFC4, 600, 0}));

TEST(ApplySettings, FillWhatTheCommandLineLeavesAndNothingElse) {
  TSettings settings;
  settings.Blades = 120;
  settings.MaxFramesPerSecond = 30;
  TCommandLine unsaid;
  ApplySettings(settings, unsaid);
  EXPECT_EQ(unsaid.Blades, 120);
  EXPECT_EQ(unsaid.Run.Loop.MaxFramesPerSecond, 30);

  TCommandLine said;
  said.Blades = 2;
  said.Run.Loop.MaxFramesPerSecond = 60;
  ApplySettings(settings, said);
  EXPECT_EQ(said.Blades, 2);
  EXPECT_EQ(said.Run.Loop.MaxFramesPerSecond, 60);

  TCommandLine unlimited;
  ApplySettings(TSettings{}, unlimited);
  EXPECT_FALSE(unlimited.Run.Loop.MaxFramesPerSecond);
}

}  // namespace
