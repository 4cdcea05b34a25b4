// Sylvaro: a meadow of grass and flowering plants swaying in the wind.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "CommandLine.h"
#include "SceneDump.h"
#include "core/Random.h"
#include "device/Application.h"
#include "device/Diagnostics.h"
#include "device/Platform.h"
#include "principale.h"

namespace {

constexpr int kBadUsage = 2;
constexpr int kRunFailed = 1;

// Output lost on its way (a full disk, a device that fails) is a failure like any other.
bool StandardOutputWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  framework::Report(std::string("cannot write standard output: ") + std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  framework::TApplication Application;
  TCommandLine line;
  try {
    line = ParseCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)}, std::getenv("XSCREENSAVER_WINDOW"));
  } catch (const TCommandLineError& error) {
    framework::Report(error.what());
    return kBadUsage;
  }
  if (line.Help || line.Version) {
    std::fputs(line.Help ? Usage(framework::platform::ProgramName()).c_str() : kVersion, stdout);
    if (!line.Help) std::fputc('\n', stdout);
    return StandardOutputWritten() ? 0 : kRunFailed;
  }
  if (line.Root) {
    try {
      line.Run.HostWindow = framework::platform::RootWindowId();
    } catch (const std::exception& error) {
      framework::Report(std::string("--root: ") + error.what());
      return kRunFailed;
    }
  }
  if (line.Seed) framework::PinRandomSeed(*line.Seed);
  if (line.Blades) TfPrincipale::SetBladeCount(*line.Blades);

  Application.SetRunOptions(line.Run);
  Application.Initialize();
  Application.CreateForm(fPrincipale);
  Application.Run();

  if (Application.ExitCode() == 0 && fPrincipale && !line.DumpScenePath.empty()) {
    try {
      WriteSceneDump(DumpScene(*fPrincipale, framework::RandomSeed(), Application.FrameCount()), line.DumpScenePath);
    } catch (const std::exception& error) {
      framework::Report(error.what());
      return kRunFailed;
    }
  }
  if (!StandardOutputWritten()) return kRunFailed;
  return Application.ExitCode();
}
