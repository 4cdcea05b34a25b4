#include "device/sdl/OwnWindowSurface.h"

#include <SDL.h>

#include <algorithm>

#include "device/sdl/SdlEvents.h"

namespace framework {

OwnWindowSurface::OwnWindowSurface(const std::string& Title, const TBitmap& Icon, TSize Client, bool FullScreen,
                                   std::optional<int> Monitor, bool OpenGl, bool HidePointer)
    : fWindow(Title, Client.Width, Client.Height, FullScreen, Monitor, OpenGl), fHidesPointerAlways(HidePointer) {
  fWindow.SetIcon(Icon);
  if (HidePointer) SDL_ShowCursor(SDL_DISABLE);
}

TSurfaceEvents OwnWindowSurface::Pump(std::chrono::milliseconds Timeout) {
  TSurfaceEvents events = PumpSdlEvents(Timeout, fWindow.Id(), true);
  if (!fHidesPointerAlways) FollowPointer(events);
  return events;
}

// A pointer left over the meadow in full screen would sit in the picture; in a window it is
// where the user works.
void OwnWindowSurface::FollowPointer(const TSurfaceEvents& Events) {
  const auto now = std::chrono::steady_clock::now();
  const bool moved = std::ranges::any_of(
      Events.Inputs, [](const TUserInput& input) { return input.Kind == TUserInput::TKind::PointerMove; });
  if (moved || !fWindow.FullScreen()) fPointerMoved = now;
  const bool show = now - fPointerMoved < kPointerRest;
  if (show == fPointerShown) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  fPointerShown = show;
}

}  // namespace framework
