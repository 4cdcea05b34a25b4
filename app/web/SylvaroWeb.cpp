// Sylvaro as a web page: the meadow on the page's canvas, its options in the address's query.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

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

}  // extern "C"

int main() {
  static framework::TApplication application;
  gApplication = &application;
  const std::unique_ptr<char, decltype(&std::free)> query(AddressQuery(), &std::free);
  TCommandLine line;
  try {
    line = ParsePageQuery(query.get());
  } catch (const TCommandLineError& error) {
    framework::Report(error.what());
    return kBadUsage;
  }
  return RunMeadow(application, line);
}
