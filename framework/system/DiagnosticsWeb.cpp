#include <emscripten/emscripten.h>

#include <string>

#include "system/Diagnostics.h"
#include "system/Process.h"

EM_JS(void, ConsoleInfo, (const char* text), { console.info(UTF8ToString(text)); });

namespace framework {

void Note(std::string_view Message) { ConsoleInfo((process::ProgramName() + ": " + std::string(Message)).c_str()); }

}  // namespace framework
