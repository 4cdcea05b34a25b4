#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "system/Process.h"

namespace framework::process {

namespace {

// Keeps a standard stream the parent already sent somewhere (a file, a pipe); only a stream
// with nowhere to go is pointed at the console.
void UseConsoleFor(DWORD handle, FILE* stream, const char* mode) {
  const HANDLE current = GetStdHandle(handle);
  if (current != nullptr && current != INVALID_HANDLE_VALUE && GetFileType(current) != FILE_TYPE_UNKNOWN) return;
  if (std::freopen("CONOUT$", mode, stream)) std::setvbuf(stream, nullptr, _IONBF, 0);
}

std::atomic<bool> gQuitRequestCaught = false;
std::atomic<bool> gDeadlineLifted = false;
std::atomic<unsigned> gSecondsToAnswer = 1;

// Started from Explorer, or as a screensaver, standard error goes nowhere.
bool gStandardErrorReached = true;

// Windows runs this on a thread of its own, which can wait for the run to answer.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  gQuitRequestCaught = true;
  const unsigned seconds = gSecondsToAnswer;
  for (unsigned waited = 0; !gDeadlineLifted && waited < seconds * 1000; waited += 10) Sleep(10);
  if (!gDeadlineLifted) {
    const std::string line = ProgramName() +
                             ": asked to end, but the display or the graphics driver did not answer within " +
                             std::to_string(seconds) + " s; ending without the outputs\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), 1);
  }
  // After a handler returns from these, Windows ends the process at once; waiting here lets
  // the frame loop finish the run (its outputs, its figures) until the system's timeout.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void AttachConsole() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  const bool sent = error != nullptr && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN;
  const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS);
  gStandardErrorReached = sent || attached;
  if (!attached) return;
  UseConsoleFor(STD_OUTPUT_HANDLE, stdout, "w");
  UseConsoleFor(STD_ERROR_HANDLE, stderr, "w");
}

bool StandardErrorGoesSomewhere() { return gStandardErrorReached; }

std::string ProgramName() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return "Sylvaro";
  return std::filesystem::path(path).stem().string();
}

// Until a handler is set, Windows ends the program at once on a quit request.
void CatchQuitRequests() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool QuitRequestCaught() { return gQuitRequestCaught; }

void LiftQuitDeadline() { gDeadlineLifted = true; }

void AllowForFrame(std::chrono::nanoseconds Took) { gSecondsToAnswer = SecondsToAnswer(Took); }

}  // namespace framework::process
