/*
 * Covers several monitors by starting this program once for each and staying on as their
 * supervisor. All copies get the same seed and each its own monitor number. The first copy to end
 * with status 0 ends the others too. With a single monitor nothing is started, and the empty
 * result tells the caller so.
 */
#include "EveryMonitor.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ScreenSaverCommandLine.h"
#include "system/Diagnostics.h"

namespace {

// This program again, full screen with its share. Suspended until it is in the job, so that it
// cannot outlive the supervisor.
HANDLE StartCopy(HANDLE Job, const TMonitorShare& Share) {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    // A length equal to the buffer's size means the path was cut short, so the buffer doubles,
    // from 260 characters to 520 and on, until the path fits.
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return nullptr;
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  const std::string share = MonitorShareArgument(Share);
  // The quotes keep a path with spaces in one piece. The share is plain ASCII, so widening it
  // character by character is enough. CreateProcessW may write into the command line, so it needs
  // a buffer of its own.
  std::wstring commandLine = L"\"" + program + L"\" /s " + std::wstring(share.begin(), share.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                      &startup, &started))
    return nullptr;
  AssignProcessToJobObject(Job, started.hProcess);
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  // The caller owns this handle: it waits on it and must close it.
  return started.hProcess;
}

// Should the supervisor itself be ended, the copies go with it.
HANDLE JobThatEndsWithUs() {
  // Without security attributes the handle is not inherited. The copies do inherit handles, and
  // one holding the job open would keep it from closing with the supervisor.
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

}  // namespace

std::optional<int> CoverEveryMonitor() {
  const int monitors = GetSystemMetrics(SM_CMONITORS);
  if (monitors <= 1) return {};
  std::random_device entropy;
  // Each draw gives 32 bits; two of them make up the 64 of the seed.
  const std::uint64_t seed = (std::uint64_t{entropy()} << 32) | entropy();
  HANDLE job = JobThatEndsWithUs();
  // Windows lets the process it started take the keyboard; the copies are to have it instead.
  AllowSetForegroundWindow(ASFW_ANY);
  std::vector<HANDLE> copies;
  for (int monitor = 0; monitor < monitors; ++monitor) {
    if (HANDLE copy = StartCopy(job, {monitor, seed}))
      copies.push_back(copy);
    else
      framework::Report("cannot cover monitor " + std::to_string(monitor) + ": the screensaver does not start again");
  }

  // Stands when no copy could be started, or when the first wait fails.
  int status = 1;
  while (!copies.empty()) {
    const DWORD which = WaitForMultipleObjects(static_cast<DWORD>(copies.size()), copies.data(), FALSE, INFINITE);
    // WAIT_FAILED is the largest DWORD, so it ends the loop here instead of being taken for a
    // position in the list.
    if (which >= WAIT_OBJECT_0 + copies.size()) break;
    const auto ended = copies.begin() + static_cast<std::ptrdiff_t>(which - WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(*ended, &code);
    CloseHandle(*ended);
    copies.erase(ended);
    // A copy that fails just leaves the list while the others run on. If one ends with 1 and the
    // next with 0, the result is 0; if all fail, it is the code of the last.
    status = static_cast<int>(code);
    if (status == 0) break;
  }
  // Copies that ended were closed and erased above, so only handles still open are left here.
  for (HANDLE copy : copies) {
    TerminateProcess(copy, 0);
    CloseHandle(copy);
  }
  if (job) CloseHandle(job);
  return status;
}
