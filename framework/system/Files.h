// The file system, as the program's output writer needs it. Each system implements it in one
// file: FilesLinux.cpp, FilesWindows.cpp.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace framework::files {

// Whether this user may write Path: into it if it is a file, a pipe or a device, new files into
// it if a folder.
bool CanWrite(const std::filesystem::path& Path);

// What writing to a name does, decided once for the check before the run and the writer after it.
enum class OutputKind {
  // A regular file, or nothing yet: a new file is written beside it and renamed over it.
  Replace,
  // A pipe, a terminal or a device (on Windows NUL, CON, \\.\pipe\NAME): written into as it is.
  WriteInto,
  // One of this program's open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N): written
  // through, at its position, in its mode.
  Descriptor,
  // A folder, or no name at all: nothing can be written there.
  Folder,
};

// Where writing to a name leads.
struct OutputTarget {
  OutputKind Kind = OutputKind::Replace;
  // Absolute and through no link: what is there, or the name a new file would take in a folder
  // that is there. Empty for a descriptor.
  std::filesystem::path File;
  // The descriptor written through, for OutputKind::Descriptor.
  int Descriptor = -1;
};

// Resolves Path as the system does when it opens it to write: links are followed, one that
// names no file yet to the file it would create, and "." and ".." are taken as the system takes
// them (on Linux ".." goes up from the folder before it, which must be there). Throws
// std::system_error with the system's reason where opening Path would fail, for a name the
// system refuses (on Windows, a name kept for a device, or one with a character it does not
// take), and for a descriptor that is not open for writing.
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
