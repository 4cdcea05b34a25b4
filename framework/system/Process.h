// The program as a process of its system: its console, its name, and the system's requests that
// it end. Each system implements it in one file: ProcessLinux.cpp, ProcessWindows.cpp.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace framework::process {

// Before anything is printed. A Windows GUI program has no console of its own: started from
// one, it writes there, unless its output was already sent elsewhere.
void AttachConsole();

// Whether standard error reaches anyone: a Windows GUI program started from Explorer or as a
// screensaver has neither a console nor a file or pipe to write to.
bool StandardErrorGoesSomewhere();

// The program's file name, without folder or extension, as the user started it, in UTF-8.
std::string ProgramName();

// The arguments after the program's name, in UTF-8 whatever the system's code page: Windows
// hands a program its arguments in that code page, which cannot spell every name, so they are
// taken again from its UTF-16 command line. Count and Values are main's.
std::vector<std::string> Arguments(int Count, char** Values);

// Writes Text, UTF-8, to Stream: a Windows console is given it as UTF-16, which it shows
// whatever its code page; anything else (a file, a pipe, a Linux terminal) the bytes.
void Print(std::FILE* Stream, std::string_view Text);

// A message box captioned with the program's name, for a failure that has nowhere else to be
// said, where StandardErrorGoesSomewhere is false; returns once it is closed.
void ShowFailure(const std::string& Text);

// As the run starts: from then on the system's quit requests (SIGINT and SIGTERM; Ctrl+C,
// Ctrl+Break and closing the console) are caught, so that a run ends the way a closed window
// does, its outputs and figures written. Before, a quit request ends the program at once, as it
// ends any program.
//
// A run that does not read the flag in time (its display server stopped, or its graphics driver
// deep in a frame that does not move) is ended then, with one line and status 1, its temporary
// file removed, until LiftQuitDeadline. In time is within a second, or twice the longest frame
// the run has drawn where that is longer: a slow machine's frame is no stuck driver. Work that
// moves (a large meadow being built, a long first frame) is given that time again for as long
// as it works. No other signal fires the deadline: SIGALRM is left as it is for any program.
void CatchQuitRequests();
bool QuitRequestCaught();
void AllowForFrame(std::chrono::nanoseconds Took);

// The whole seconds a run whose longest frame took Longest has to answer a quit request.
constexpr unsigned SecondsToAnswer(std::chrono::nanoseconds Longest) {
  const auto twice = std::chrono::ceil<std::chrono::seconds>(2 * Longest).count();
  return twice > 1 ? static_cast<unsigned>(twice) : 1;
}

// Once the run has heard the request, or ended otherwise: only the outputs are left to write,
// which end by themselves.
void LiftQuitDeadline();

}  // namespace framework::process
