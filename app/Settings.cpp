/*
 * Ties the stored settings to the options table, from which the defaults, the range of plants and
 * the frame-rate limits are all read. SettingsFromStored starts from the defaults and replaces
 * only what the offer allows; ApplySettings then fills the gaps the command line left.
 */
#include "Settings.h"

#include <algorithm>

#include "Options.h"

namespace {

// The pointer is followed untested, so the table must keep an entry of this name for the
// screensaver's settings.
const TOption& Plants() { return *FindOption("plants", kInScreenSaverSettings); }
const TOption& MaxFramesPerSecond() { return *FindOption("max-fps", kInScreenSaverSettings); }

std::optional<int> AsInt(std::optional<std::uint64_t> value) {
  if (!value) return {};
  return static_cast<int>(*value);
}

}  // namespace

TSettings DefaultSettings() {
  return {.Plants = AsInt(Plants().Default).value_or(0), .MaxFramesPerSecond = AsInt(MaxFramesPerSecond().Default)};
}

TOfferedSettings OfferedSettings() {
  const TOffered& plants = Plants().Offered;
  return {.LeastPlants = static_cast<int>(plants.Least),
          .MostPlants = static_cast<int>(plants.Most),
          .PlantsStep = static_cast<int>(plants.Step),
          .FrameRateLimits = MaxFramesPerSecond().Offered.Marks};
}

TSettings SettingsFromStored(std::optional<std::uint32_t> Plants, std::optional<std::uint32_t> MaxFramesPerSecond) {
  TSettings settings = DefaultSettings();
  const TOfferedSettings offered = OfferedSettings();
  // Compared as unsigned before the cast to int, so a huge stored number fails the upper bound
  // instead of turning negative. The step is not checked: a count between two steps is kept.
  if (Plants && *Plants >= static_cast<std::uint32_t>(offered.LeastPlants) &&
      *Plants <= static_cast<std::uint32_t>(offered.MostPlants))
    settings.Plants = static_cast<int>(*Plants);
  const auto& limits = offered.FrameRateLimits;
  // A missing value is not equal to 0, so it leaves the default in place, while a stored 0 clears
  // the limit.
  if (MaxFramesPerSecond == kStoredNoLimit)
    settings.MaxFramesPerSecond.reset();
  else if (MaxFramesPerSecond && std::find(limits.begin(), limits.end(), *MaxFramesPerSecond) != limits.end())
    settings.MaxFramesPerSecond = static_cast<int>(*MaxFramesPerSecond);
  return settings;
}

std::uint32_t StoredMaxFramesPerSecond(const TSettings& Settings) {
  return Settings.MaxFramesPerSecond ? static_cast<std::uint32_t>(*Settings.MaxFramesPerSecond) : kStoredNoLimit;
}

void ApplySettings(const TSettings& Settings, TCommandLine& Line) {
  if (!Line.Plants) Line.Plants = Settings.Plants;
  std::optional<int>& limit = Line.Run.Loop.MaxFramesPerSecond;
  if (!limit) limit = Settings.MaxFramesPerSecond;
}
