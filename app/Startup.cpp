#include "Startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "SceneDump.h"
#include "core/Random.h"
#include "device/Diagnostics.h"
#include "principale.h"

int RunMeadow(framework::TApplication& Application, const TCommandLine& Line) {
  if (Line.Seed) framework::PinRandomSeed(*Line.Seed);
  if (Line.Blades) TfPrincipale::SetBladeCount(*Line.Blades);

  Application.SetRunOptions(Line.Run);
  Application.Initialize();
  Application.CreateForm(fPrincipale);
  Application.Run();

  if (Application.ExitCode() == 0 && fPrincipale && !Line.DumpScenePath.empty()) {
    try {
      WriteSceneDump(DumpScene(*fPrincipale, framework::RandomSeed(), Application.FrameCount()), Line.DumpScenePath);
    } catch (const std::exception& error) {
      framework::Report(error.what());
      return kRunFailed;
    }
  }
  if (!StandardOutputWritten()) return kRunFailed;
  return Application.ExitCode();
}

bool StandardOutputWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  framework::Report(std::string("cannot write standard output: ") + std::strerror(errno));
  return false;
}
