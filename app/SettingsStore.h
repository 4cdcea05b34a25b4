// Where the settings are kept between runs: on Windows the user's registry key
// HKEY_CURRENT_USER\Software\Sylvaro, one REG_DWORD a setting: Blades, the number of plants, and
// MaxFramesPerSecond, 0 for no limit. Elsewhere nothing is kept, and the
// defaults stand until the command line changes them. One file per system implements it:
// SettingsStoreWindows.cpp, SettingsStoreLinux.cpp.
#pragma once

#include "Settings.h"

// The user's settings; the defaults wherever a value is missing, unreadable or out of range.
TSettings LoadSettings();

// Windows only, for the screensaver's settings dialog: keeps Settings for the runs to come;
// throws std::system_error with the system's reason where they cannot be kept.
void StoreSettings(const TSettings& Settings);
