// What both entries' option parsers share: how a bad option is refused, and how a window
// handed over by another program is read.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A bad option or value; the message names the option.
struct TCommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws TCommandLineError "Option: Why".
[[noreturn]] void Bad(std::string_view Option, std::string_view Why);

// Text in single quotes, as a message shows what the user typed.
std::string Quoted(std::string_view Text);

// Decimal, or hexadecimal after 0x, as X11 tools and screensaver daemons write window ids and
// Windows hands over its HWNDs; 0 is no window at all.
std::uintptr_t WindowHandle(std::string_view Option, std::string_view Text);
