#include "device/Application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "core/FrameLoop.h"
#include "core/QuitRequest.h"
#include "device/Device.h"
#include "device/DeviceError.h"
#include "private/Display.h"
#include "system/Diagnostics.h"
#include "system/Process.h"

namespace framework {

namespace {

bool ShowsWindows(std::string_view VideoDriver) {
  return VideoDriver != "offscreen" && VideoDriver != "dummy" && VideoDriver != "evdev";
}

// What drew the run, so that a fallback shows; then frames, median and 95th-percentile frame
// time, and frames per second over the whole run.
void ReportFrameStats(const TRenderer& Renderer, TFrameStats& Stats, double Seconds) {
  std::printf("renderer %s\n", Renderer.Description().c_str());
  if (Stats.Count() == 0) {
    std::printf("frames 0\n");
    return;
  }
  std::printf("frames %lld  median %.2f ms  p95 %.2f ms  fps %.1f\n", Stats.Count(), Stats.Percentile(0.5),
              Stats.Percentile(0.95), static_cast<double>(Stats.Count()) / Seconds);
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) { process::AttachConsole(); }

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
    CreateForms();
    if (fMainForm) RunMainForm();
  } catch (const std::exception& error) {
    Report(error.what());
    // A Windows program started from Explorer or as a screensaver has nowhere to say it.
    if (!process::StandardErrorGoesSomewhere()) display::ShowFailure(process::ProgramName(), error.what());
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

void TApplication::RunMainForm() {
  const TDevice device = OpenDevice(fOptions, *fMainForm);
  TFrameLoop loop(*fMainForm, *device.Surface, *device.Renderer, fOptions.Loop);
  loop.Run();
  process::LiftQuitDeadline();
  fFrameCount = loop.FrameCount();
  if (loop.ExitCode() != 0) throw DeviceError(loop.Error());
  if (fOptions.KeepLastFrame && fFrameCount > 0) fLastFrame = device.Renderer->ReadPixels();
  if (fOptions.Loop.TimeFrames) ReportFrameStats(*device.Renderer, loop.Stats(), loop.Elapsed().count());
}

}  // namespace framework
