// Run-time lookup of published properties by name, which is all that property animations need.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace framework {

class TPersistent;

struct TPropertyInfo {
  enum class TKind { Float, Integer, Object };
  TKind Kind;
  std::function<void(float)> SetFloat;  // set for Float properties only
  TPersistent* Object = nullptr;        // set for Object properties only
};

// Base of everything that publishes properties. Each class answers for its own properties and
// defers the rest to its base; names are matched without regard to case.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  virtual std::optional<TPropertyInfo> FindProperty(std::string_view Name);
};

bool SameText(std::string_view S1, std::string_view S2);

}  // namespace framework
