// What a user keeps from one run to the next: how many plants, and how many frames a second at
// most. On Windows they are stored per user and chosen in the screensaver's settings dialog; on
// Linux XScreenSaver's settings pass them as options. The command line wins over them. What they
// offer and start at is the options table's: see TOption::Offered.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "CommandLine.h"

struct TSettings {
  int Plants = 0;
  // None: as many as come.
  std::optional<int> MaxFramesPerSecond;
};

// The settings of a run given no option: the options' own defaults.
TSettings DefaultSettings();

// The Windows settings' range of plants, and the limits their list of frame rates offers after
// "no limit", from the options table.
struct TOfferedSettings {
  int LeastPlants = 0;
  int MostPlants = 0;
  int PlantsStep = 0;
  std::span<const std::uint64_t> FrameRateLimits;
};
TOfferedSettings OfferedSettings();

// How a store of numbers, the Windows registry, writes "no frame-rate limit", as it always has.
constexpr std::uint32_t kStoredNoLimit = 0;

// Settings from stored numbers: each one that is missing or is not one the settings offer gives
// way to the default, so that no stored value can stop a run.
TSettings SettingsFromStored(std::optional<std::uint32_t> Plants, std::optional<std::uint32_t> MaxFramesPerSecond);

// The frame-rate limit as a store of numbers keeps it.
std::uint32_t StoredMaxFramesPerSecond(const TSettings& Settings);

// What Line leaves unsaid, Settings say.
void ApplySettings(const TSettings& Settings, TCommandLine& Line);
