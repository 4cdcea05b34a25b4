// One-line reports on standard error, prefixed with the program's name.
#pragma once

#include <string_view>

namespace framework {

void Report(std::string_view Message);

}  // namespace framework
