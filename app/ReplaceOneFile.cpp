#include "ReplaceOneFile.h"

#include <system_error>

#include "system/Files.h"

bool ReplaceOneFile(const std::filesystem::path& First, const std::filesystem::path& Second) {
  namespace fs = std::filesystem;
  using framework::files::OutputTarget;
  try {
    const OutputTarget first = framework::files::ResolveOutput(First);
    const OutputTarget second = framework::files::ResolveOutput(Second);
    if (first.Descriptor && second.Descriptor) return false;
    // A descriptor's file is reached through its name, which the system leads to that file.
    const fs::path a = first.Descriptor ? First : first.File;
    const fs::path b = second.Descriptor ? Second : second.File;
    std::error_code error;
    const fs::file_status status = fs::status(a, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    return a == b || fs::equivalent(a, b, error);
  } catch (const std::system_error&) {
    // Each name was found good on its own before; one that has gone bad since fails its write.
    return false;
  }
}
