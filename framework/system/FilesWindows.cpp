#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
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

// Why Windows refuses a name, where its own reasons would say only that the name is wrong.
class NameCategory : public std::error_category {
 public:
  enum { kCharacter = 1, kDevice };
  const char* name() const noexcept override { return "Windows names"; }
  std::string message(int Code) const override {
    return Code == kDevice ? "Windows keeps this name for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), "
                             "with any extension; the device alone is written into"
                           : "Windows takes none of < > : \" | ? * or control characters in a name";
  }
};

[[noreturn]] void ThrowBadName(int code) {
  static const NameCategory category;
  throw std::system_error(code, category);
}

// The names of devices that Windows finds in every folder, before any extension.
bool IsDeviceName(std::wstring_view name) {
  // Windows drops spaces before the extension, and what follows the first dot, to find them.
  name = name.substr(0, std::min(name.find(L'.'), name.size()));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  std::wstring upper(name);
  std::ranges::transform(upper, upper.begin(), [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; });
  if (upper == L"CON" || upper == L"PRN" || upper == L"AUX" || upper == L"NUL" || upper == L"CONIN$" ||
      upper == L"CONOUT$")
    return true;
  return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) && upper[3] >= L'1' &&
         upper[3] <= L'9';
}

// The device namespace, \\.\NAME: pipes, NUL, and whatever else drivers name there.
bool InDeviceNamespace(const std::filesystem::path& path) {
  const std::wstring& text = path.native();
  return text.size() > 4 && (text[0] == L'\\' || text[0] == L'/') && (text[1] == L'\\' || text[1] == L'/') &&
         text[2] == L'.' && (text[3] == L'\\' || text[3] == L'/');
}

bool IsPipe(const std::filesystem::path& path) {
  std::wstring text = path.native().substr(0, 9);
  std::ranges::replace(text, L'/', L'\\');
  std::ranges::transform(text, text.begin(), [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; });
  return text == L"\\\\.\\pipe\\";
}

// Names the disk never sees: a character Windows does not take in one, or a device's name with
// more after it, which would write into the device where the user meant a file. The device's
// name alone names the device.
void CheckName(const std::filesystem::path& path) {
  for (const std::filesystem::path& part : path.relative_path())
    for (const wchar_t c : part.native())
      if (c < 32 || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos)
        ThrowBadName(NameCategory::kCharacter);
  const std::wstring name = path.filename().native();
  if (IsDeviceName(name) && name.find(L'.') != std::wstring::npos) ThrowBadName(NameCategory::kDevice);
}

// A file that is written into as it is (a device, a pipe), opened for writing: the same way for
// the check before the run as for the write after it, since a device may take one sharing and
// refuse another.
HANDLE OpenToWriteInto(const std::filesystem::path& path) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether a name leads to something that is there and is no file on a disk. The C library does
// not always know a device for one where Windows gives it a file's attributes, as Wine does a
// Unix device (/dev/null): replacing one would fail, after the run, where writing into it works.
bool IsDevice(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type != FILE_TYPE_DISK;
}

}  // namespace

// Windows has no signals: a quit request overdue ends the program from the console's thread
// while the file is open, which keeps it from being removed; it is left, hidden by its name.
void RemoveTemporaryFileFromSignalHandler() {}

// What Windows allows is in access lists, which only opening tells for sure: a folder is asked
// to take a hidden file that goes as it is closed, a device to open for writing, and a pipe
// only whether it is there, since opening one would take the place of the writer to come.
bool CanWrite(const std::filesystem::path& Path) {
  if (IsPipe(Path)) return WaitNamedPipeW(Path.c_str(), 1) || GetLastError() == ERROR_SEM_TIMEOUT;
  const DWORD attributes = GetFileAttributesW(Path.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const HANDLE file =
      folder ? CreateFileW((Path / (L".sylvaro-can-write-" + std::to_wstring(GetCurrentProcessId()))).c_str(),
                           GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr)
             : OpenToWriteInto(Path);
  if (file == INVALID_HANDLE_VALUE) return folder && GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(file);
  return true;
}

// Windows takes "." and ".." out of a name before it looks at the disk, and follows links as it
// opens a file, one that names no file yet to the file it would create. A device's name, in any
// folder, is the device.
OutputTarget ResolveOutput(const std::filesystem::path& Path) {
  namespace fs = std::filesystem;
  if (InDeviceNamespace(Path)) return {OutputKind::WriteInto, Path};
  CheckName(Path);
  if (std::wstring device = Path.filename().native(); IsDeviceName(device)) {
    while (device.back() == L' ') device.pop_back();
    return {OutputKind::WriteInto, L"\\\\.\\" + device};
  }
  // Windows' limit on the reparse points one name passes through.
  constexpr int kMostLinks = 63;
  fs::path file = fs::absolute(Path).lexically_normal();
  for (int links = 0; fs::is_symlink(file); ++links) {
    if (links == kMostLinks) throw std::system_error(ERROR_CANT_RESOLVE_FILENAME, std::system_category());
    file = (file.parent_path() / fs::read_symlink(file)).lexically_normal();
  }
  file = fs::weakly_canonical(file);
  const fs::file_status status = fs::status(file);
  if (fs::is_directory(status) || !file.has_filename()) return {OutputKind::Folder, file};
  if ((fs::exists(status) && !fs::is_regular_file(status)) || IsDevice(file)) return {OutputKind::WriteInto, file};
  if (!fs::is_directory(file.parent_path())) throw std::system_error(ERROR_PATH_NOT_FOUND, std::system_category());
  return {OutputKind::Replace, file};
}

// Text still in the C library's buffers was printed first, so it goes first.
void WriteThrough(int Descriptor, std::span<const std::byte> Bytes) {
  std::fflush(nullptr);
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(Descriptor));  // NOLINT(performance-no-int-to-ptr)
  if (file == INVALID_HANDLE_VALUE) throw std::system_error(EBADF, std::generic_category());
  WriteAll(file, Bytes);
}

// A pipe whose every instance is taken is waited for, as a writer into a FIFO waits for room.
void WriteInto(const std::filesystem::path& Path, std::span<const std::byte> Bytes) {
  HANDLE file = INVALID_HANDLE_VALUE;
  do {
    file = OpenToWriteInto(Path);
  } while (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY &&
           WaitNamedPipeW(Path.c_str(), NMPWAIT_WAIT_FOREVER));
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
