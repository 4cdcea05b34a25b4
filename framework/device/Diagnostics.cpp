/*
 * Writes a message to standard error as one line after the program's name, which is looked up on
 * the first call and kept.
 */
#include "device/Diagnostics.h"

#include <cstdio>

#include "device/Platform.h"

namespace framework {

void Report(std::string_view Message) {
  static const std::string program = platform::ProgramName();
  std::fprintf(stderr, "%s: %.*s\n", program.c_str(), static_cast<int>(Message.size()), Message.data());
}

}  // namespace framework
