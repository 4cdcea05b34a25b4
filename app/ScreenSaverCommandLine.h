// What Windows asks of a screensaver, in the arguments it starts one with: /s to run full
// screen, /p HWND to draw inside the preview in its settings dialog, /c (with that dialog's
// HWND, or nothing when the file is opened from Explorer) for settings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "CommandLine.h"

// Where there are several monitors, the /s process started by Windows starts a copy of itself
// for each: what it tells a copy, on the copy's command line, after /s.
struct TMonitorShare {
  int Monitor = 0;
  std::uint64_t Seed = 0;
};

struct TScreenSaverCommand {
  // Open the settings dialog, and nothing else.
  bool Settings = false;
  // The window of Windows' screensaver settings that the dialog belongs to, when Windows named one.
  std::optional<std::uintptr_t> SettingsOwner;
  // Given to a copy started for one monitor, and only to it.
  std::optional<TMonitorShare> Share;
  // How to run the meadow otherwise.
  TCommandLine Line;
};

// The argument that hands a copy its share, as the parser reads it back.
std::string MonitorShareArgument(const TMonitorShare& Share);

// Takes the arguments after the program name. Letters in either case, after / or -, with a
// window handle in decimal either attached by a colon or as the next argument. A bad argument
// throws TCommandLineError naming it.
TScreenSaverCommand ParseScreenSaverCommandLine(std::span<const char* const> Arguments);
