// The application object: creates the registered forms, gives the main one a window and runs
// the message loop until that window closes.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Form.h"

union SDL_Event;

namespace framework {

// How Run drives the main form. The defaults make a desktop program: a window, the real-time
// clock, running until the window closes.
struct TRunOptions {
  // Render into a framebuffer of the client size instead of a window; needs no display.
  bool Offscreen = false;
  // Step the animation clock by this much per frame and draw frames as fast as they come,
  // so that a run can be reproduced.
  std::optional<std::chrono::nanoseconds> FixedTick;
  // End after this many frames; none at all only builds the scene.
  std::optional<long long> FrameLimit;
  // Overrides the main form's stored client size (logical units).
  std::optional<int> ClientWidth;
  std::optional<int> ClientHeight;
  // Start covering the monitor, as the main form's FullScreen asks.
  bool FullScreen = false;
  // Where to write the last frame as a PNG, as the user sees it.
  std::string ScreenshotPath;
  // Print frame-time statistics at the end; each frame is then finished before it is timed.
  bool FrameStats = false;
};

class TApplication : public TComponent {
 public:
  // Starts before anything is printed: on Windows it finds the console the program was started from.
  TApplication();
  ~TApplication() override;

  // Must come before Initialize.
  void SetRunOptions(TRunOptions Value) { fOptions = std::move(Value); }

  // Starts the platform's services; a failure is reported when Run starts.
  void Initialize();

  // Registers a form class; Run creates the registered forms in order, stores each in its
  // Reference, and the first becomes the main form.
  template <class TFormClass>
  void CreateForm(TFormClass*& Reference) {
    fFormFactories.push_back([this, &Reference]() -> TForm* {
      Reference = new TFormClass(this);
      return Reference;
    });
  }

  // Returns when the main window has closed, the frame limit is reached, the program is asked
  // to quit (SIGINT, SIGTERM), or the platform failed; a failure is reported in one line on
  // standard error and leaves ExitCode non-zero. The forms live on until the application goes.
  void Run();
  int ExitCode() const { return fExitCode; }
  long long FrameCount() const { return fFrameCount; }

 private:
  void CreateForms();
  void RunMessageLoop();
  // False when the event ends the loop.
  bool HandleEvent(const SDL_Event& Event, const class Window* MainWindow, bool& Exposed);
  // Frames, median and 95th-percentile frame time, and frames per second over the whole run.
  static void ReportFrameStats(class FrameStats& Stats, double Seconds);

  static bool ShowsWindows(std::string_view VideoDriver);

  TRunOptions fOptions;
  std::vector<std::function<TForm*()>> fFormFactories;
  std::string fInitError;
  TForm* fMainForm = nullptr;
  bool fInitialized = false;
  int fExitCode = 0;
  long long fFrameCount = 0;
};

}  // namespace framework
