/*
 * Ends a property lookup that no derived class answered, and compares names without regard to
 * case.
 */
#include "core/Property.h"

#include <algorithm>
#include <cctype>

namespace framework {

std::optional<TPropertyInfo> TPersistent::FindProperty(std::string_view) { return std::nullopt; }

bool SameText(std::string_view S1, std::string_view S2) {
  // Names of different lengths never match; unsigned char keeps tolower's argument in its valid
  // range.
  return std::equal(S1.begin(), S1.end(), S2.begin(), S2.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace framework
