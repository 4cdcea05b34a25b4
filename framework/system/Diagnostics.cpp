/*
 * Writes prefixed lines to standard error, with a message box as the fallback for failures.
 */
#include "system/Diagnostics.h"

#include <cstdio>
#include <string>

#include "system/Process.h"

namespace framework {

void Report(std::string_view Message) {
  // Built on the first report, then reused.
  static const std::string program = process::ProgramName();
  process::Print(stderr, program + ": " + std::string(Message) + "\n");
}

void ReportFailure(std::string_view Message) {
  Report(Message);
  if (!process::StandardErrorGoesSomewhere()) process::ShowFailure(std::string(Message));
}

}  // namespace framework
