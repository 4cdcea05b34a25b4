#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>  // program_invocation_short_name
#include <charconv>
#include <csignal>
#include <cstring>

#include "system/Files.h"
#include "system/Process.h"

namespace framework::process {

namespace {

volatile std::sig_atomic_t gQuitRequestCaught = 0;
volatile std::sig_atomic_t gDeadlineLifted = 0;
// Lock-free, so a signal handler may read it.
std::atomic<unsigned> gSecondsToAnswer = 1;
static_assert(std::atomic<unsigned>::is_always_lock_free);

void OnQuitRequest(int) {
  if (!gQuitRequestCaught && !gDeadlineLifted) alarm(gSecondsToAnswer);
  gQuitRequestCaught = 1;
}

void Say(const char* Text, std::size_t Length) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, Text, Length);
}

// Only what a signal handler may call: the run is stuck where no flag is read.
void OnQuitOverdue(int) {
  files::RemoveTemporaryFileFromSignalHandler();
  const char* const program = program_invocation_short_name;
  Say(program, std::strlen(program));
  static constexpr char kAsked[] =
      ": asked to end, but the display server or the graphics driver did not answer within ";
  Say(kAsked, sizeof kAsked - 1);
  std::array<char, 16> digits{};
  const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), gSecondsToAnswer.load()).ptr;
  Say(digits.data(), static_cast<std::size_t>(end - digits.data()));
  static constexpr char kEnding[] = " s; ending without the outputs\n";
  Say(kEnding, sizeof kEnding - 1);
  _exit(1);
}

void Handle(int Signal, void (*Handler)(int)) {
  struct sigaction action {};
  action.sa_handler = Handler;
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  sigaction(Signal, &action, nullptr);
}

}  // namespace

void AttachConsole() {}

bool StandardErrorGoesSomewhere() { return true; }

std::string ProgramName() { return program_invocation_short_name; }

std::vector<std::string> Arguments(int Count, char** Values) { return {Values + 1, Values + Count}; }

void Print(std::FILE* Stream, std::string_view Text) { std::fwrite(Text.data(), 1, Text.size(), Stream); }

// Standard error always goes somewhere.
void ShowFailure(const std::string&) {}

// A signal the shell has the program ignore stays ignored. Without SA_RESTART, a request also
// ends a wait that would not end by itself, as for a reader on a pipe the program writes into.
void CatchQuitRequests() {
  Handle(SIGALRM, OnQuitOverdue);
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) Handle(signal, OnQuitRequest);
  }
}

void LiftQuitDeadline() {
  gDeadlineLifted = 1;
  alarm(0);
}

bool QuitRequestCaught() { return gQuitRequestCaught != 0; }

void AllowForFrame(std::chrono::nanoseconds Took) { gSecondsToAnswer = SecondsToAnswer(Took); }

}  // namespace framework::process
