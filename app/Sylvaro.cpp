// Sylvaro: a meadow of grass and flowering plants swaying in the wind.
#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "SettingsStore.h"
#include "Startup.h"
#include "device/Application.h"
#include "system/Diagnostics.h"
#include "system/Process.h"

int main(int argc, char** argv) {
  framework::TApplication application;
  TCommandLine line;
  try {
    line = ParseCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)}, std::getenv("XSCREENSAVER_WINDOW"));
  } catch (const TCommandLineError& error) {
    framework::Report(error.what());
    return kBadUsage;
  }
  if (line.Help || line.Version) {
    std::fputs(line.Help ? Usage(framework::process::ProgramName()).c_str() : kVersion, stdout);
    if (!line.Help) std::fputc('\n', stdout);
    return StandardOutputWritten() ? 0 : kRunFailed;
  }
  ApplySettings(LoadSettings(), line);
  return RunMeadow(application, line);
}
