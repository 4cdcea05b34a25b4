#include "device/sdl/Window.h"

#include <SDL.h>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "device/DeviceError.h"
#include "device/sdl/Display.h"
#include "system/Diagnostics.h"

namespace framework {

namespace {

// As X11 tools and screensaver daemons write window ids.
std::string WindowIdText(std::uintptr_t Host) {
  std::array<char, 2 * sizeof Host> digits{};
  char* const first = digits.data();
  char* const end = std::to_chars(first, first + digits.size(), Host, 16).ptr;
  return "0x" + std::string(first, end);
}

// Before the window is made: on X11 its visual is chosen for OpenGL then, once and for all.
void AskForOpenGl() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Multisampling happens in an offscreen target, so the window's own buffer needs none.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// The program takes no drops, so its window does not offer to take them.
void RefuseDrops() {
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
}

}  // namespace

Window::Window(const std::string& Title, int Width, int Height, bool FullScreen, std::optional<int> Monitor,
               bool OpenGl) {
  if (Monitor && (*Monitor < 0 || *Monitor >= SDL_GetNumVideoDisplays()))
    throw DeviceError("cannot open a window on monitor " + std::to_string(*Monitor) + ": there are " +
                      std::to_string(SDL_GetNumVideoDisplays()) + ", numbered from 0");
  // A full-screen window covers the monitor its place is on.
  const int place = static_cast<int>(Monitor ? SDL_WINDOWPOS_UNDEFINED_DISPLAY(static_cast<unsigned>(*Monitor))
                                             : SDL_WINDOWPOS_UNDEFINED);
  if (OpenGl) AskForOpenGl();
  RefuseDrops();
  fWindow = SDL_CreateWindow(Title.c_str(), place, place, Width, Height,
                             (OpenGl ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 SDL_WINDOW_HIDDEN | (FullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!fWindow) throw DeviceError(std::string("cannot open a window: ") + SDL_GetError());
  display::IgnoreDrops(fWindow);
  fScale = display::WindowScale(fWindow);
  if (fScale != 1)
    SDL_SetWindowSize(fWindow, static_cast<int>(std::lround(Width * fScale)),
                      static_cast<int>(std::lround(Height * fScale)));
  display::LeavePlacementToWindowManager(fWindow);
  SDL_ShowWindow(fWindow);
}

void Window::SetIcon(const TBitmap& Icon) {
  if (Icon.Pixels.empty()) return;
  // SDL copies the pixels into the window's property; the surface only lends them.
  SDL_Surface* const surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(Icon.Pixels.data()), Icon.Width, Icon.Height, 32,
                                         Icon.Width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(fWindow, surface);
  SDL_FreeSurface(surface);
}

// SDL takes the window as it is; what it needs to hear of the window to follow it, the
// platform asks for.
Window::Window(std::uintptr_t Host, bool OpenGl) : fHost(Host) {
  if (const auto fault = display::HostWindowFault(Host))
    throw DeviceError("cannot draw in window " + WindowIdText(Host) + ": " + *fault);
  if (OpenGl) AskForOpenGl();
  RefuseDrops();
  SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, OpenGl ? "1" : "0");
  std::uintptr_t drawnIn = 0;
  try {
    drawnIn = display::WindowToDrawIn(Host);
  } catch (const std::system_error& error) {
    throw DeviceError("cannot draw in window " + WindowIdText(Host) + ": " + error.what());
  }
  // SDL takes either system's handle in the guise of a pointer.
  fWindow = SDL_CreateWindowFrom(reinterpret_cast<const void*>(drawnIn));  // NOLINT(performance-no-int-to-ptr)
  if (!fWindow) throw DeviceError("cannot draw in window " + WindowIdText(Host) + ": " + SDL_GetError());
  fScale = display::WindowScale(fWindow);
}

Window::~Window() { SDL_DestroyWindow(fWindow); }

unsigned Window::Id() const { return SDL_GetWindowID(fWindow); }

std::string Window::HostName() const { return WindowIdText(fHost); }

TSize Window::ClientSize() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(fWindow, &width, &height);
  return {static_cast<int>(std::lround(width / fScale)), static_cast<int>(std::lround(height / fScale))};
}

TSize Window::PixelSize() const {
  TSize size;
  SDL_GetWindowSizeInPixels(fWindow, &size.Width, &size.Height);
  return size;
}

bool Window::FullScreen() const { return (SDL_GetWindowFlags(fWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullScreen(bool Value) {
  const bool was = FullScreen();
  if (Value && !was) fWindowedPixels = PixelSize();
  SDL_SetWindowFullscreen(fWindow, Value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // One that started covering the screen goes back to the size SDL gave it, in whole units.
  if (!Value && was && fWindowedPixels.Width > 0) display::RestoreClientPixels(fWindow, fWindowedPixels);
}

// A host window SDL took while it was unmapped is neither shown nor hidden until it maps. A
// window grown beyond what its display can show a picture in shows nothing, as a hidden one,
// until it is smaller again; the first turn it is too large says so.
bool Window::Shown() const {
  const Uint32 flags = SDL_GetWindowFlags(fWindow);
  if ((flags & SDL_WINDOW_SHOWN) == 0 || (flags & SDL_WINDOW_MINIMIZED) != 0) return false;
  std::string tooLarge;
  const bool showable = display::CanShowPicture(fWindow, &tooLarge);
  if (!showable && !fSaidTooLarge) Report("showing nothing while the window is too large: " + tooLarge);
  fSaidTooLarge = !showable;
  return showable;
}

}  // namespace framework
