#include <io.h>
#include <windows.h>
// After windows.h, whose declarations it uses.
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/Utf8Path.h"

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

std::wstring Wide(std::string_view text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  return text;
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
  return files::Utf8(std::filesystem::path(path).stem());
}

std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8(wide.get()[i]));
  return arguments;
}

// A console shows bytes in its own code page, so it is given the letters themselves.
void Print(std::FILE* Stream, std::string_view Text) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(Stream)));  // NOLINT(performance-no-int-to-ptr)
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    std::fwrite(Text.data(), 1, Text.size(), Stream);
    return;
  }
  std::fflush(Stream);
  const std::wstring wide = Wide(Text);
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void ShowFailure(const std::string& Text) {
  MessageBoxW(nullptr, Wide(Text).c_str(), Wide(ProgramName()).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Until a handler is set, Windows ends the program at once on a quit request.
void CatchQuitRequests() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool QuitRequestCaught() { return gQuitRequestCaught; }

void LiftQuitDeadline() { gDeadlineLifted = true; }

void AllowForFrame(std::chrono::nanoseconds Took) { gSecondsToAnswer = SecondsToAnswer(Took); }

}  // namespace framework::process
