#include "device/web/CanvasSurface.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string_view>
#include <utility>

// Enter and Space are what a focused control acts on (a button, a link): while one in view has
// the focus, they are its own. In full screen only the canvas is in view.
EM_JS(int, ControlInViewHasFocus, (), {
  const focused = document.activeElement;
  if (!focused || focused == document.body || focused == document.documentElement) return 0;
  return !document.fullscreenElement || document.fullscreenElement.contains(focused) ? 1 : 0;
});

namespace framework {

namespace {

// The keys forms may hear of, by the name the browser gives them; 0 for the rest.
TKey KeyOf(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<TKey>('A' + (c - 'a'));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<TKey>(c);
    if (c == ' ') return vkSpace;
  }
  if (name == "Enter") return vkReturn;
  if (name == "Escape") return vkEscape;
  if (name == "F11") return vkF11;
  return 0;
}

CanvasSurface& Of(void* surface) { return *static_cast<CanvasSurface*>(surface); }

// The page takes only the keys it uses: the browser's and the system's shortcuts, with Ctrl, Alt
// or Meta held, stay theirs, but for Alt+Enter, which toggles full screen as on the desktop. Of
// the keys forms hear, only those the browser would put to another use have their default
// stopped: F11, its full screen of the whole browser, and Space, its scrolling.
//
// A browser lets a page go full screen only while it handles the user's own event, and the frame
// loop hears keys at the next animation frame: the keys that toggle full screen on the desktop
// (F11, Alt+Enter) therefore toggle it here, as the double click does, and the form hears of it
// as a change of the surface's full screen.
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* surface) {
  const TKey key = KeyOf(event->key);
  if (key == 0 || event->ctrlKey || event->metaKey) return EM_FALSE;
  const bool fullScreenKey = key == vkF11 || (key == vkReturn && event->altKey);
  if (event->altKey && !fullScreenKey) return EM_FALSE;
  if ((key == vkReturn || key == vkSpace) && !fullScreenKey && ControlInViewHasFocus()) return EM_FALSE;
  const EM_BOOL taken = fullScreenKey || key == vkSpace;
  // A held key repeats for no one: forms hear it once.
  if (event->repeat) return taken;
  if (fullScreenKey)
    Of(surface).ToggleFullScreen();
  else
    Of(surface).HearKey({TUserInput::TKind::Key, key, event->shiftKey ? ssShift : TShiftState(0), 0, 0});
  return taken;
}

EM_BOOL OnDoubleClick(int, const EmscriptenMouseEvent*, void* surface) {
  Of(surface).ToggleFullScreen();
  return EM_TRUE;
}

EM_BOOL OnFullScreenChange(int, const EmscriptenFullscreenChangeEvent* event, void* surface) {
  Of(surface).HearFullScreen(event->isFullscreen);
  return EM_FALSE;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* surface) {
  Of(surface).HearShown(!event->hidden);
  return EM_FALSE;
}

}  // namespace

CanvasSurface::CanvasSurface(std::string Selector) : fSelector(std::move(Selector)) {
  EmscriptenVisibilityChangeEvent visibility{};
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) fShown = !visibility.hidden;
  FollowSize();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKeyDown);
  emscripten_set_dblclick_callback(fSelector.c_str(), this, EM_FALSE, OnDoubleClick);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnFullScreenChange);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange);
}

CanvasSurface::~CanvasSurface() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_dblclick_callback(fSelector.c_str(), nullptr, EM_FALSE, nullptr);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

// The page's layout, its zoom and the monitor under the window all change the canvas's size
// without an event of their own, and reading it costs no more than a layout that has not
// changed: each turn asks.
TSurfaceEvents CanvasSurface::Pump(std::chrono::milliseconds) {
  if (FollowSize()) fHeard.Resized = true;
  FollowContext();
  return std::exchange(fHeard, {});
}

// A request the browser refuses, one not made in answer to the user, leaves the page as it was,
// and the form follows it back.
void CanvasSurface::SetFullScreen(bool Value) {
  if (Value == fFullScreen) return;
  if (Value && emscripten_request_fullscreen(fSelector.c_str(), EM_FALSE) != EMSCRIPTEN_RESULT_SUCCESS) {
    fHeard.Resized = true;
    return;
  }
  if (!Value) emscripten_exit_fullscreen();
  fFullScreen = Value;
}

// From where the page is now: the browser tells of a change only at its next frame.
void CanvasSurface::ToggleFullScreen() {
  EmscriptenFullscreenChangeEvent status{};
  if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) fFullScreen = status.isFullscreen;
  SetFullScreen(!fFullScreen);
  fHeard.Resized = true;
}

void CanvasSurface::HearFullScreen(bool Value) {
  fFullScreen = Value;
  fHeard.Resized = true;
}

void CanvasSurface::HearShown(bool Value) {
  if (Value && !fShown) fHeard.Exposed = true;
  fShown = Value;
}

// The browser says a context is lost at once, and tells the page only in an event to come: a turn
// between them would draw nothing, yet count a frame and step the clock.
void CanvasSurface::FollowContext() {
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
  const bool lost = context != 0 && emscripten_is_webgl_context_lost(context);
  if (fContextLost && !lost) fHeard.Exposed = true;
  fContextLost = lost;
}

bool CanvasSurface::FollowSize() {
  double width = 0;
  double height = 0;
  emscripten_get_element_css_size(fSelector.c_str(), &width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  const TSize client{static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
  const TSize pixels{static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio))};
  if (client == fClient && pixels == fPixels) return false;
  fClient = client;
  if (pixels != fPixels) emscripten_set_canvas_element_size(fSelector.c_str(), pixels.Width, pixels.Height);
  fPixels = pixels;
  return true;
}

}  // namespace framework
