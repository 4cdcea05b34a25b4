#include "framework/device/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>

#include "framework/device/DeviceError.h"
#include "framework/device/Diagnostics.h"
#include "framework/device/OutputFile.h"
#include "framework/device/Platform.h"
#include "framework/device/Renderer.h"
#include "framework/device/Window.h"

namespace framework {

TApplication::TApplication() : TComponent(nullptr) { platform::AttachConsole(); }

TApplication::~TApplication() {
  DestroyComponents();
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
}

// Sleeps until the next event or clock tick, whichever comes first. Each tick hands the time
// elapsed since the previous one to the animations; whatever asked for a repaint since the last
// frame is then drawn once. With a fixed tick nothing waits: every frame is one tick.
void TApplication::RunMessageLoop() {
  using Clock = std::chrono::steady_clock;
  std::optional<Window> window;
  std::optional<OffscreenContext> offscreen;
  if (fOptions.Offscreen)
    offscreen.emplace();
  else
    window.emplace(fMainForm->Caption(), fMainForm->ClientWidth(), fMainForm->ClientHeight());
  Renderer renderer;
  std::vector<double> frameMilliseconds;
  if (fOptions.FrameStats && fOptions.FrameLimit)
    frameMilliseconds.reserve(static_cast<std::size_t>(*fOptions.FrameLimit));

  const auto interval = std::chrono::milliseconds(TAnimationClock::IntervalMs());
  const auto loopStart = Clock::now();
  auto lastTick = loopStart;
  bool exposed = true;
  platform::ForwardQuitRequests();
  while (!fOptions.FrameLimit || fFrameCount < *fOptions.FrameLimit) {
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(lastTick + interval - Clock::now());
    if (fOptions.FixedTick) wait = wait.zero();
    SDL_Event event;
    bool quit = false;
    if (SDL_WaitEventTimeout(&event, std::max(0, static_cast<int>(wait.count())))) {
      do {
        quit = !HandleEvent(event, window ? &*window : nullptr, exposed);
      } while (!quit && SDL_PollEvent(&event));
    }
    if (quit || platform::QuitRequested()) break;  // a run asked to end still leaves its screenshot and figures

    if (fOptions.FixedTick) {
      if (fFrameCount > 0) fMainForm->AnimationClock().Tick(*fOptions.FixedTick);
    } else if (const auto now = Clock::now(); now >= lastTick + interval) {
      fMainForm->AnimationClock().Tick(now - lastTick);
      lastTick = now;
    }

    if (!fOptions.FixedTick && !exposed && !fMainForm->NeedsRepaint()) continue;
    int width = fMainForm->ClientWidth();
    int height = fMainForm->ClientHeight();
    if (window) window->DrawableSize(width, height);
    const auto frameStart = Clock::now();
    if (!renderer.Paint(*fMainForm, width, height)) continue;
    if (window) {
      renderer.PresentTo(0);
      window->Present();
    }
    if (fOptions.FrameStats) {
      renderer.Finish();
      frameMilliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    }
    exposed = false;
    ++fFrameCount;
  }

  if (!fOptions.ScreenshotPath.empty()) {
    if (fFrameCount == 0) throw DeviceError("no frame was drawn, so there is no screenshot to write");
    const std::vector<std::uint8_t> png = renderer.ReadPixels().ToPng();
    WriteOutputFile(fOptions.ScreenshotPath, std::as_bytes(std::span(png)));
  }
  if (fOptions.FrameStats)
    ReportFrameStats(frameMilliseconds, std::chrono::duration<double>(Clock::now() - loopStart).count());
}

bool TApplication::HandleEvent(const SDL_Event& Event, const Window* MainWindow, bool& Exposed) {
  if (Event.type == SDL_QUIT) return false;
  if (Event.type != SDL_WINDOWEVENT || !MainWindow || Event.window.windowID != MainWindow->Id()) return true;
  switch (Event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int width = 0;
      int height = 0;
      MainWindow->ClientSize(width, height);
      fMainForm->SetClientWidth(width);
      fMainForm->SetClientHeight(height);
      Exposed = true;
    }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Exposed = true;
      break;
    default:
      break;
  }
  return true;
}

void TApplication::ReportFrameStats(std::vector<double>& FrameMilliseconds, double Seconds) {
  if (FrameMilliseconds.empty()) {
    std::printf("frames 0\n");
    return;
  }
  std::ranges::sort(FrameMilliseconds);
  auto percentile = [&](double p) {
    return FrameMilliseconds[static_cast<std::size_t>(p * static_cast<double>(FrameMilliseconds.size() - 1))];
  };
  std::printf("frames %zu  median %.2f ms  p95 %.2f ms  fps %.1f\n", FrameMilliseconds.size(), percentile(0.5),
              percentile(0.95), static_cast<double>(FrameMilliseconds.size()) / Seconds);
}

}  // namespace framework
