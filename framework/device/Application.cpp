#include "framework/device/Application.h"

#include <SDL.h>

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

void TApplication::RunMessageLoop() {
  Window window(fMainForm->Caption(), fMainForm->ClientWidth(), fMainForm->ClientHeight());
  Renderer renderer;
  bool exposed = true;
  for (;;) {
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) throw DeviceError(std::string("the message loop failed: ") + SDL_GetError());
    do {
      if (event.type == SDL_QUIT) return;
      if (event.type != SDL_WINDOWEVENT || event.window.windowID != window.Id()) continue;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          fMainForm->SetClientWidth(event.window.data1);
          fMainForm->SetClientHeight(event.window.data2);
          exposed = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          exposed = true;
          break;
        default:
          break;
      }
    } while (SDL_PollEvent(&event));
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

}  // namespace framework
