// The program's output files: a picture or a dump is there whole or not at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace framework {

// Writes Bytes to Path, resolved as files::ResolveOutput resolves it. A descriptor of the
// program (/dev/stdout) is written through, and a file that is not a regular one (a pipe, a
// terminal, a device) is written into. Otherwise a new file is written beside the file Path
// leads to and renamed over it, with the replaced file's permissions, and its owner and group
// where the system allows. On failure the old file stays as it was; throws std::runtime_error
// naming Path and the reason.
void WriteOutputFile(const std::filesystem::path& Path, std::span<const std::byte> Bytes);

}  // namespace framework
