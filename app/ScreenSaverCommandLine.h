// What Windows asks of a screensaver, in the arguments it starts one with: /s to run full
// screen, /p HWND to draw inside the preview in its settings dialog, /c (with that dialog's
// HWND, or nothing when the file is opened from Explorer) for settings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "CommandLine.h"

struct TScreenSaverCommand {
  // Open the settings dialog, and nothing else.
  bool Settings = false;
  // The window of Windows' screensaver settings that the dialog belongs to, when Windows named one.
  std::optional<std::uintptr_t> SettingsOwner;
  // How to run the meadow otherwise.
  TCommandLine Line;
};

// Takes the arguments after the program name. Letters in either case, after / or -, with a
// window handle in decimal either attached by a colon or as the next argument. A bad argument
// throws TCommandLineError naming it.
TScreenSaverCommand ParseScreenSaverCommandLine(std::span<const char* const> Arguments);
