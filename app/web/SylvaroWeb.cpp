// Sylvaro as a web page: the meadow on the page's canvas, its options in the address's query.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Options.h"
#include "PageQuery.h"
#include "SceneDump.h"
#include "Startup.h"
#include "core/Random.h"
#include "device/Application.h"
#include "principale.h"
#include "system/Diagnostics.h"

EM_JS(char*, AddressQuery, (), { return allocateUTF8(location.search); });

namespace {

// The page's run goes on in the browser's animation frames after main returns.
framework::TApplication* gApplication = nullptr;
// A run of a set number of frames is a record of its options, which the settings panel leaves be.
bool gRunHasFrameLimit = false;

}  // namespace

// What a page's tests and benchmarks ask of it: the frames drawn so far, and the scene's state as
// --dump-scene writes it.
extern "C" {

EMSCRIPTEN_KEEPALIVE double SylvaroFrameCount() {
  return gApplication ? static_cast<double>(gApplication->FrameCount()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* SylvaroSceneDump() {
  static std::string text;
  text = fPrincipale && gApplication
             ? SceneDumpText(DumpScene(*fPrincipale, framework::RandSeed(), gApplication->FrameCount()))
             : std::string();
  return text.c_str();
}

// What the page's settings panel (index.html) offers and does: the options a screensaver's settings
// offer too, as the page's query names and bounds them, in JSON; and the meadow's pause.
EMSCRIPTEN_KEEPALIVE const char* SylvaroSettings() {
  static const std::string text = [] {
    TSceneJson settings = TSceneJson::array();
    for (const TOption& option : Options())
      if ((option.Places & kOnPage) != 0 && (option.Places & kInScreenSaverSettings) != 0)
        settings.push_back({{"name", std::string(option.Name)},
                            {"help", OptionHelp(option)},
                            {"least", option.Least},
                            {"most", option.Most}});
    return settings.dump();
  }();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int SylvaroOffersSettings() { return gRunHasFrameLimit ? 0 : 1; }

EMSCRIPTEN_KEEPALIVE int SylvaroPaused() { return fPrincipale && fPrincipale->AnimationClock().Paused() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void SylvaroSetPaused(int Paused) {
  if (fPrincipale) fPrincipale->AnimationClock().SetPaused(Paused != 0);
}

}  // extern "C"

int main() {
  static framework::TApplication application;
  gApplication = &application;
  const std::unique_ptr<char, decltype(&std::free)> query(AddressQuery(), &std::free);
  // A visitor who mistyped the address still came for the meadow: the line says what is wrong,
  // over a meadow drawn with the defaults.
  TCommandLine line;
  try {
    line = ParsePageQuery(query.get());
  } catch (const TCommandLineError& error) {
    framework::Report(error.what());
    line = ParsePageQuery({});
  }
  gRunHasFrameLimit = line.Run.Loop.FrameLimit.has_value();
  return RunMeadow(application, line);
}
