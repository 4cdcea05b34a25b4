#include <emscripten/emscripten.h>

#include <string>

#include "system/Diagnostics.h"
#include "system/Process.h"

EM_JS(void, ConsoleInfo, (const char* text), { console.info(UTF8ToString(text)); });

// The page's script keeps its line (index.html); a page without one has nothing to take back.
EM_JS(void, WithdrawLine, (const char* text), {
  if (Module['withdrawLine']) Module['withdrawLine'](UTF8ToString(text));
});

namespace framework {

// The line as Report wrote it.
void Withdraw(std::string_view Message) {
  WithdrawLine((process::ProgramName() + ": " + std::string(Message)).c_str());
}

void Note(std::string_view Message) { ConsoleInfo((process::ProgramName() + ": " + std::string(Message)).c_str()); }

}  // namespace framework
