#include "device/sdl/OwnWindowSurface.h"

#include <SDL.h>

#include "device/sdl/SdlEvents.h"

namespace framework {

OwnWindowSurface::OwnWindowSurface(const std::string& Title, TSize Client, bool FullScreen, std::optional<int> Monitor,
                                   bool OpenGl, bool HidePointer)
    : fWindow(Title, Client.Width, Client.Height, FullScreen, Monitor, OpenGl) {
  if (HidePointer) SDL_ShowCursor(SDL_DISABLE);
}

TSurfaceEvents OwnWindowSurface::Pump(std::chrono::milliseconds Timeout) {
  return PumpSdlEvents(Timeout, fWindow.Id(), true);
}

}  // namespace framework
