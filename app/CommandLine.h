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

// One minute, the period of the whole motion: a longer step shows nothing a shorter one cannot.
constexpr int kMaxTickMs = 60'000;

// A million cards take some 1.4 GB and minutes a frame on a software rasteriser.
constexpr int kMaxBlades = 1'000'000;

// Beyond a thousand frames a second no display shows more, and a frame takes longer than that.
constexpr int kMaxFramesPerSecond = 1'000;

// Everything a run is asked for, resolved: where it draws, how its clock and loop go, the meadow
// it lays out, and what it writes at the end.
struct TCommandLine {
  framework::TRunOptions Run;
  // Lay the meadow out from this seed rather than the clock.
  std::optional<std::uint64_t> Seed;
  std::optional<int> Blades;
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
