// What every option parser shares: how a bad option is refused, how what the user typed is shown
// in that refusal, and how a window handed over by another program is read.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A bad option or value; the message names the option.
struct TCommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws TCommandLineError "Option: Why", Option shown as Shown shows it.
[[noreturn]] void Bad(std::string_view Option, std::string_view Why);

// Text as a one-line message can show it whole: a control character, a NUL or a byte that is not
// UTF-8 would end the line, cut it or eat the letters after it, so each is written as an escape
// (\n, \t, \r, \0, \xHH; \u0085 for a control character beyond ASCII), as is a bidirectional
// control, which would turn the order of the line after it (\u202E); everything else as it is.
std::string Shown(std::string_view Text);

// Shown text in single quotes, as a message shows what the user typed.
std::string Quoted(std::string_view Text);

// Decimal, or hexadecimal after 0x, as X11 tools and screensaver daemons write window ids and
// Windows hands over its HWNDs; 0 is no window at all.
std::uintptr_t WindowHandle(std::string_view Option, std::string_view Text);
