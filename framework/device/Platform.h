// Everything that differs between the systems the framework runs on, behind one interface.
// Each system implements all of it in one file: PlatformLinux.cpp, PlatformWindows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct SDL_Window;

namespace framework::platform {

// Before anything is printed. A Windows GUI program has no console of its own: started from
// one, it writes there, unless its output was already sent elsewhere.
void AttachConsole();

// A program with nowhere to write its failure (a Windows GUI program started from Explorer or as
// a screensaver has no console) shows Text in an error box captioned Caption, and returns once
// it is closed. Elsewhere it does nothing: the line on standard error is enough, and a box would
// block a script.
void ShowFailureWithoutConsole(const std::string& Caption, const std::string& Text);

// The program's file name, without folder or extension, as the user started it.
std::string ProgramName();

// Whether this user may write Path: into it if it is a file, new files into it if a folder.
bool CanWrite(const std::filesystem::path& Path);

// Writes Bytes into Path, an existing file that is not a regular one: a pipe, a terminal, a
// device. Throws std::system_error with the system's reason.
void WriteInto(const std::filesystem::path& Path, std::span<const std::byte> Bytes);

// A new file, written in full and then renamed over the file it replaces, so that a reader finds
// the old file or the new one and never a part. Nothing else that holds its name is touched: it
// is created only where no file, link or folder is, and never through a link. It is removed
// when it goes, unless it has replaced its target; where the system has signals, one that ends
// the program removes it first. Failures throw std::system_error with the system's reason.
class TemporaryFile {
 public:
  // Nothing when the name is taken: the caller tries another.
  static std::optional<TemporaryFile> Create(const std::filesystem::path& Path);
  TemporaryFile(TemporaryFile&& Other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  void Write(std::span<const std::byte> Bytes);
  // Gives the file the permissions of Target, where that is a file with POSIX permissions, puts
  // it on the disk, and renames it over Target.
  void Replace(const std::filesystem::path& Target);

 private:
  struct Handle;
  explicit TemporaryFile(std::unique_ptr<Handle> Opened);
  std::unique_ptr<Handle> fHandle;
};

// Before SDL's video starts: the name desktops match the window with, how the window's logical
// size relates to pixels, and errors of the display server that need not end the program.
void PrepareVideo();

// Why no window can be shown here, or nothing when one can.
std::optional<std::string> MissingDisplay();

// When SDL, with a display to try, has found no driver that shows windows: which display it
// could not open.
std::string DisplayNotOpened();

// Before SDL starts. SDL would catch SIGINT and SIGTERM from the start and keep them for a
// message loop that has not begun, so that a program waiting on a display server that never
// answers could not be stopped. Until ForwardQuitRequests, a quit request ends the program at
// once, as it ends any program.
void EndOnQuitRequests();

// As the message loop starts: from then on the system's quit requests (SIGINT and SIGTERM;
// Ctrl+C, Ctrl+Break and closing the console) only set QuitRequested, so that a run ends the
// way a closed window does, its screenshot and figures written.
void ForwardQuitRequests();
bool QuitRequested();

// After the window is made, which takes no drops and does not offer to. Drag-and-drop messages
// that other clients send it all the same are kept from SDL where it would trust them.
void IgnoreDrops(SDL_Window* Window);

// A small message box with an OK button, captioned Caption; returns once it is closed. It
// stays above Owner where that is a native window of this system (an HWND, an X11 window id).
// Where no box can be shown, Text goes to standard output instead.
void ShowMessage(const std::string& Caption, const std::string& Text, std::optional<std::uintptr_t> Owner);

// Before the window is first shown: its place is the window manager's to choose, as for any
// window that asks for none. SDL centres such a window, and on X11 marks that place as the
// user's own, which window managers keep.
void LeavePlacementToWindowManager(SDL_Window* Window);

// Window-size units per logical unit, where SDL does not scale the window itself (X11, whose
// desktops state their scale in the Xft.dpi resource or GDK_SCALE). 1 elsewhere.
double WindowScale(SDL_Window* Window);

// Drawing into a window another program made, which SDL takes as it is. Before SDL takes it:
// why Host cannot be drawn in, or nothing when it can.
std::optional<std::string> HostWindowFault(std::uintptr_t Host);
// The window SDL is to take for Host. On X11 Host itself, which the program that lends it
// expects drawn in. On Windows, where a window of another process takes neither a pixel format
// nor a window procedure from this one, a child of Host made here that fills it and follows its
// size, as Windows screensavers draw in their preview; it goes with its parent, or with this
// program. Failures throw std::system_error with the system's reason.
std::uintptr_t WindowToDrawIn(std::uintptr_t Host);
// Once SDL has taken it: its size, its being shown or covered and its end reach the program as
// those of a window of its own would, where SDL does not ask to hear of them itself.
void FollowHostWindow(SDL_Window* Window);
// Whether the host window has been destroyed, by its program or with it.
bool HostWindowGone(SDL_Window* Window);

// The window behind all others that covers the screen, which a screensaver started by hand draws
// on: the X root window of the display's default screen. Throws DeviceError where there is none
// to be had: no display, or a system without one.
std::uintptr_t RootWindowId();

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
