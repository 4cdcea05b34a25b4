// The file system, as the program's output writer needs it. Each system implements it in one
// file: FilesLinux.cpp, FilesWindows.cpp.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace framework::files {

// Whether this user may write Path: into it if it is a file, new files into it if a folder.
bool CanWrite(const std::filesystem::path& Path);

// Where writing to a name leads.
struct OutputTarget {
  // Absolute and through no link: a file that is there, or the name a new one would take in a
  // folder that is there. Empty where Descriptor is set.
  std::filesystem::path File;
  // Where the name is one of this program's open descriptors (/dev/stdout, /dev/fd/N,
  // /proc/self/fd/N), that descriptor, which is written through: at its position, in its mode.
  std::optional<int> Descriptor;
};

// Resolves Path as the system does when it opens it to write: links are followed, one that
// names no file yet to the file it would create, and "." and ".." are taken as the system takes
// them (on Linux ".." goes up from the folder before it, which must be there). Throws
// std::system_error with the system's reason where opening Path would fail, and for a
// descriptor that is not open for writing.
OutputTarget ResolveOutput(const std::filesystem::path& Path);

// Writes Bytes into Path, an existing file that is not a regular one: a pipe, a terminal, a
// device. Throws std::system_error with the system's reason.
void WriteInto(const std::filesystem::path& Path, std::span<const std::byte> Bytes);

// Writes Bytes through Descriptor, after what the program has printed so far. Throws
// std::system_error with the system's reason.
void WriteThrough(int Descriptor, std::span<const std::byte> Bytes);

// Removes the temporary file being written, if one is; only what a signal handler may call.
void RemoveTemporaryFileFromSignalHandler();

// A new file, written in full and then renamed over the file it replaces, so that a reader finds
// the old file or the new one and never a part. Nothing else that holds its name is touched: it
// is created only where no file, link or folder is, and never through a link. It is removed
// when it goes, unless it has replaced its target; where the system has signals, one that ends
// the program removes it first. Failures throw std::system_error with the system's reason.
class TemporaryFile {
 public:
  // Nothing when the name is taken: the caller tries another.
  static std::optional<TemporaryFile> Create(const std::filesystem::path& Path);
  TemporaryFile(TemporaryFile&& Other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  void Write(std::span<const std::byte> Bytes);
  // Gives the file the permissions of Target, where that is a file with POSIX permissions, and
  // its owner and group where the system lets this program give them, puts it on the disk, and
  // renames it over Target.
  void Replace(const std::filesystem::path& Target);

 private:
  struct Handle;
  explicit TemporaryFile(std::unique_ptr<Handle> Opened);
  std::unique_ptr<Handle> fHandle;
};

}  // namespace framework::files
