// The screensaver's settings, as Windows' screensaver settings open them ("Settings..."): the
// number of plants and a frame-rate limit, OK to keep them for the runs to come, Cancel to leave
// them as they were, and Defaults to show the defaults again.
#pragma once

#include <cstdint>
#include <optional>

// Shows the dialog on the monitor of Owner, a window of this or another program that it stays
// above and keeps disabled meanwhile, or without one on the monitor under the pointer. Returns
// once it is closed: 0, or 1 when it could not be shown.
int ShowSettingsDialog(std::optional<std::uintptr_t> Owner);
