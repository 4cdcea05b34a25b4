// Names travel inside the program as UTF-8, whatever the system's code page: they become paths
// only where a file is opened, and text again where a message shows them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace framework::files {

// On Linux the bytes as they are; on Windows the UTF-16 name they spell.
inline std::filesystem::path PathFromUtf8(std::string_view Text) { return {std::u8string(Text.begin(), Text.end())}; }

inline std::string Utf8(const std::filesystem::path& Path) {
  const std::u8string text = Path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace framework::files
