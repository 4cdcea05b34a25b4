#include <cerrno>  // program_invocation_short_name
#include <csignal>

#include "system/Process.h"

namespace framework::process {

namespace {

volatile std::sig_atomic_t gQuitRequestCaught = 0;

void OnQuitRequest(int) { gQuitRequestCaught = 1; }

}  // namespace

void AttachConsole() {}

bool StandardErrorGoesSomewhere() { return true; }

std::string ProgramName() { return program_invocation_short_name; }

// A signal the shell has the program ignore stays ignored. Without SA_RESTART, a request also
// ends a wait that would not end by itself, as for a reader on a pipe the program writes into.
void CatchQuitRequests() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = OnQuitRequest;
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

bool QuitRequestCaught() { return gQuitRequestCaught != 0; }

}  // namespace framework::process
