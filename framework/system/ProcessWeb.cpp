#include "system/Process.h"

namespace framework::process {

// A page has no console to find and no signals to catch: the browser ends it by closing its tab,
// which ends everything at once. Standard error is the page's own line (see the page's
// printErr).
void AttachConsole() {}

bool StandardErrorGoesSomewhere() { return true; }

std::string ProgramName() { return "Sylvaro"; }

std::vector<std::string> Arguments(int Count, char** Values) { return {Values + 1, Values + Count}; }

void Print(std::FILE* Stream, std::string_view Text) { std::fwrite(Text.data(), 1, Text.size(), Stream); }

void ShowFailure(const std::string&) {}

void CatchQuitRequests() {}

bool QuitRequestCaught() { return false; }

void LiftQuitDeadline() {}

void AllowForFrame(std::chrono::nanoseconds) {}

}  // namespace framework::process
