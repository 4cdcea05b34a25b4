#include "device/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>

#include "core/QuitRequest.h"
#include "device/DeviceError.h"
#include "device/Diagnostics.h"
#include "device/FrameStats.h"
#include "device/OutputFile.h"
#include "device/Platform.h"
#include "device/Renderer.h"
#include "device/Window.h"

namespace framework {

namespace {

constexpr int kIdleWaitMs = 250;
// How far the pointer may drift, in pixels, before a screensaver takes it for someone at the
// desk: a knocked table or an optical mouse on a glossy one moves it a pixel or two.
constexpr int kPointerSlack = 4;

// The keys forms may hear of, in the numbers they know whatever the system; 0 for the rest.
TKey KeyOf(SDL_Keycode key) {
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

}  // namespace

TApplication::TApplication() : TComponent(nullptr) { platform::AttachConsole(); }

TApplication::~TApplication() {
  DestroyComponents();
  SetQuitProbe(nullptr);
  if (fInitialized) SDL_Quit();
}

// With no display SDL falls back to drivers that show nothing, after libraries it tries on the
// way have printed their own complaints; a desktop program should say so once, plainly.
void TApplication::Initialize() {
  const std::optional<std::string> missingDisplay = fOptions.Offscreen ? std::nullopt : platform::MissingDisplay();
  if (missingDisplay) {
    fInitError = *missingDisplay;
    return;
  }
  platform::EndOnQuitRequests();
  if (fOptions.Offscreen) {
    fInitialized = SDL_Init(SDL_INIT_EVENTS) == 0;
  } else {
    platform::PrepareVideo();
    fInitialized = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
  }
  if (!fInitialized) {
    fInitError = std::string("cannot start the platform's services: ") + SDL_GetError();
    return;
  }
  if (!fOptions.Offscreen && !std::getenv("SDL_VIDEODRIVER") && !ShowsWindows(SDL_GetCurrentVideoDriver()))
    fInitError = platform::DisplayNotOpened();
}

bool TApplication::ShowsWindows(std::string_view VideoDriver) {
  return VideoDriver != "offscreen" && VideoDriver != "dummy" && VideoDriver != "evdev";
}

void TApplication::Run() {
  try {
    if (!fInitError.empty()) throw DeviceError(fInitError);
    // From here a quit request is a flag the run reads: building the forms may take long enough
    // for the user to want out first, and the message loop then ends the run as it always does,
    // with its screenshot and figures. Before, while the platform starts, it ends the program.
    platform::ForwardQuitRequests();
    SetQuitProbe([] { return platform::QuitRequested(); });
    CreateForms();
    if (fMainForm) RunMessageLoop();
  } catch (const std::exception& error) {
    Report(error.what());
    fExitCode = 1;
  }
}

void TApplication::CreateForms() {
  for (auto& create : fFormFactories) {
    TForm* form = create();
    form->AfterConstruction();
    if (!fMainForm) fMainForm = form;
  }
  if (fMainForm && fOptions.ClientWidth) fMainForm->SetClientWidth(*fOptions.ClientWidth);
  if (fMainForm && fOptions.ClientHeight) fMainForm->SetClientHeight(*fOptions.ClientHeight);
  if (fMainForm && fOptions.FullScreen) fMainForm->SetFullScreen(true);
}

// Sleeps until the next event or clock tick, whichever comes first. Each tick hands the time
// elapsed since the previous one to the animations; whatever asked for a repaint since the last
// frame is then drawn once. With a fixed tick nothing waits while there is somewhere to draw:
// every frame drawn is one tick on from the last, and a frame that cannot be drawn takes none.
void TApplication::RunMessageLoop() {
  using Clock = std::chrono::steady_clock;
  std::optional<Window> window;
  std::optional<OffscreenContext> offscreen;
  if (fOptions.Offscreen) {
    offscreen.emplace();
  } else if (fOptions.HostWindow) {
    window.emplace(*fOptions.HostWindow);
    FollowClientSize(*window);
  } else {
    window.emplace(fMainForm->Caption(), fMainForm->ClientWidth(), fMainForm->ClientHeight(), fMainForm->FullScreen());
  }
  if (window && fOptions.EndOnInput) SDL_ShowCursor(SDL_DISABLE);
  Renderer renderer;
  FrameStats frameStats;

  const auto interval = std::chrono::milliseconds(TAnimationClock::IntervalMs());
  const auto loopStart = Clock::now();
  auto lastTick = loopStart;
  bool exposed = true;
  bool drawable = true;
  std::pair<int, int> drawnSize{0, 0};
  while (!fOptions.FrameLimit || fFrameCount < *fOptions.FrameLimit) {
    // Nothing to show, or nothing moving: sleep until an event says otherwise, waking now and
    // then only for a quit request, which arrives as a flag. The clock goes on meanwhile, so the
    // scene is where the clock says when the window comes back.
    const bool hidden = window && !window->Shown();
    const bool paused = fMainForm->AnimationClock().Paused();
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(lastTick + interval - Clock::now());
    if (fOptions.FixedTick) wait = drawable ? wait.zero() : interval;
    const int waitMs = hidden || (paused && !exposed) ? kIdleWaitMs : std::max(0, static_cast<int>(wait.count()));
    SDL_Event event;
    bool quit = false;
    if (SDL_WaitEventTimeout(&event, waitMs)) {
      do {
        quit = !HandleEvent(event, window ? &*window : nullptr, exposed);
      } while (!quit && SDL_PollEvent(&event));
    }
    if (quit || platform::QuitRequested()) break;  // a run asked to end still leaves its screenshot and figures
    if (window) window->CheckHost();
    if (window && !window->Hosted() && window->FullScreen() != fMainForm->FullScreen())
      window->SetFullScreen(fMainForm->FullScreen());
    if (window && !window->Shown()) continue;

    int width = fMainForm->ClientWidth();
    int height = fMainForm->ClientHeight();
    if (window) window->DrawableSize(width, height);
    drawable = width > 0 && height > 0;
    if (fOptions.FixedTick) {
      if (!drawable) continue;
      if (fFrameCount > 0) fMainForm->AnimationClock().Tick(*fOptions.FixedTick);
    } else if (const auto now = Clock::now(); now >= lastTick + interval) {
      fMainForm->AnimationClock().Tick(now - lastTick);
      lastTick = now;
    }

    if (fMainForm->AnimationClock().Paused()) {
      // A still picture shown again is the last frame: drawing it anew would move the wind on.
      if (exposed && window && drawnSize == std::pair{width, height}) {
        renderer.PresentTo(0, width, height);
        window->Present();
        exposed = false;
      }
      if (!exposed) continue;
    } else if (!fOptions.FixedTick && !exposed && !fMainForm->NeedsRepaint()) {
      continue;
    }
    const auto frameStart = Clock::now();
    if (!renderer.Paint(*fMainForm, width, height)) continue;
    if (window) {
      renderer.PresentTo(0, width, height);
      window->Present();
    }
    if (fOptions.FrameStats) {
      renderer.Finish();
      frameStats.Add(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    }
    exposed = false;
    drawnSize = {width, height};
    ++fFrameCount;
  }

  if (!fOptions.ScreenshotPath.empty()) {
    if (fFrameCount == 0) throw DeviceError("no frame was drawn, so there is no screenshot to write");
    const std::vector<std::uint8_t> png = renderer.ReadPixels().ToPng();
    WriteOutputFile(fOptions.ScreenshotPath, std::as_bytes(std::span(png)));
  }
  if (fOptions.FrameStats)
    ReportFrameStats(frameStats, std::chrono::duration<double>(Clock::now() - loopStart).count());
}

bool TApplication::HandleEvent(const SDL_Event& Event, const Window* MainWindow, bool& Exposed) {
  if (Event.type == SDL_QUIT) return false;
  if (fOptions.EndOnInput && IsUserAtTheDesk(Event)) return false;
  // The keys of a window lent by another program are that program's business.
  if (Event.type == SDL_KEYDOWN && MainWindow && !MainWindow->Hosted() && Event.key.windowID == MainWindow->Id() &&
      !Event.key.repeat) {
    if (const TKey key = KeyOf(Event.key.keysym.sym)) fMainForm->KeyDown(key, ShiftOf(Event.key.keysym.mod));
    return true;
  }
  if (Event.type != SDL_WINDOWEVENT || !MainWindow || Event.window.windowID != MainWindow->Id()) return true;
  switch (Event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The window manager may have left full screen itself.
      fMainForm->SetFullScreen(MainWindow->FullScreen());
      FollowClientSize(*MainWindow);
      Exposed = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      Exposed = true;
      break;
    default:
      break;
  }
  return true;
}

// The first move the window hears of reports the pointer where it already was, when the window
// appeared under it or the system moved nothing at all: moves count from there.
bool TApplication::IsUserAtTheDesk(const SDL_Event& Event) {
  switch (Event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
      return true;
    case SDL_MOUSEMOTION: {
      if (!fPointerStart) {
        fPointerStart = {Event.motion.x, Event.motion.y};
        return false;
      }
      const int dx = Event.motion.x - fPointerStart->first;
      const int dy = Event.motion.y - fPointerStart->second;
      return dx * dx + dy * dy > kPointerSlack * kPointerSlack;
    }
    default:
      return false;
  }
}

void TApplication::FollowClientSize(const Window& MainWindow) {
  int width = 0;
  int height = 0;
  MainWindow.ClientSize(width, height);
  fMainForm->SetClientWidth(width);
  fMainForm->SetClientHeight(height);
}

void TApplication::ReportFrameStats(FrameStats& Stats, double Seconds) {
  if (Stats.Count() == 0) {
    std::printf("frames 0\n");
    return;
  }
  std::printf("frames %lld  median %.2f ms  p95 %.2f ms  fps %.1f\n", Stats.Count(), Stats.Percentile(0.5),
              Stats.Percentile(0.95), static_cast<double>(Stats.Count()) / Seconds);
}

}  // namespace framework
