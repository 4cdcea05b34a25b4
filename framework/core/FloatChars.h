// std::from_chars for float in the general format, which libc++ gained only in version 17:
// Emscripten's libc++ (13, in Debian's emscripten) has the integer overloads alone. Goes once
// every toolchain the program is built with has it.
#pragma once

#include <charconv>

namespace framework {

// As std::from_chars(First, Last, Value, std::chars_format::general).
std::from_chars_result FloatFromChars(const char* First, const char* Last, float& Value);

}  // namespace framework
