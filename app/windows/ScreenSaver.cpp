// Sylvaro.scr: the meadow as a Windows screensaver, the same program as Sylvaro.exe started
// the way Windows starts screensavers.
#include <cstddef>

#include "CommandLine.h"
#include "EveryMonitor.h"
#include "ScreenSaverCommandLine.h"
#include "SettingsDialog.h"
#include "SettingsStore.h"
#include "Startup.h"
#include "device/Application.h"
#include "system/Diagnostics.h"

int main(int argc, char** argv) {
  framework::TApplication application;
  TScreenSaverCommand command;
  try {
    command = ParseScreenSaverCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)});
  } catch (const TCommandLineError& error) {
    framework::Report(error.what());
    return kBadUsage;
  }
  if (command.Settings) return ShowSettingsDialog(command.SettingsOwner);
  if (command.Line.Run.FullScreen) {
    if (const auto share = MonitorShare()) {
      command.Line.Run.Monitor = share->Monitor;
      command.Line.Seed = share->Seed;
    } else if (const auto status = CoverEveryMonitor()) {
      return *status;
    }
  }
  ApplySettings(LoadSettings(), command.Line);
  return RunMeadow(application, command.Line);
}
