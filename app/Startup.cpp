/*
 * Takes a run from its command line to its exit status. RunMeadow sets up the application, creates
 * the form, runs it, and only then writes the outputs, which read the form through the global
 * fPrincipale. An exception from writing them is reported here and becomes kRunFailed.
 */
#include "Startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "SceneDump.h"
#include "core/Random.h"
#include "principale.h"
#include "system/Diagnostics.h"
#include "system/OutputFile.h"
#include "system/Utf8Path.h"

namespace {

// A run's outputs, once it has run its course: the picture it ended on, then the scene's state.
void WriteOutputs(const framework::TApplication& Application, const TCommandLine& Line) {
  if (!Line.ScreenshotPath.empty()) {
    if (Application.FrameCount() == 0)
      throw std::runtime_error("no frame was drawn, so there is no screenshot to write");
    const std::vector<std::uint8_t> png = Application.LastFrame().ToPng();
    framework::WriteOutputFile(framework::files::PathFromUtf8(Line.ScreenshotPath), std::as_bytes(std::span(png)));
  }
  // The seed comes from RandSeed rather than Line, which holds none when the user gave none.
  if (!Line.DumpScenePath.empty())
    WriteSceneDump(DumpScene(*fPrincipale, framework::RandSeed(), Application.FrameCount()), Line.DumpScenePath);
}

}  // namespace

int RunMeadow(framework::TApplication& Application, const TCommandLine& Line) {
  Application.Initialize(Line.Run);
  // Seed and count must be in place before FormCreate runs, as it lays out the meadow from them.
  Application.CreateForm(fPrincipale, [&Line](TfPrincipale& form) {
    form.SetSeed(Line.Seed);
    if (Line.Plants) form.SetBladeCount(*Line.Plants);
  });
  Application.Run();

  if (Application.ExitCode() == 0 && fPrincipale) {
    try {
      WriteOutputs(Application, Line);
    } catch (const std::exception& error) {
      framework::ReportFailure(error.what());
      return kRunFailed;
    }
  }
  if (!StandardOutputWritten()) return kRunFailed;
  return Application.ExitCode();
}

bool StandardOutputWritten() {
  // fflush tells only of what was still buffered; ferror also remembers an earlier write that
  // failed.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  framework::ReportFailure(std::string("cannot write standard output: ") + std::strerror(errno));
  return false;
}
