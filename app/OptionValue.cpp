#include "OptionValue.h"

#include <charconv>
#include <cstddef>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& text, std::string_view prefix, unsigned value, int digits) {
  text += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHexDigits[(value >> shift) & 0xF];
}

// The length of the well-formed UTF-8 sequence at the start of Text and the code point it
// encodes; 0 where it is none (a stray or missing continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF).
std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1FU;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0FU;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07U;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0U) != 0x80U) return 0;
    codePoint = (codePoint << 6U) | (next & 0x3FU);
  }
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

// The marks and embeddings that turn the order of the text after them: a right-to-left override
// in what the user typed would show the rest of the line backwards.
bool IsBidiControl(char32_t codePoint) {
  return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
         (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

}  // namespace

void Bad(std::string_view Option, std::string_view Why) {
  throw TCommandLineError(Shown(Option).append(": ").append(Why));
}

std::string Shown(std::string_view Text) {
  std::string shown;
  shown.reserve(Text.size());
  while (!Text.empty()) {
    const auto byte = static_cast<unsigned char>(Text[0]);
    std::size_t length = 1;
    char32_t codePoint = 0;
    if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte == '\0') {
      shown += "\\0";
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHex(shown, "\\x", byte, 2);
    } else if (byte < 0x80) {
      shown += Text[0];
    } else if ((length = Utf8Sequence(Text, codePoint)) == 0) {
      length = 1;
      AppendHex(shown, "\\x", byte, 2);
    } else if (codePoint < 0xA0 || IsBidiControl(codePoint)) {
      AppendHex(shown, "\\u", codePoint, 4);
    } else {
      shown.append(Text.substr(0, length));
    }
    Text.remove_prefix(length);
  }
  return shown;
}

std::string Quoted(std::string_view Text) {
  std::string quoted(1, '\'');
  quoted.append(Shown(Text)).append(1, '\'');
  return quoted;
}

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
