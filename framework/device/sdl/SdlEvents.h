// What SDL heard, as a surface reports it to the frame loop.
#pragma once

#include <chrono>

#include "core/Surface.h"

namespace framework {

// Waits at most Timeout for the first event, then takes every event waiting. Window events
// count for the window WindowId alone (0: a surface with no window); keys and the pointer only
// where TakesInput, since a window another program lends has its keys go to that program. The
// system's quit requests are reported too, which arrive as a flag rather than an event.
TSurfaceEvents PumpSdlEvents(std::chrono::milliseconds Timeout, unsigned WindowId, bool TakesInput);

}  // namespace framework
