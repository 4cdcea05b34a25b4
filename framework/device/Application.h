// The application object: creates the registered forms, opens the surface the run's options name
// for the main one, and runs the frame loop there until the run is over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Bitmap.h"
#include "core/Form.h"
#include "core/RunOptions.h"

namespace framework {

struct TSurfaceWithRenderer;

class TApplication : public TComponent {
 public:
  // Starts before anything is printed: on Windows it finds the console the program was started from.
  TApplication();
  ~TApplication() override;

  // Starts the platform's services for a run as Options ask; a failure is reported when Run starts.
  void Initialize(const TRunOptions& Options);

  // Registers a form class; Run creates the registered forms in order, stores each in its
  // Reference, and the first becomes the main form. Prepare, when given, sees the form before
  // its OnCreate does.
  template <class TFormClass>
  void CreateForm(TFormClass*& Reference, std::function<void(std::type_identity_t<TFormClass>&)> Prepare = {}) {
    fFormFactories.push_back([this, &Reference, Prepare]() -> TForm* {
      Reference = new TFormClass(this);
      if (Prepare) Prepare(*Reference);
      return Reference;
    });
  }

  // On a desktop, returns when the main window has closed, the frame limit is reached, the program is asked
  // to quit (SIGINT, SIGTERM), someone touched the keyboard or mouse (EndOnInput), or the
  // platform failed (a window lent by another program that goes is one such failure); a failure
  // is reported in one line on standard error and leaves ExitCode non-zero. The forms live on
  // until the application goes. On a web page, where the browser's animation frames drive the
  // run, it returns once they are asked for, and the run ends in one of them.
  void Run();
  int ExitCode() const { return fExitCode; }
  // Kept as frames are drawn where the run goes on after Run returns.
  long long FrameCount() const { return fFrameCount; }
  // The last frame drawn, when the options asked to keep it; empty when no frame was drawn.
  const TBitmap& LastFrame() const { return fLastFrame; }

  // A small message box with an OK button, captioned Caption, with or without Initialize;
  // returns once it is closed. It stays above Owner where that is a native window of this system
  // (an HWND, an X11 window id). Where no box can be shown, Text goes to standard output.
  void ShowMessage(const std::string& Caption, const std::string& Text, std::optional<std::uintptr_t> Owner);

 private:
  // BeforeMainCreated, when given, sees the main form, the run's options applied, before its
  // OnCreate runs.
  void CreateForms(const std::function<void(TForm&)>& BeforeMainCreated = {});
  // Opens the main form's device and the frame loop that runs it there, runs it on a desktop or
  // starts its animation frames on a web page. On a desktop the device is opened before the
  // main form is created, and handed in.
  void RunMainForm();
  void RunMainForm(TSurfaceWithRenderer Opened);
  // Once the loop is over: its frame count, its last frame when asked to keep it, and its figures
  // when asked to time the frames. Throws DeviceError when the run failed.
  struct TMainRun;
  void EndRun(TMainRun& Run);
  // One turn of a run on a web page, and its end once the loop is over; false then.
  static int OnAnimationFrame(double Time, void* Application);

  TRunOptions fOptions;
  std::vector<std::function<TForm*()>> fFormFactories;
  std::string fInitError;
  TForm* fMainForm = nullptr;
  bool fInitialized = false;
  int fExitCode = 0;
  long long fFrameCount = 0;
  TBitmap fLastFrame;
  // A web page's run, which goes on after Run returns.
  std::unique_ptr<TMainRun> fRun;
};

}  // namespace framework
