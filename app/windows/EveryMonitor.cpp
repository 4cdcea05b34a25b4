#include "EveryMonitor.h"

#include <windows.h>

#include <charconv>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "system/Diagnostics.h"

namespace {

// "MONITOR SEED", in decimal: how the supervisor tells a copy its share.
const char* const kShareVariable = "SYLVARO_MONITOR";

// This program again, with the same command line and the environment as it is now. Suspended
// until it is in the job, so that it cannot outlive the supervisor.
HANDLE StartCopy(HANDLE Job) {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return nullptr;
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  std::wstring commandLine = GetCommandLineW();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                      &startup, &started))
    return nullptr;
  AssignProcessToJobObject(Job, started.hProcess);
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  return started.hProcess;
}

// Should the supervisor itself be ended, the copies go with it.
HANDLE JobThatEndsWithUs() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

}  // namespace

std::optional<TMonitorShare> MonitorShare() {
  char text[64];
  const DWORD length = GetEnvironmentVariableA(kShareVariable, text, sizeof text);
  if (length == 0 || length >= sizeof text) return {};
  const std::string_view share(text, length);
  TMonitorShare result;
  const char* const end = share.data() + share.size();
  const auto monitor = std::from_chars(share.data(), end, result.Monitor);
  if (monitor.ec != std::errc{} || monitor.ptr == end || *monitor.ptr != ' ') return {};
  const auto seed = std::from_chars(monitor.ptr + 1, end, result.Seed);
  if (seed.ec != std::errc{} || seed.ptr != end) return {};
  return result;
}

std::optional<int> CoverEveryMonitor() {
  const int monitors = GetSystemMetrics(SM_CMONITORS);
  if (monitors <= 1) return {};
  std::random_device entropy;
  const std::uint64_t seed = (std::uint64_t{entropy()} << 32) | entropy();
  HANDLE job = JobThatEndsWithUs();
  // Windows lets the process it started take the keyboard; the copies are to have it instead.
  AllowSetForegroundWindow(ASFW_ANY);
  std::vector<HANDLE> copies;
  for (int monitor = 0; monitor < monitors; ++monitor) {
    const std::string share = std::to_string(monitor) + " " + std::to_string(seed);
    SetEnvironmentVariableA(kShareVariable, share.c_str());
    if (HANDLE copy = StartCopy(job))
      copies.push_back(copy);
    else
      framework::Report("cannot cover monitor " + std::to_string(monitor) + ": the screensaver does not start again");
  }
  SetEnvironmentVariableA(kShareVariable, nullptr);

  int status = 1;
  while (!copies.empty()) {
    const DWORD which = WaitForMultipleObjects(static_cast<DWORD>(copies.size()), copies.data(), FALSE, INFINITE);
    if (which >= WAIT_OBJECT_0 + copies.size()) break;
    const auto ended = copies.begin() + static_cast<std::ptrdiff_t>(which - WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(*ended, &code);
    CloseHandle(*ended);
    copies.erase(ended);
    status = static_cast<int>(code);
    if (status == 0) break;
  }
  for (HANDLE copy : copies) {
    TerminateProcess(copy, 0);
    CloseHandle(copy);
  }
  if (job) CloseHandle(job);
  return status;
}
