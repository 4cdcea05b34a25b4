// The program's options. With none it is the desktop program; the options exist so that people
// and tests can reproduce a frame, take pictures without a display, and measure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "OptionValue.h"
#include "core/RunOptions.h"

// Everything a run is asked for, resolved: where it draws, how its clock and loop go, the meadow
// it lays out, and what it writes at the end.
struct TCommandLine {
  framework::TRunOptions Run;
  // Lay the meadow out from this seed rather than the clock.
  std::optional<std::uint64_t> Seed;
  // How many plants the meadow has; none: the scene's own number.
  std::optional<int> Plants;
  std::string ScreenshotPath;
  std::string DumpScenePath;
  bool Help = false;
  bool Version = false;
};

struct TAskedOptions;

// Takes the arguments after the program name, and what XSCREENSAVER_WINDOW says, where the
// screensaver daemon set it: the window it lends its module, as --window-id names one. Output
// paths are checked for being writable, so that a run never ends with its work thrown away.
// With --help or --version nothing else is looked at. Renderers are the APIs this system draws
// with; --renderer names no other.
TCommandLine ParseCommandLine(std::span<const char* const> Arguments,
                              std::span<const framework::TRendererKind> Renderers,
                              const char* ScreensaverWindow = nullptr);

// The options, each read on its own, weighed against each other and against the window the
// screensaver daemon lends (ScreensaverWindow, or nullptr): what the command line and the web
// page's query both end with.
TCommandLine ResolveOptions(TAskedOptions Asked, const char* ScreensaverWindow);

// The help, naming the program as it was started.
std::string Usage(std::string_view ProgramName);
extern const char* const kVersion;
