#include "core/Property.h"

#include <algorithm>
#include <cctype>

namespace framework {

std::optional<TPropertyInfo> TPersistent::FindProperty(std::string_view) { return std::nullopt; }

bool SameText(std::string_view S1, std::string_view S2) {
  return std::ranges::equal(S1, S2,
                            [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace framework
