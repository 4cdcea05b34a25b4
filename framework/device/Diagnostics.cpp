#include "framework/device/Diagnostics.h"

#include <cerrno>
#include <cstdio>

namespace framework {

void Report(std::string_view Message) {
  std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(Message.size()), Message.data());
}

}  // namespace framework
