// One-line reports on standard error, prefixed with the program's name.
#pragma once

#include <string_view>

namespace framework {

// What ends the run or keeps it from doing what was asked.
void Report(std::string_view Message);

// A failure that ends the run: the same line, and where standard error reaches no one (a Windows
// program started from Explorer, from a shortcut, or as a screensaver), the same words in a
// message box captioned with the program's name, which the run waits to see closed.
void ReportFailure(std::string_view Message);

// A report that holds no longer (a WebGL context given back after the page said it would not be):
// a web page's line, which stays in view, goes; a line written on standard error stays written.
void Withdraw(std::string_view Message);

// A remark on a run that goes on as asked, only a little otherwise (a frame drawn smaller than
// asked and scaled up): on standard error where the user reads it beside the run's figures; on a
// web page in the browser's console, since the page's own line says that nothing is drawn. Each
// side in one file: DiagnosticsDesktop.cpp, DiagnosticsWeb.cpp.
void Note(std::string_view Message);

}  // namespace framework
