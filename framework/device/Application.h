// The application object: creates the registered forms, gives the main one a window and runs
// the message loop until that window closes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Form.h"
#include "core/RunOptions.h"

union SDL_Event;

namespace framework {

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
  // to quit (SIGINT, SIGTERM), someone touched the keyboard or mouse (EndOnInput), or the
  // platform failed (a window lent by another program that goes is one such failure); a failure
  // is reported in one line on standard error and leaves ExitCode non-zero. The forms live on
  // until the application goes.
  void Run();
  int ExitCode() const { return fExitCode; }
  long long FrameCount() const { return fFrameCount; }

 private:
  void CreateForms();
  void RunMessageLoop();
  // False when the event ends the loop.
  bool HandleEvent(const SDL_Event& Event, const class Window* MainWindow, bool& Exposed);
  // With EndOnInput: whether the event tells of someone at the keyboard or the mouse.
  bool IsUserAtTheDesk(const SDL_Event& Event);
  // The main form's client size becomes the window's.
  void FollowClientSize(const class Window& MainWindow);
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
  // Where the pointer was when the first move was heard of, in the window's pixels.
  std::optional<std::pair<int, int>> fPointerStart;
};

}  // namespace framework
