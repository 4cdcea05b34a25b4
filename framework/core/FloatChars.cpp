/*
 * Reads a float from the front of a character range and reports where it stopped. With libc++
 * before 17 a scan finds where the number ends and strtof converts that stretch; otherwise
 * std::from_chars does it all.
 */
#include "core/FloatChars.h"

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace framework {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000

namespace {
const char* Digits(const char* first, const char* last) {
  while (first != last && std::isdigit(static_cast<unsigned char>(*first))) ++first;
  return first;
}
}  // namespace

// strtof takes more than from_chars does (leading blanks, a '+', hexadecimal), so it is handed
// only the longest prefix that from_chars would read: -digits[.digits][e[+-]digits].
std::from_chars_result FloatFromChars(const char* First, const char* Last, float& Value) {
  const char* p = First;
  if (p != Last && *p == '-') ++p;
  const char* const whole = p;
  p = Digits(p, Last);
  bool anyDigit = p != whole;
  if (p != Last && *p == '.') {
    const char* const fraction = p + 1;
    const char* const end = Digits(fraction, Last);
    // A point counts only with a digit on at least one side: "5." and ".5" are taken whole, while
    // "." alone fails below.
    if (anyDigit || end != fraction) p = end;
    anyDigit = anyDigit || end != fraction;
  }
  if (!anyDigit) return {First, std::errc::invalid_argument};
  if (p != Last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != Last && (*q == '+' || *q == '-')) ++q;
    const char* const end = Digits(q, Last);
    // An exponent without digits is left unread, so "2e+" gives 2 and stops at the e.
    if (end != q) p = end;
  }
  const std::string text(First, p);
  // strtof leaves errno alone on success, so an old ERANGE would pass for this call's.
  errno = 0;
  const float value = std::strtof(text.c_str(), nullptr);
  if (errno == ERANGE) return {p, std::errc::result_out_of_range};
  Value = value;
  return {p, std::errc()};
}

#else

std::from_chars_result FloatFromChars(const char* First, const char* Last, float& Value) {
  return std::from_chars(First, Last, Value, std::chars_format::general);
}

#endif

}  // namespace framework
