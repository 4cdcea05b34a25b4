#include <SDL.h>
#include <SDL_syswm.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "device/DeviceError.h"
#include "device/Platform.h"

namespace framework::platform {

namespace {

// Keeps a standard stream the parent already sent somewhere (a file, a pipe); only a stream
// with nowhere to go is pointed at the console.
void UseConsoleFor(DWORD handle, FILE* stream, const char* mode) {
  const HANDLE current = GetStdHandle(handle);
  if (current != nullptr && current != INVALID_HANDLE_VALUE && GetFileType(current) != FILE_TYPE_UNKNOWN) return;
  if (std::freopen("CONOUT$", mode, stream)) std::setvbuf(stream, nullptr, _IONBF, 0);
}

std::atomic<bool> gQuitRequested = false;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  gQuitRequested = true;
  // After a handler returns from these, Windows ends the process at once; waiting here lets
  // the message loop finish the run (its screenshot, its figures) until the system's timeout.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
  return TRUE;
}

[[noreturn]] void ThrowLastError() {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

void WriteAll(HANDLE file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    if (!WriteFile(file, bytes.data(), size, &written, nullptr)) ThrowLastError();
    bytes = bytes.subspan(written);
  }
}

}  // namespace

namespace {
// Started from Explorer, or as a screensaver, standard error goes nowhere.
bool gStandardErrorReached = true;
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

void ShowFailureWithoutConsole(const std::string& Caption, const std::string& Text) {
  if (!gStandardErrorReached)
    MessageBoxW(nullptr, Wide(Text).c_str(), Wide(Caption).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

std::string ProgramName() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return "Sylvaro";
  return std::filesystem::path(path).stem().string();
}

bool CanWrite(const std::filesystem::path& Path) {
  constexpr int kWrite = 2;
  return _waccess(Path.c_str(), kWrite) == 0;
}

// Window sizes are in logical units: SDL scales them by the monitor's DPI, and again when the
// window moves to a monitor with another DPI, as the manifest's per-monitor awareness asks.
void PrepareVideo() {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
}

std::optional<std::string> MissingDisplay() { return {}; }

std::string DisplayNotOpened() { return "no display to open a window on"; }

// Until a handler is set, Windows ends the program at once on a quit request.
void EndOnQuitRequests() {}

void ForwardQuitRequests() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool QuitRequested() { return gQuitRequested; }

// Windows sends drops only to a window that asked for them (DragAcceptFiles), which SDL does only
// when drop events are wanted.
void IgnoreDrops(SDL_Window*) {}

// Windows chooses a place only for a window made without one (CW_USEDEFAULT), and SDL always
// gives one: the window stays centred, as Windows places its own dialogs.
void LeavePlacementToWindowManager(SDL_Window*) {}

double WindowScale(SDL_Window*) { return 1; }

// An owner that has gone, or never was, would keep the box from showing at all.
void ShowMessage(const std::string& Caption, const std::string& Text, std::optional<std::uintptr_t> Owner) {
  HWND owner = Owner ? reinterpret_cast<HWND>(*Owner) : nullptr;
  if (owner && !IsWindow(owner)) owner = nullptr;
  if (MessageBoxW(owner, Wide(Text).c_str(), Wide(Caption).c_str(), MB_OK | MB_ICONINFORMATION) == 0)
    std::printf("%s\n", Text.c_str());
}

std::optional<std::string> HostWindowFault(std::uintptr_t Host) {
  if (!IsWindow(reinterpret_cast<HWND>(Host))) return "there is no such window";
  return {};
}

namespace {

// How often the window drawn in looks at the size of the preview it lies in.
constexpr UINT kFitToHostMs = 100;

// Nothing tells a window of this program that the window of another it lies in was resized.
void CALLBACK FitToHost(HWND window, UINT, UINT_PTR, DWORD) {
  RECT host{};
  RECT own{};
  if (!GetClientRect(GetParent(window), &host) || !GetClientRect(window, &own)) return;
  if (host.right != own.right || host.bottom != own.bottom)
    SetWindowPos(window, nullptr, 0, 0, host.right, host.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Its own device context, as OpenGL wants, and no background: every frame covers it.
std::uintptr_t WindowToDrawIn(std::uintptr_t Host) {
  const wchar_t* const className = L"SylvaroInHost";
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [&] {
    WNDCLASSW description{};
    description.style = CS_OWNDC;
    description.lpfnWndProc = DefWindowProcW;
    description.hInstance = instance;
    description.lpszClassName = className;
    return RegisterClassW(&description) != 0;
  }();
  if (!registered) ThrowLastError();
  const HWND host = reinterpret_cast<HWND>(Host);  // NOLINT(performance-no-int-to-ptr)
  RECT area{};
  if (!GetClientRect(host, &area)) ThrowLastError();
  const HWND window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, 0, 0, area.right, area.bottom, host,
                                      nullptr, instance, nullptr);
  if (!window) ThrowLastError();
  if (!SetTimer(window, 1, kFitToHostMs, FitToHost)) ThrowLastError();
  return reinterpret_cast<std::uintptr_t>(window);
}

// SDL puts its own procedure in front of the window's and so hears all that happens to it.
void FollowHostWindow(SDL_Window*) {}

bool HostWindowGone(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_WINDOWS && !IsWindow(info.info.win.window);
}

// Windows screensavers draw in a window of their own that covers the screen.
std::uintptr_t RootWindowId() { throw DeviceError("Windows has no root window to draw on"); }

void WriteInto(const std::filesystem::path& Path, std::span<const std::byte> Bytes) {
  const HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastError();
  try {
    WriteAll(file, Bytes);
  } catch (...) {
    CloseHandle(file);
    throw;
  }
  if (!CloseHandle(file)) ThrowLastError();
}

struct TemporaryFile::Handle {
  std::filesystem::path Path;
  HANDLE File = INVALID_HANDLE_VALUE;
};

TemporaryFile::TemporaryFile(std::unique_ptr<Handle> Opened) : fHandle(std::move(Opened)) {}
TemporaryFile::TemporaryFile(TemporaryFile&& Other) noexcept = default;

std::optional<TemporaryFile> TemporaryFile::Create(const std::filesystem::path& Path) {
  // CREATE_NEW refuses any name that is taken, a link's included.
  const HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return std::nullopt;
    ThrowLastError();
  }
  return TemporaryFile(std::make_unique<Handle>(Handle{Path, file}));
}

TemporaryFile::~TemporaryFile() {
  if (!fHandle) return;
  if (fHandle->File != INVALID_HANDLE_VALUE) CloseHandle(fHandle->File);
  DeleteFileW(fHandle->Path.c_str());
}

void TemporaryFile::Write(std::span<const std::byte> Bytes) { WriteAll(fHandle->File, Bytes); }

// Permissions here are access lists, mostly inherited from the folder, as the new file inherits them.
void TemporaryFile::Replace(const std::filesystem::path& Target) {
  if (!FlushFileBuffers(fHandle->File)) ThrowLastError();
  if (!CloseHandle(std::exchange(fHandle->File, INVALID_HANDLE_VALUE))) ThrowLastError();
  if (!MoveFileExW(fHandle->Path.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastError();
  fHandle.reset();
}

}  // namespace framework::platform

namespace framework {

struct OffscreenContext::Handles {
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
};

// Windows has no context without a window: a hidden one carries it, and drawing goes only into
// framebuffer objects, as on every system.
OffscreenContext::OffscreenContext() : fHandles(std::make_unique<Handles>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DeviceError(std::string("no offscreen OpenGL: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  fHandles->Window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (fHandles->Window) fHandles->Context = SDL_GL_CreateContext(fHandles->Window);
  if (!fHandles->Context) {
    const std::string error = SDL_GetError();
    if (fHandles->Window) SDL_DestroyWindow(fHandles->Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw DeviceError("no offscreen OpenGL 3.3 core context could be created: " + error);
  }
}

OffscreenContext::~OffscreenContext() {
  SDL_GL_DeleteContext(fHandles->Context);
  SDL_DestroyWindow(fHandles->Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace framework
