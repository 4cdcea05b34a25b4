// The application object: creates the registered forms, gives the main one a window and runs
// the message loop until that window closes.
#pragma once

#include <functional>
#include <vector>

#include "framework/core/Form.h"

union SDL_Event;

namespace framework {

class TApplication : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}
  ~TApplication() override;

  // Starts the platform's video and timer services; a failure shows when Run starts.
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

  // Returns when the main window has closed, or when the platform failed; any failure is
  // reported in one line on standard error and leaves ExitCode non-zero.
  void Run();
  int ExitCode() const { return fExitCode; }

 private:
  void CreateForms();
  void RunMessageLoop();
  // False when the event ends the loop.
  bool HandleEvent(const SDL_Event& Event, unsigned WindowId, bool& Exposed);

  std::vector<std::function<TForm*()>> fFormFactories;
  TForm* fMainForm = nullptr;
  bool fInitialized = false;
  int fExitCode = 0;
};

}  // namespace framework
