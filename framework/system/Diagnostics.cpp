#include "system/Diagnostics.h"

#include <cstdio>

#include "system/Process.h"

namespace framework {

void Report(std::string_view Message) {
  static const std::string program = process::ProgramName();
  std::fprintf(stderr, "%s: %.*s\n", program.c_str(), static_cast<int>(Message.size()), Message.data());
}

}  // namespace framework
