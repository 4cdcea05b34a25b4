// Windows starts one screensaver process however many monitors there are, and expects all of
// them covered. Where there are several, the process started becomes a supervisor: it starts
// itself again once per monitor, with the same arguments, each copy told its monitor and the
// seed of the meadow they all show, and it ends them all as soon as one ends on input.
#pragma once

#include <cstdint>
#include <optional>

// What a copy started for one monitor was told.
struct TMonitorShare {
  int Monitor = 0;
  std::uint64_t Seed = 0;
};

// Where this process is such a copy: its share.
std::optional<TMonitorShare> MonitorShare();

// With a single monitor, nothing: the caller covers it itself. With several, starts a copy for
// each and returns the status to end with: that of the first copy to end well (the others are
// ended with it), or, when every copy fails, the last one's.
std::optional<int> CoverEveryMonitor();
