#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "system/Files.h"

namespace framework::files {

namespace {

[[noreturn]] void ThrowLastError() {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}

void WriteAll(HANDLE file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    if (!WriteFile(file, bytes.data(), size, &written, nullptr)) ThrowLastError();
    bytes = bytes.subspan(written);
  }
}

}  // namespace

// Windows has no signals: a quit request overdue ends the program from the console's thread
// while the file is open, which keeps it from being removed; it is left, hidden by its name.
void RemoveTemporaryFileFromSignalHandler() {}

bool CanWrite(const std::filesystem::path& Path) {
  constexpr int kWrite = 2;
  return _waccess(Path.c_str(), kWrite) == 0;
}

// Windows takes "." and ".." out of a name before it looks at the disk, and follows links as it
// opens a file, one that names no file yet to the file it would create.
OutputTarget ResolveOutput(const std::filesystem::path& Path) {
  namespace fs = std::filesystem;
  // Windows' limit on the reparse points one name passes through.
  constexpr int kMostLinks = 63;
  fs::path file = fs::absolute(Path).lexically_normal();
  for (int links = 0; fs::is_symlink(file); ++links) {
    if (links == kMostLinks) throw std::system_error(ERROR_CANT_RESOLVE_FILENAME, std::system_category());
    file = (file.parent_path() / fs::read_symlink(file)).lexically_normal();
  }
  return {fs::weakly_canonical(file), std::nullopt};
}

// Text still in the C library's buffers was printed first, so it goes first.
void WriteThrough(int Descriptor, std::span<const std::byte> Bytes) {
  std::fflush(nullptr);
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(Descriptor));
  if (file == INVALID_HANDLE_VALUE) throw std::system_error(EBADF, std::generic_category());
  WriteAll(file, Bytes);
}

void WriteInto(const std::filesystem::path& Path, std::span<const std::byte> Bytes) {
  const HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastError();
  try {
    WriteAll(file, Bytes);
  } catch (...) {
    CloseHandle(file);
    throw;
  }
  if (!CloseHandle(file)) ThrowLastError();
}

struct TemporaryFile::Handle {
  std::filesystem::path Path;
  HANDLE File = INVALID_HANDLE_VALUE;
};

TemporaryFile::TemporaryFile(std::unique_ptr<Handle> Opened) : fHandle(std::move(Opened)) {}
TemporaryFile::TemporaryFile(TemporaryFile&& Other) noexcept = default;

std::optional<TemporaryFile> TemporaryFile::Create(const std::filesystem::path& Path) {
  // CREATE_NEW refuses any name that is taken, a link's included.
  const HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return std::nullopt;
    ThrowLastError();
  }
  return TemporaryFile(std::make_unique<Handle>(Handle{Path, file}));
}

TemporaryFile::~TemporaryFile() {
  if (!fHandle) return;
  if (fHandle->File != INVALID_HANDLE_VALUE) CloseHandle(fHandle->File);
  DeleteFileW(fHandle->Path.c_str());
}

void TemporaryFile::Write(std::span<const std::byte> Bytes) { WriteAll(fHandle->File, Bytes); }

// Permissions here are access lists, mostly inherited from the folder, as the new file inherits
// them; its owner is the user who runs the program.
void TemporaryFile::Replace(const std::filesystem::path& Target) {
  if (!FlushFileBuffers(fHandle->File)) ThrowLastError();
  if (!CloseHandle(std::exchange(fHandle->File, INVALID_HANDLE_VALUE))) ThrowLastError();
  if (!MoveFileExW(fHandle->Path.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastError();
  fHandle.reset();
}

}  // namespace framework::files
