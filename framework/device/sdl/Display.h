// The window system under SDL, where SDL leaves something to the program: what differs between
// the systems' displays, private to the device layer. Each system implements it in one file:
// DisplayLinux.cpp, DisplayWindows.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RunOptions.h"
#include "core/Surface.h"

struct SDL_Window;
using SDL_GLContext = void*;

namespace framework::display {

// Before SDL's video starts: the name desktops match the window with, how the window's logical
// size relates to pixels, errors of the display server that need not end the program, and, for
// a run that draws in a window another program made, the screen SDL draws on: that window's.
void PrepareVideo(const TRunOptions& Options);

// Why no window can be shown here, or nothing when one can.
std::optional<std::string> MissingDisplay();

// When SDL, with a display to try, has found no driver that shows windows: which display it
// could not open.
std::string DisplayNotOpened();

// The window's OpenGL 3.3 core context, made current. Throws DeviceError, in one line that says
// what is missing and what to install, when the system's OpenGL driver gives none.
SDL_GLContext CreateGlContext(SDL_Window* Window);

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

// After the window has left full screen: its client area as it was before, Pixels, where SDL
// gives it back a pixel off, as it does where a logical unit is not a whole number of pixels.
void RestoreClientPixels(SDL_Window* Window, TSize Pixels);
// Whether a picture the size of the window, as the display server has it now, can be shown in
// it; when it cannot, nothing is to be shown there, and TooLarge says why in a few words. On
// X11 a software OpenGL driver hands the display server each frame whole, in requests no longer
// than the server takes; Xlib sends them by calls nested one in the last, so a picture too tall
// for the request length overruns the stack. Elsewhere every window the system makes can be shown.
bool CanShowPicture(SDL_Window* Window, std::string* TooLarge);

// Drawing into a window another program made, which SDL takes as it is. Before SDL takes it:
// why Host cannot be drawn in, or nothing when it can.
std::optional<std::string> HostWindowFault(std::uintptr_t Host);
// The window SDL is to take for Host. On X11 Host itself, which the program that lends it
// expects drawn in. On Windows, where a window of another process takes neither a pixel format
// nor a window procedure from this one, a child of Host made here that fills it and follows its
// size, as Windows screensavers draw in their preview; it goes with its parent, or with this
// program. Failures throw std::system_error with the system's reason.
std::uintptr_t WindowToDrawIn(std::uintptr_t Host);

// The window behind all others that covers the screen, which a screensaver started by hand draws
// on: the X root window of the display's default screen. Throws DeviceError where there is none
// to be had: no display, or a system without one.
std::uintptr_t RootWindowId();

// Once SDL has taken a host window: its size, its being shown or covered and its end reach the
// program as those of a window of its own would, where SDL does not ask to hear of them itself.
// One at a time.
class HostWindowWatch {
 public:
  explicit HostWindowWatch(SDL_Window* Window);
  ~HostWindowWatch();
  HostWindowWatch(const HostWindowWatch&) = delete;
  HostWindowWatch& operator=(const HostWindowWatch&) = delete;

  // Whether the host window has been destroyed, by its program or with it.
  bool Gone() const;

 private:
  struct State;
  std::unique_ptr<State> fState;
};

}  // namespace framework::display
