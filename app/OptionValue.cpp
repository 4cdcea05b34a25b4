#include "OptionValue.h"

#include <charconv>

void Bad(std::string_view Option, std::string_view Why) {
  throw TCommandLineError(std::string(Option).append(": ").append(Why));
}

std::string Quoted(std::string_view Text) { return std::string("'").append(Text).append("'"); }

std::uintptr_t WindowHandle(std::string_view Option, std::string_view Text) {
  std::string_view digits = Text;
  int base = 10;
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    digits.remove_prefix(2);
    base = 16;
  }
  std::uintptr_t handle = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), handle, base);
  if (error == std::errc::result_out_of_range) Bad(Option, Quoted(Text) + " is too large to be a window id");
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || handle == 0)
    Bad(Option, Quoted(Text) + " is not a window id (decimal, or hexadecimal after 0x)");
  return handle;
}
