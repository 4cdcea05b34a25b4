// The program as a process of its system: its console, its name, and the system's requests that
// it end. Each system implements it in one file: ProcessLinux.cpp, ProcessWindows.cpp.
#pragma once

#include <string>

namespace framework::process {

// Before anything is printed. A Windows GUI program has no console of its own: started from
// one, it writes there, unless its output was already sent elsewhere.
void AttachConsole();

// Whether standard error reaches anyone: a Windows GUI program started from Explorer or as a
// screensaver has neither a console nor a file or pipe to write to.
bool StandardErrorGoesSomewhere();

// The program's file name, without folder or extension, as the user started it.
std::string ProgramName();

// As the run starts: from then on the system's quit requests (SIGINT and SIGTERM; Ctrl+C,
// Ctrl+Break and closing the console) are caught, so that a run ends the way a closed window
// does, its outputs and figures written. Before, a quit request ends the program at once, as it
// ends any program.
void CatchQuitRequests();
bool QuitRequestCaught();

}  // namespace framework::process
