// Before the system's headers, whose macros would break the framework headers it includes.
#include "device/sdl/Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "device/DeviceError.h"
#include "system/Process.h"

namespace framework::display {

namespace {

[[noreturn]] void ThrowLastError() {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace

// Window sizes are in logical units: SDL scales them by the monitor's DPI, and again when the
// window moves to a monitor with another DPI, as the manifest's per-monitor awareness asks.
void PrepareVideo(const TRunOptions&) {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
}

std::optional<std::string> MissingDisplay() { return {}; }

std::string DisplayNotOpened() { return "no display to open a window on"; }

// Windows sends drops only to a window that asked for them (DragAcceptFiles), which SDL does only
// when drop events are wanted.
void IgnoreDrops(SDL_Window*) {}

// Windows chooses a place only for a window made without one (CW_USEDEFAULT), and SDL always
// gives one: the window stays centred, as Windows places its own dialogs.
void LeavePlacementToWindowManager(SDL_Window*) {}

double WindowScale(SDL_Window*) { return 1; }

// SDL gives the window back its size in logical units, whole ones, which at 144 DPI are 1.5
// pixels each and round 700 pixels to 467 units, 701 pixels; Windows takes the client area in
// pixels, and the frame around it as the window has it now.
void RestoreClientPixels(SDL_Window* Window, TSize Pixels) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  const HWND window = info.info.win.window;
  RECT client{};
  RECT outer{};
  if (!GetClientRect(window, &client) || !GetWindowRect(window, &outer)) return;
  if (client.right == Pixels.Width && client.bottom == Pixels.Height) return;
  SetWindowPos(window, nullptr, 0, 0, Pixels.Width + (outer.right - outer.left) - client.right,
               Pixels.Height + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// An owner that has gone, or never was, would keep the box from showing at all.
void ShowMessage(const std::string& Caption, const std::string& Text, std::optional<std::uintptr_t> Owner) {
  HWND owner = Owner ? reinterpret_cast<HWND>(*Owner) : nullptr;  // NOLINT(performance-no-int-to-ptr)
  if (owner && !IsWindow(owner)) owner = nullptr;
  if (MessageBoxW(owner, Wide(Text).c_str(), Wide(Caption).c_str(), MB_OK | MB_ICONINFORMATION) == 0)
    process::Print(stdout, Text + "\n");
}

// A swap chain or a pixel format of the window's own size is the driver's to make: it fails,
// and says so, rather than overrunning anything.
bool CanShowPicture(SDL_Window*, std::string*) { return true; }

std::optional<std::string> HostWindowFault(std::uintptr_t Host) {
  if (!IsWindow(reinterpret_cast<HWND>(Host))) return "there is no such window";  // NOLINT(performance-no-int-to-ptr)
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

// Windows screensavers draw in a window of their own that covers the screen.
std::uintptr_t RootWindowId() { throw DeviceError("Windows has none; Sylvaro.scr is the screensaver"); }

struct HostWindowWatch::State {
  SDL_Window* Window;
};

// SDL puts its own procedure in front of the window's and so hears all that happens to it.
HostWindowWatch::HostWindowWatch(SDL_Window* Window) : fState(std::make_unique<State>(State{Window})) {}

HostWindowWatch::~HostWindowWatch() = default;

bool HostWindowWatch::Gone() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(fState->Window, &info) && info.subsystem == SDL_SYSWM_WINDOWS &&
         !IsWindow(info.info.win.window);
}

SDL_GLContext CreateGlContext(SDL_Window* Window) {
  SDL_GLContext context = SDL_GL_CreateContext(Window);
  if (!context) throw DeviceError(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  return context;
}

}  // namespace framework::display
