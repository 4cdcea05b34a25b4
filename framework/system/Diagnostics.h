// One-line reports on standard error, prefixed with the program's name.
#pragma once

#include <string_view>

namespace framework {

void Report(std::string_view Message);

// A failure that ends the run: the same line, and where standard error reaches no one (a Windows
// program started from Explorer, from a shortcut, or as a screensaver), the same words in a
// message box captioned with the program's name, which the run waits to see closed.
void ReportFailure(std::string_view Message);

}  // namespace framework
