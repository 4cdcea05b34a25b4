// The program's options. With none it is the desktop program; the options exist so that people
// and tests can reproduce a frame, take pictures without a display, and measure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "core/RunOptions.h"

// One minute, the period of the whole motion: a longer step shows nothing a shorter one cannot.
constexpr int kMaxTickMs = 60'000;

// A million cards take some 1.4 GB and minutes a frame on a software rasteriser.
constexpr int kMaxBlades = 1'000'000;

struct TCommandLine {
  framework::TRunOptions Run;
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

// Takes the arguments after the program name. Output paths are checked for being writable, so
// that a run never ends with its work thrown away.
TCommandLine ParseCommandLine(std::span<const char* const> Arguments);

extern const char* const kUsage;
extern const char* const kVersion;
