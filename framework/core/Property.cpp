#include "core/Property.h"

#include <algorithm>
#include <cctype>

namespace framework {

std::optional<TPropertyInfo> TPersistent::FindProperty(std::string_view) { return std::nullopt; }

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace framework
