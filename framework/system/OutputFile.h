// The program's output files: a picture or a dump is there whole or not at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace framework {

// Writes Bytes to Path as files::ResolveOutput finds it. A descriptor of the program
// (/dev/stdout) is written through, and a file that is not a regular one (a pipe, a terminal, a
// device) is written into. Otherwise a new file is written beside the file Path leads to and
// renamed over it, with the replaced file's permissions, and its owner and group where the
// system allows. On failure the old file stays as it was; throws std::runtime_error naming Path
// and the reason.
void WriteOutputFile(const std::filesystem::path& Path, std::span<const std::byte> Bytes);

// Whether two outputs of one run would land on one file, so that the second would undo the
// first: both would replace one file, however each is spelt (a link to it included, one to a
// file not there yet too, another name of it, or, in a folder whose file system takes names
// whatever their letter case, a name that differs only in case), or one is written through a
// descriptor into a regular file the other would replace. Pipes, terminals and devices are
// written into, once by each. Two new names in one folder are told apart by asking the folder:
// a hidden file named after the first is made there for a moment.
bool OneOutputFile(const std::filesystem::path& First, const std::filesystem::path& Second);

}  // namespace framework
