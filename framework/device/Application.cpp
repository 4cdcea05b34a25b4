/*
 * Builds the registered forms and closes a run. CreateForms makes the forms in order and gives the
 * first one the run's options; EndRun takes the frame count, the last frame and the timings from
 * the loop and the renderer, which must both still be alive then.
 */
#include "device/Application.h"

#include <cstdio>

#include "core/FrameLoop.h"
#include "device/DeviceError.h"
#include "device/MainRun.h"
#include "system/Process.h"

namespace framework {

namespace {

// What drew the run, so that a fallback shows; then frames, median and 95th-percentile frame
// time, and frames per second.
void ReportFrameStats(const TRenderer& Renderer, TFrameStats& Stats, double FramesPerSecond) {
  std::printf("renderer %s\n", Renderer.Description().c_str());
  if (Stats.Count() == 0) {
    std::printf("frames 0\n");
    return;
  }
  std::printf("frames %lld  median %.2f ms  p95 %.2f ms  fps %.1f\n", Stats.Count(), Stats.Percentile(0.5),
              Stats.Percentile(0.95), FramesPerSecond);
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) { process::AttachConsole(); }

void TApplication::CreateForms(const std::function<void(TForm&)>& BeforeMainCreated) {
  for (auto& create : fFormFactories) {
    TForm* form = create();
    if (!fMainForm) {
      fMainForm = form;
      // Applied after the factory and its Prepare, so the options win over sizes set there, and
      // before AfterConstruction.
      if (fOptions.ClientWidth) form->SetClientWidth(*fOptions.ClientWidth);
      if (fOptions.ClientHeight) form->SetClientHeight(*fOptions.ClientHeight);
      if (fOptions.FullScreen) form->SetFullScreen(true);
      if (BeforeMainCreated) BeforeMainCreated(*form);
    }
    form->AfterConstruction();
  }
}

void TApplication::EndRun(TMainRun& Run) {
  TFrameLoop& loop = Run.Loop;
  TRenderer& renderer = *Run.Opened.Renderer;
  process::LiftQuitDeadline();
  fFrameCount = loop.FrameCount();
  // The count is already stored, so it outlives a failed run; pixels and timings are not asked for
  // then.
  if (loop.ExitCode() != 0) throw DeviceError(loop.Error());
  if (fOptions.KeepLastFrame && fFrameCount > 0) fLastFrame = renderer.ReadPixels();
  if (fOptions.Loop.TimeFrames) ReportFrameStats(renderer, loop.Stats(), loop.FramesPerSecond());
}

}  // namespace framework
