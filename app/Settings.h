// What a user keeps from one run to the next: how many plants, and how many frames a second at
// most. On Windows they are stored per user and chosen in the screensaver's settings dialog; on
// Linux XScreenSaver's settings pass them as options. The command line wins over them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "CommandLine.h"

struct TSettings {
  static constexpr int kMinBlades = 60;
  static constexpr int kMaxBlades = 3000;
  // The limits offered, as frames a second; 0 is none, the default, which draws as the display
  // allows.
  static constexpr std::array<int, 4> kFrameRateLimits{0, 60, 30, 15};

  int Blades = 600;
  int MaxFramesPerSecond = 0;
};

// Settings from stored numbers: each one that is missing or is not one the settings offer gives
// way to the default, so that no stored value can stop a run.
TSettings SettingsFromStored(std::optional<std::uint32_t> Blades, std::optional<std::uint32_t> MaxFramesPerSecond);

// What Line leaves unsaid, Settings say.
void ApplySettings(const TSettings& Settings, TCommandLine& Line);
