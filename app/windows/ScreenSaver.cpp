// Sylvaro.scr: the meadow as a Windows screensaver, the same program as Sylvaro.exe started
// the way Windows starts screensavers.
#include <cstddef>

#include "CommandLine.h"
#include "ScreenSaverCommandLine.h"
#include "Startup.h"
#include "device/Application.h"
#include "system/Diagnostics.h"

namespace {

const char* const kNoSettings =
    "Sylvaro has no settings to change.\n\nEach time the screensaver starts, it lays out a new meadow.";

}  // namespace

int main(int argc, char** argv) {
  framework::TApplication application;
  TScreenSaverCommand command;
  try {
    command = ParseScreenSaverCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)});
  } catch (const TCommandLineError& error) {
    framework::Report(error.what());
    return kBadUsage;
  }
  if (command.Settings) {
    application.ShowMessage("Sylvaro", kNoSettings, command.SettingsOwner);
    return 0;
  }
  return RunMeadow(application, command.Line);
}
