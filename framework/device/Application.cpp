#include "framework/device/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <exception>

#include "framework/device/DeviceError.h"
#include "framework/device/Diagnostics.h"
#include "framework/device/Renderer.h"
#include "framework/device/Window.h"

namespace framework {

TApplication::~TApplication() {
  DestroyComponents();
  if (fInitialized) SDL_Quit();
}

void TApplication::Initialize() {
  SDL_SetHint(SDL_HINT_APP_NAME, "Sylvaro");
  fInitialized = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
}

void TApplication::Run() {
  try {
    if (!fInitialized) throw DeviceError(std::string("no display: ") + SDL_GetError());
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
}

// Sleeps until the next event or clock tick, whichever comes first. Each tick hands the real
// time elapsed since the previous one to the animations; whatever asked for a repaint since the
// last frame is then drawn once.
void TApplication::RunMessageLoop() {
  using Clock = std::chrono::steady_clock;
  Window window(fMainForm->Caption(), fMainForm->ClientWidth(), fMainForm->ClientHeight());
  Renderer renderer;
  const auto interval = std::chrono::milliseconds(TAnimationClock::IntervalMs());
  auto lastTick = Clock::now();
  bool exposed = true;
  for (;;) {
    const auto untilTick = std::chrono::ceil<std::chrono::milliseconds>(lastTick + interval - Clock::now());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(0, static_cast<int>(untilTick.count())))) {
      do {
        if (!HandleEvent(event, window.Id(), exposed)) return;
      } while (SDL_PollEvent(&event));
    }
    if (const auto now = Clock::now(); now >= lastTick + interval) {
      fMainForm->AnimationClock().Tick(now - lastTick);
      lastTick = now;
    }
    if (exposed || fMainForm->NeedsRepaint()) {
      int width = 0;
      int height = 0;
      window.DrawableSize(width, height);
      renderer.Paint(*fMainForm, width, height, 0);
      window.Present();
      exposed = false;
    }
  }
}

bool TApplication::HandleEvent(const SDL_Event& Event, unsigned WindowId, bool& Exposed) {
  if (Event.type == SDL_QUIT) return false;
  if (Event.type != SDL_WINDOWEVENT || Event.window.windowID != WindowId) return true;
  switch (Event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      fMainForm->SetClientWidth(Event.window.data1);
      fMainForm->SetClientHeight(Event.window.data2);
      Exposed = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Exposed = true;
      break;
    default:
      break;
  }
  return true;
}

}  // namespace framework
