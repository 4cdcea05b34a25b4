// Sylvaro.scr: the meadow as a Windows screensaver, the same program as Sylvaro.exe started
// the way Windows starts screensavers.
#include <string>
#include <vector>

#include "CommandLine.h"
#include "EveryMonitor.h"
#include "ScreenSaverCommandLine.h"
#include "SettingsDialog.h"
#include "SettingsStore.h"
#include "Startup.h"
#include "device/Application.h"
#include "system/Diagnostics.h"
#include "system/Process.h"

int main(int argc, char** argv) {
  framework::TApplication application;
  TScreenSaverCommand command;
  try {
    const std::vector<std::string> words = framework::process::Arguments(argc, argv);
    std::vector<const char*> arguments;
    arguments.reserve(words.size());
    for (const std::string& word : words) arguments.push_back(word.c_str());
    command = ParseScreenSaverCommandLine(arguments);
  } catch (const TCommandLineError& error) {
    framework::ReportFailure(error.what());
    return kBadUsage;
  }
  if (command.Settings) return ShowSettingsDialog(command.SettingsOwner);
  if (command.Line.Run.FullScreen) {
    if (command.Share) {
      command.Line.Run.Monitor = command.Share->Monitor;
      command.Line.Seed = command.Share->Seed;
    } else if (const auto status = CoverEveryMonitor()) {
      return *status;
    }
  }
  ApplySettings(LoadSettings(), command.Line);
  return RunMeadow(application, command.Line);
}
