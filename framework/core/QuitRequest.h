// Whether the user has asked the program to end (a signal, the console closing), for long work
// on the main thread to ask as it goes, so that the request ends it within moments rather than
// once the work is done. Only the device layer hears such requests, so it says how to ask.
#pragma once

#include <functional>

namespace framework {

// Probe may be slow: QuitRequested asks it at most once every few milliseconds. Null: no one asks.
void SetQuitProbe(std::function<bool()> Probe);

// False while no probe is set. Cheap enough to call for every item of a long loop.
bool QuitRequested();

}  // namespace framework
