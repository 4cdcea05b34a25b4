#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <string_view>

#include "core/QuitRequest.h"
#include "device/Application.h"
#include "device/Device.h"
#include "device/DeviceError.h"
#include "device/MainRun.h"
#include "device/sdl/Display.h"
#include "system/Diagnostics.h"
#include "system/Process.h"

namespace framework {

namespace {

bool ShowsWindows(std::string_view VideoDriver) {
  return VideoDriver != "offscreen" && VideoDriver != "dummy" && VideoDriver != "evdev";
}

}  // namespace

TApplication::~TApplication() {
  DestroyComponents();
  SetQuitProbe(nullptr);
  if (fInitialized) SDL_Quit();
}
// With no display SDL falls back to drivers that show nothing, after libraries it tries on the
// way have printed their own complaints; a desktop program should say so once, plainly.
void TApplication::Initialize(const TRunOptions& Options) {
  fOptions = Options;
  const bool offscreen = fOptions.Surface == TSurfaceKind::Offscreen;
  const std::optional<std::string> missingDisplay = offscreen ? std::nullopt : display::MissingDisplay();
  if (missingDisplay) {
    fInitError = *missingDisplay;
    return;
  }
  // SDL would catch SIGINT and SIGTERM from the start and keep them for a frame loop that has
  // not begun, so that a program waiting on a display server that never answers could not be
  // stopped. Until the run starts, a quit request ends the program at once, as it ends any.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (offscreen) {
    fInitialized = SDL_Init(SDL_INIT_EVENTS) == 0;
  } else {
    display::PrepareVideo(fOptions);
    fInitialized = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
  }
  // Where SDL chose the driver, a video that does not start is a display that did not open.
  const bool driverChosen = offscreen || std::getenv("SDL_VIDEODRIVER");
  if (!fInitialized) {
    fInitError = driverChosen ? std::string("cannot start the platform's services: ") + SDL_GetError()
                              : display::DisplayNotOpened();
    return;
  }
  if (!driverChosen && !ShowsWindows(SDL_GetCurrentVideoDriver())) fInitError = display::DisplayNotOpened();
}

void TApplication::ShowMessage(const std::string& Caption, const std::string& Text,
                               std::optional<std::uintptr_t> Owner) {
  display::ShowMessage(Caption, Text, Owner);
}

void TApplication::Run() {
  try {
    if (!fInitError.empty()) throw DeviceError(fInitError);
    // From here a quit request is a flag the run reads: building the forms may take long enough
    // for the user to want out first, and the frame loop then ends the run as it always does,
    // with its outputs and figures. Before, while the platform starts, it ends the program.
    process::CatchQuitRequests();
    SetQuitProbe([] { return process::QuitRequestCaught(); });
    // The surface and its renderer open before the main form's OnCreate builds its scene: a driver
    // gets the memory for its context and shaders before a large scene takes it, and a scene too
    // large for what is left says so itself.
    TSurfaceWithRenderer opened;
    CreateForms([this, &opened](TForm& Main) { opened = OpenSurfaceWithRenderer(fOptions, Main); });
    if (fMainForm) RunMainForm(std::move(opened));
  } catch (const std::exception& error) {
    ReportFailure(error.what());
    fExitCode = 1;
  }
}

void TApplication::RunMainForm(TSurfaceWithRenderer Opened) {
  // The surface goes as the run ends: a window closes before the outputs are written.
  TLoopSettings loop = fOptions.Loop;
  loop.OnLongerTurn = &process::AllowForFrame;
  const auto run = std::make_unique<TMainRun>(std::move(Opened), *fMainForm, loop);
  run->Loop.Run();
  EndRun(*run);
}

}  // namespace framework
