// The program's options. With none it is the desktop program; the options exist so that people
// and tests can reproduce a frame, take pictures without a display, and measure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/RunOptions.h"

// One minute, the period of the whole motion: a longer step shows nothing a shorter one cannot.
constexpr int kMaxTickMs = 60'000;

// A million cards take some 1.4 GB and minutes a frame on a software rasteriser.
constexpr int kMaxBlades = 1'000'000;

struct TCommandLine {
  framework::TRunOptions Run;
  // Draw on the root window, which is found once the display is open. A window the screensaver
  // daemon names wins, as it does over every module's root window.
  bool Root = false;
  std::optional<std::uint64_t> Seed;
  std::optional<int> Blades;
  std::string DumpScenePath;
  bool Help = false;
  bool Version = false;
};

// A bad option or value; the message names the option.
struct TCommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes the arguments after the program name, and what XSCREENSAVER_WINDOW says, where the
// screensaver daemon set it: the window it lends its module, as --window-id names one. Output
// paths are checked for being writable, so that a run never ends with its work thrown away.
TCommandLine ParseCommandLine(std::span<const char* const> Arguments, const char* ScreensaverWindow = nullptr);

// The help, naming the program as it was started.
std::string Usage(std::string_view ProgramName);
extern const char* const kVersion;
