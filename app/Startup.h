// What the program's entries share once they know what to run: Sylvaro, the desktop program,
// and on Windows Sylvaro.scr, the screensaver.
#pragma once

#include "CommandLine.h"
#include "device/Application.h"

constexpr int kBadUsage = 2;
constexpr int kRunFailed = 1;

// Runs the meadow as Line asks, its outputs written at the end; returns the exit status.
// Application is made first thing in main, so that it finds the console before anything is said.
int RunMeadow(framework::TApplication& Application, const TCommandLine& Line);

// Output lost on its way (a full disk, a device that fails) is a failure like any other.
bool StandardOutputWritten();
