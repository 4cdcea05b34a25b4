#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>  // program_invocation_short_name
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "system/Files.h"
#include "system/Process.h"

namespace framework::process {

namespace {

// The quit deadline is kept by a thread of the program's own, so that no signal from outside can
// fire it: a SIGALRM from someone else does to the program what it does to any. A quit request
// wakes the thread through a semaphore, which a signal handler may post.
volatile std::sig_atomic_t gQuitRequestCaught = 0;
std::atomic<bool> gDeadlineLifted = false;
std::atomic<unsigned> gSecondsToAnswer = 1;
sem_t gWatchdogWake;

// Work that moves takes the processor; a run waiting on a display server that stopped, or on a
// driver that hangs, takes none. A hundredth of the time is far above what an idle process
// takes, and far below what one at work gets on a loaded machine.
constexpr int kWorkingShare = 100;

void OnQuitRequest(int) {
  if (gQuitRequestCaught) return;
  gQuitRequestCaught = 1;
  sem_post(&gWatchdogWake);
}

void Say(const char* Text, std::size_t Length) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, Text, Length);
}

// The run has neither read the flag nor worked for a while: it is stuck where no flag is read.
[[noreturn]] void EndOverdue(unsigned Seconds) {
  files::RemoveTemporaryFileFromSignalHandler();
  const char* const program = program_invocation_short_name;
  Say(program, std::strlen(program));
  static constexpr char kAsked[] =
      ": asked to end, but the display server or the graphics driver has neither answered nor moved for ";
  Say(kAsked, sizeof kAsked - 1);
  std::array<char, 16> digits{};
  const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), Seconds).ptr;
  Say(digits.data(), static_cast<std::size_t>(end - digits.data()));
  static constexpr char kEnding[] = " s; ending without the outputs\n";
  Say(kEnding, sizeof kEnding - 1);
  _exit(1);
}

std::chrono::nanoseconds ProcessorTime() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// False once the deadline is lifted, before Seconds have passed.
bool WaitUnlessLifted(unsigned Seconds) {
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += Seconds;
  while (!gDeadlineLifted) {
    if (sem_clockwait(&gWatchdogWake, CLOCK_MONOTONIC, &until) != 0 && errno == ETIMEDOUT) return true;
  }
  return false;
}

// A long first frame, or a large meadow being built, is work that moves, however long it takes:
// each span of the time to answer in which the run worked earns it another.
void WatchForQuitRequest() {
  while (sem_wait(&gWatchdogWake) != 0) {
  }
  for (;;) {
    const unsigned seconds = gSecondsToAnswer;
    const auto usedBefore = ProcessorTime();
    if (!WaitUnlessLifted(seconds)) return;
    const std::chrono::nanoseconds span = std::chrono::seconds(seconds);
    if (ProcessorTime() - usedBefore < span / kWorkingShare) EndOverdue(seconds);
  }
}

// Once: a process runs one run.
void StartWatchdog() {
  static std::once_flag started;
  std::call_once(started, [] {
    sem_init(&gWatchdogWake, 0, 0);
    // The watchdog hears no signal, so the quit requests reach the thread that runs the program:
    // a request ends a wait of its there.
    sigset_t all{};
    sigset_t before{};
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread(WatchForQuitRequest).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  });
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
  StartWatchdog();
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) Handle(signal, OnQuitRequest);
  }
}

void LiftQuitDeadline() {
  gDeadlineLifted = true;
  sem_post(&gWatchdogWake);
}

bool QuitRequestCaught() { return gQuitRequestCaught != 0; }

void AllowForFrame(std::chrono::nanoseconds Took) { gSecondsToAnswer = SecondsToAnswer(Took); }

}  // namespace framework::process
