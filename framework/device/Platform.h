// Everything that differs between the systems the framework runs on, behind one interface.
// Each system implements all of it in one file: PlatformLinux.cpp, PlatformWindows.cpp.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace framework::platform {

// Before anything is printed. A Windows GUI program has no console of its own: started from
// one, it writes there, unless its output was already sent elsewhere.
void AttachConsole();

// The program's file name, without folder or extension, as the user started it.
std::string ProgramName();

// Whether this user may create files in Folder.
bool CanWriteIn(const std::filesystem::path& Folder);

// Before SDL's video starts: the name desktops match the window with, and how the window's
// logical size relates to pixels.
void PrepareVideo();

// Why no window can be shown here, or nothing when one can.
std::optional<std::string> MissingDisplay();

// After SDL's events start: the system's quit requests (SIGINT and SIGTERM; Ctrl+C, Ctrl+Break
// and closing the console) arrive as SDL_QUIT, so that a run ends the way a closed window does.
void ForwardQuitRequests();

// Window-size units per logical unit, where SDL does not scale the window itself (X11, whose
// desktops state their scale in the Xft.dpi resource or GDK_SCALE). 1 elsewhere.
double WindowScale(SDL_Window* Window);

}  // namespace framework::platform

namespace framework {

// An OpenGL 3.3 core context current on this thread that draws only into framebuffer objects:
// EGL's surfaceless platform on Linux (no display server at all), a hidden window's context on
// Windows. Throws DeviceError when none can be had.
class OffscreenContext {
 public:
  OffscreenContext();
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  struct Handles;
  std::unique_ptr<Handles> fHandles;
};

}  // namespace framework
