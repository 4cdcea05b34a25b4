#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <utility>

#include "system/Files.h"

namespace framework::files {

namespace {

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

void WriteAll(int descriptor, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) ThrowErrno();
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

// The temporary file a signal handler removes, in storage fixed beforehand because a handler
// may not allocate. One at a time: the program writes its outputs one after another.
std::array<char, PATH_MAX> gTemporaryPath{};
volatile std::sig_atomic_t gHasTemporary = 0;

void RemoveTemporaryAndEnd(int signal) {
  if (gHasTemporary) unlink(gTemporaryPath.data());
  // SA_RESETHAND has restored the default: once this returns, the signal ends the program.
  std::raise(signal);
}

// Once, before the first temporary file. Signals that end a program take the temporary file
// with them; those the program handles or ignores keep their way. A file grown past the size
// limit (ulimit -f) fails to write with that reason rather than ending the program.
void GuardTemporaryFiles() {
  [[maybe_unused]] static const bool guarded = [] {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU}) {
      struct sigaction action {};
      if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) continue;
      action.sa_handler = RemoveTemporaryAndEnd;
      action.sa_flags = static_cast<int>(SA_RESETHAND);
      sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
}

}  // namespace

bool CanWrite(const std::filesystem::path& Path) { return access(Path.c_str(), W_OK) == 0; }

void WriteInto(const std::filesystem::path& Path, std::span<const std::byte> Bytes) {
  const int descriptor = open(Path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) ThrowErrno();
  try {
    WriteAll(descriptor, Bytes);
  } catch (...) {
    close(descriptor);
    throw;
  }
  if (close(descriptor) != 0) ThrowErrno();
}

struct TemporaryFile::Handle {
  std::filesystem::path Path;
  int Descriptor = -1;
};

TemporaryFile::TemporaryFile(std::unique_ptr<Handle> Opened) : fHandle(std::move(Opened)) {}
TemporaryFile::TemporaryFile(TemporaryFile&& Other) noexcept = default;

std::optional<TemporaryFile> TemporaryFile::Create(const std::filesystem::path& Path) {
  GuardTemporaryFiles();
  if (Path.native().size() >= gTemporaryPath.size()) throw std::system_error(ENAMETOOLONG, std::generic_category());
  // O_EXCL refuses any name that is taken, a dangling link included; O_NOFOLLOW says so twice.
  const int descriptor = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (errno == EEXIST) return std::nullopt;
    ThrowErrno();
  }
  std::ranges::copy(Path.native(), gTemporaryPath.begin());
  gTemporaryPath[Path.native().size()] = '\0';
  gHasTemporary = 1;
  return TemporaryFile(std::make_unique<Handle>(Handle{Path, descriptor}));
}

TemporaryFile::~TemporaryFile() {
  if (!fHandle) return;
  if (fHandle->Descriptor >= 0) close(fHandle->Descriptor);
  unlink(fHandle->Path.c_str());
  gHasTemporary = 0;
}

void TemporaryFile::Write(std::span<const std::byte> Bytes) { WriteAll(fHandle->Descriptor, Bytes); }

void TemporaryFile::Replace(const std::filesystem::path& Target) {
  struct stat replaced {};
  if (stat(Target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
      fchmod(fHandle->Descriptor, replaced.st_mode & 07777) != 0)
    ThrowErrno();
  if (fsync(fHandle->Descriptor) != 0) ThrowErrno();
  if (close(std::exchange(fHandle->Descriptor, -1)) != 0) ThrowErrno();
  if (std::rename(fHandle->Path.c_str(), Target.c_str()) != 0) ThrowErrno();
  gHasTemporary = 0;
  fHandle.reset();
}

}  // namespace framework::files
