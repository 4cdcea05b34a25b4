/*
 * Turns SDL's event queue into the TSurfaceEvents a surface returns from Pump. PumpSdlEvents waits
 * for a first event, drains what else is queued, and passes each to the helpers for window changes
 * and user input. Flags are set and not cleared, so several events of one kind in a pump merge
 * into one, while inputs are kept one by one in order.
 */
#include "device/sdl/SdlEvents.h"

#include <SDL.h>

#include "system/Process.h"

namespace framework {

namespace {

// The keys forms may hear of, in the numbers they know whatever the system; 0 for the rest.
TKey KeyOf(SDL_Keycode key) {
  // SDL names letters by their lower-case codes: SDLK_c is 'c', 2 past 'a', and gives 'C'. Digits
  // need no such shift.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<TKey>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<TKey>(key);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return vkReturn;
    case SDLK_ESCAPE:
      return vkEscape;
    case SDLK_SPACE:
      return vkSpace;
    case SDLK_F11:
      return vkF11;
    default:
      return 0;
  }
}

TShiftState ShiftOf(Uint16 modifiers) {
  return ((modifiers & KMOD_SHIFT) != 0 ? ssShift : 0) | ((modifiers & KMOD_ALT) != 0 ? ssAlt : 0) |
         ((modifiers & KMOD_CTRL) != 0 ? ssCtrl : 0);
}

void HearWindowEvent(const SDL_WindowEvent& event, TSurfaceEvents& events) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      events.CloseRequested = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      events.Resized = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      events.Exposed = true;
      break;
    default:
      break;
  }
}

// Only keys are matched against windowId; buttons, wheel, touch and pointer moves count from
// whichever window they come.
void HearInput(const SDL_Event& event, unsigned windowId, TSurfaceEvents& events) {
  using TKind = TUserInput::TKind;
  switch (event.type) {
    // A key that KeyOf does not know still goes in, as key 0, so that it counts as input.
    case SDL_KEYDOWN:
      // A held key repeats for no one: forms hear it once.
      if (event.key.windowID == windowId && event.key.repeat == 0)
        events.Inputs.push_back({TKind::Key, KeyOf(event.key.keysym.sym), ShiftOf(event.key.keysym.mod), 0, 0});
      // Ctrl+Q closes a desktop program's window, as its close button does.
      if (event.key.windowID == windowId && event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0)
        events.CloseRequested = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      events.Inputs.push_back({TKind::Button, 0, 0, event.button.x, event.button.y});
      break;
    case SDL_MOUSEWHEEL:
      events.Inputs.push_back({TKind::Wheel, 0, 0, 0, 0});
      break;
    case SDL_FINGERDOWN:
      events.Inputs.push_back({TKind::Touch, 0, 0, 0, 0});
      break;
    case SDL_MOUSEMOTION:
      events.Inputs.push_back({TKind::PointerMove, 0, 0, event.motion.x, event.motion.y});
      break;
    default:
      break;
  }
}

}  // namespace

TSurfaceEvents PumpSdlEvents(std::chrono::milliseconds Timeout, unsigned WindowId, bool TakesInput) {
  TSurfaceEvents events;
  SDL_Event event;
  // Timeout bounds only the wait for the first event; when it runs out, the loop is skipped and
  // the events stay empty.
  if (SDL_WaitEventTimeout(&event, static_cast<int>(Timeout.count()))) {
    do {
      if (event.type == SDL_QUIT) events.CloseRequested = true;
      if (event.type == SDL_WINDOWEVENT && WindowId != 0 && event.window.windowID == WindowId)
        HearWindowEvent(event.window, events);
      if (TakesInput) HearInput(event, WindowId, events);
    } while (SDL_PollEvent(&event));
  }
  // Asked after a timeout too, so that a quit request is seen even when no event comes.
  events.QuitRequested = process::QuitRequestCaught();
  return events;
}

}  // namespace framework
