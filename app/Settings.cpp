#include "Settings.h"

#include <algorithm>

TSettings SettingsFromStored(std::optional<std::uint32_t> Blades, std::optional<std::uint32_t> MaxFramesPerSecond) {
  TSettings settings;
  if (Blades && *Blades >= TSettings::kMinBlades && *Blades <= TSettings::kMaxBlades)
    settings.Blades = static_cast<int>(*Blades);
  const auto& limits = TSettings::kFrameRateLimits;
  if (MaxFramesPerSecond && std::find(limits.begin(), limits.end(), *MaxFramesPerSecond) != limits.end())
    settings.MaxFramesPerSecond = static_cast<int>(*MaxFramesPerSecond);
  return settings;
}

void ApplySettings(const TSettings& Settings, TCommandLine& Line) {
  if (!Line.Blades) Line.Blades = Settings.Blades;
  std::optional<int>& limit = Line.Run.Loop.MaxFramesPerSecond;
  if (!limit && Settings.MaxFramesPerSecond > 0) limit = Settings.MaxFramesPerSecond;
}
