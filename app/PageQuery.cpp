#include "PageQuery.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "OptionValue.h"
#include "Options.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// As a form's fields are encoded: '+' for a space, %XX for a byte; a '%' that starts no escape
// stands for itself.
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

TCommandLine ParsePageQuery(std::string_view Query) {
  if (Query.starts_with('?')) Query.remove_prefix(1);
  TAskedOptions asked;
  while (!Query.empty()) {
    const std::size_t end = std::min(Query.find('&'), Query.size());
    const std::string_view item = Query.substr(0, end);
    Query.remove_prefix(std::min(end + 1, Query.size()));
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::string name = Decoded(item.substr(0, equals));
    // A page has no files to write, no windows of other programs and one renderer, WebGL; its
    // size and full screen are the browser's.
    const TOption* option = FindOption(name, kOnPage);
    if (!option)
      throw TCommandLineError(Quoted(name) + " is not an option of the page, which takes " + OptionNames(kOnPage));
    std::optional<std::string> value;
    if (equals != std::string_view::npos) value = Decoded(item.substr(equals + 1));
    ReadOption(*option, name, value ? std::optional<std::string_view>(*value) : std::nullopt, asked);
  }
  return ResolveOptions(std::move(asked), nullptr);
}
