// Windows starts one screensaver process however many monitors there are, and expects all of
// them covered. Where there are several, the process started becomes a supervisor: it starts
// itself again once per monitor, each copy told on its command line its monitor and the seed of
// the meadow they all show, and it ends them all as soon as one ends on input.
#pragma once

#include <optional>

// With a single monitor, nothing: the caller covers it itself. With several, starts a copy for
// each and returns the status to end with: that of the first copy to end well (the others are
// ended with it), or, when every copy fails, the last one's.
std::optional<int> CoverEveryMonitor();
