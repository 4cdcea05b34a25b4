// Sylvaro.scr: the meadow as a Windows screensaver, the same program as Sylvaro.exe started
// the way Windows starts screensavers.
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ScreenSaverCommandLine.h"
#include "Startup.h"
#include "device/Application.h"
#include "system/Diagnostics.h"
#include "system/Process.h"

namespace {

const char* const kNoSettings =
    "Sylvaro has no settings to change.\n\nEach time the screensaver starts, it lays out a new meadow.";

}  // namespace

int main(int argc, char** argv) {
  framework::TApplication application;
  TScreenSaverCommand command;
  try {
    const std::vector<std::string> words = framework::process::Arguments(argc, argv);
    std::vector<const char*> arguments;
    for (const std::string& word : words) arguments.push_back(word.c_str());
    command = ParseScreenSaverCommandLine(arguments);
  } catch (const TCommandLineError& error) {
    framework::ReportFailure(error.what());
    return kBadUsage;
  }
  if (command.Settings) {
    application.ShowMessage("Sylvaro", kNoSettings, command.SettingsOwner);
    return 0;
  }
  return RunMeadow(application, command.Line);
}
