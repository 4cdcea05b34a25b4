// Whether two outputs of one run would land on one file, so that the second would undo the first.
#pragma once

#include <filesystem>

// Both names resolved as the program will write them: true where both would replace one file,
// however each is spelt (a link to it included, one to a file not there yet too, or another
// name of it), or where one is written through a descriptor into a regular file the other
// would replace. Pipes, terminals and devices are written into, once by each.
bool ReplaceOneFile(const std::filesystem::path& First, const std::filesystem::path& Second);
