#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <exception>

#include "device/Application.h"
#include "device/Device.h"
#include "device/MainRun.h"
#include "system/Diagnostics.h"

// The page's own script may show a finished run otherwise than a running one (index.html keeps
// the last frame's shape, where the canvas would stretch it to the page's new size).
EM_JS(void, TellPageRunIsOver, (), {
  if (Module['onRunOver']) Module['onRunOver']();
});

namespace framework {

// A page's run ends when its tab closes, which ends everything at once.
TApplication::~TApplication() {
  fRun.reset();
  DestroyComponents();
}

// The browser is all the platform a page has, and it is there from the start.
void TApplication::Initialize(const TRunOptions& Options) { fOptions = Options; }

// A page has no message box that would not stop it; its line says it.
void TApplication::ShowMessage(const std::string&, const std::string& Text, std::optional<std::uintptr_t>) {
  Report(Text);
}

void TApplication::Run() {
  try {
    CreateForms();
    if (fMainForm) RunMainForm();
  } catch (const std::exception& error) {
    Report(error.what());
    fExitCode = 1;
  }
}

// The browser calls once per frame it shows, and not at all while the tab is hidden: the loop is
// turned there, with what the page heard since.
void TApplication::RunMainForm() {
  fRun = std::make_unique<TMainRun>(OpenSurfaceWithRenderer(fOptions, *fMainForm), *fMainForm, fOptions.Loop);
  emscripten_request_animation_frame_loop(OnAnimationFrame, this);
}

// Once over, the last frame stays on the canvas: nothing draws there again but the loop, which
// draws it again when the renderer has a context the browser gave back.
int TApplication::OnAnimationFrame(double, void* Application) {
  TApplication& application = *static_cast<TApplication*>(Application);
  TMainRun& run = *application.fRun;
  run.Loop.Turn(run.Opened.Surface->Pump(std::chrono::milliseconds(0)));
  application.fFrameCount = run.Loop.FrameCount();
  if (!run.Loop.Over()) return EM_TRUE;
  TellPageRunIsOver();
  try {
    application.EndRun(run);
  } catch (const std::exception& error) {
    Report(error.what());
    application.fExitCode = 1;
  }
  return EM_FALSE;
}

}  // namespace framework
