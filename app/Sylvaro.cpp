// Sylvaro: a meadow of grass and flowering plants swaying in the wind.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SettingsStore.h"
#include "Startup.h"
#include "device/Application.h"
#include "device/Device.h"
#include "system/Diagnostics.h"
#include "system/Process.h"

// Runs the desktop program: parses the arguments, answers a request for help or version, or else
// runs the meadow. Stored settings are applied after parsing, so that they fill only what the
// options left open. A bad command line returns kBadUsage before any settings are loaded.
int main(int argc, char** argv) {
  framework::TApplication application;
  TCommandLine line;
  try {
    const std::vector<std::string> words = framework::process::Arguments(argc, argv);
    std::vector<const char*> arguments;
    arguments.reserve(words.size());
    // These pointers lead into words, which must stay alive and unchanged until parsing is done.
    for (const std::string& word : words) arguments.push_back(word.c_str());
    line = ParseCommandLine(arguments, framework::SystemRenderers(), std::getenv("XSCREENSAVER_WINDOW"));
  } catch (const TCommandLineError& error) {
    framework::ReportFailure(error.what());
    return kBadUsage;
  }
  if (line.Help || line.Version) {
    framework::process::Print(stdout,
                              line.Help ? Usage(framework::process::ProgramName()) : std::string(kVersion) + "\n");
    return StandardOutputWritten() ? 0 : kRunFailed;
  }
  ApplySettings(LoadSettings(), line);
  return RunMeadow(application, line);
}
