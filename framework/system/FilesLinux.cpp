#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

// What each signal did before the guard, which it does still.
std::array<struct sigaction, NSIG> gGuarded{};
std::array<bool, NSIG> gIsGuarded{};

bool EndsProgram(int signal) {
  struct sigaction now {};
  sigset_t pending;
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL && sigpending(&pending) == 0 &&
         sigismember(&pending, signal) == 1;
}

// The handler found is the program's to keep: it runs as before, and where it has the signal end
// the program (setting the default back and raising it again, as handlers do that clean up), the
// temporary file goes first. With none, the signal's default ends the program.
void RemoveTemporaryAndGoOn(int signal, siginfo_t* info, void* context) {
  const struct sigaction& found = gGuarded[static_cast<std::size_t>(signal)];
  if (found.sa_handler == SIG_DFL) {
    RemoveTemporaryFileFromSignalHandler();
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  if ((found.sa_flags & SA_SIGINFO) != 0)
    found.sa_sigaction(signal, info, context);
  else
    found.sa_handler(signal);
  if (EndsProgram(signal)) RemoveTemporaryFileFromSignalHandler();
}

// Every signal whose default ends the program: not those that by default stop it, let it go on
// or pass unnoticed, nor SIGKILL, which cannot be caught, nor SIGXFSZ, ignored on purpose. The
// real-time signals the C library keeps for itself refuse a handler of the program's.
bool Guardable(int signal) {
  switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGCONT:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGURG:
    case SIGWINCH:
    case SIGXFSZ:
      return false;
    default:
      return true;
  }
}

// For each temporary file, around whatever is installed as it is made: every signal that ends the
// program takes the file with it; those the program handles or ignores keep their way. A file
// grown past the size limit (ulimit -f) fails to write with that reason rather than ending the
// program.
void GuardTemporaryFile() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction found {};
    if (!Guardable(signal) || sigaction(signal, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) continue;
    const auto index = static_cast<std::size_t>(signal);
    gGuarded[index] = found;
    struct sigaction guard {};
    guard.sa_sigaction = RemoveTemporaryAndGoOn;
    guard.sa_flags = SA_SIGINFO | (found.sa_flags & (SA_RESTART | SA_ONSTACK));
    guard.sa_mask = found.sa_mask;
    gIsGuarded[index] = sigaction(signal, &guard, nullptr) == 0;
  }
}

// Once the file is gone or in its place: the signals go back to what they did.
void LiftGuard() {
  gHasTemporary = 0;
  for (int signal = 1; signal < NSIG; ++signal) {
    const auto index = static_cast<std::size_t>(signal);
    if (std::exchange(gIsGuarded[index], false)) sigaction(signal, &gGuarded[index], nullptr);
  }
}

// As Linux: a name that passes through more links than this fails.
constexpr int kMostLinks = 40;

// The folder where the system shows this program's open descriptors as links; /proc/self and
// /dev/fd lead there.
bool IsOwnDescriptorFolder(const std::filesystem::path& folder) {
  return folder == "/proc/" + std::to_string(getpid()) + "/fd";
}

// The descriptor Name stands for in that folder, which the system spells in plain decimal.
std::optional<int> DescriptorNamed(const std::string& name) {
  int descriptor = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
  if (error != std::errc() || end != name.data() + name.size() || std::to_string(descriptor) != name) return {};
  return descriptor;
}

int WritableDescriptor(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) throw std::system_error(EBADF, std::generic_category());
  return descriptor;
}

std::filesystem::path LinkTarget(const std::filesystem::path& link) {
  std::array<char, PATH_MAX> target{};
  const ssize_t length = readlink(link.c_str(), target.data(), target.size());
  if (length < 0) ThrowErrno();
  if (static_cast<std::size_t>(length) == target.size()) throw std::system_error(ENAMETOOLONG, std::generic_category());
  return std::string(target.data(), static_cast<std::size_t>(length));
}

// A descriptor's link leads nowhere a name can: to the file the descriptor had open, which
// another may have replaced since, or to a pipe, which has no name at all.
std::optional<int> LastNameIsDescriptor(const std::filesystem::path& folder, const std::filesystem::path& name) {
  if (!IsOwnDescriptorFolder(folder)) return {};
  if (const std::optional<int> descriptor = DescriptorNamed(name.native())) return WritableDescriptor(*descriptor);
  return {};
}

}  // namespace

void RemoveTemporaryFileFromSignalHandler() {
  if (gHasTemporary) unlink(gTemporaryPath.data());
}

bool CanWrite(const std::filesystem::path& Path) { return access(Path.c_str(), W_OK) == 0; }

// Name by name, as the kernel walks a path: the folder reached so far never holds a link, so
// ".." is its parent, and what is left to walk takes in the names of each link met.
OutputTarget ResolveOutput(const std::filesystem::path& Path) {
  namespace fs = std::filesystem;
  fs::path at = Path.is_absolute() ? fs::path("/") : fs::current_path();
  std::vector<fs::path> left;  // the names still to walk, the next one last
  auto walkAlso = [&left](const fs::path& path) {
    const fs::path relative = path.relative_path();
    left.insert(left.end(), std::make_reverse_iterator(relative.end()), std::make_reverse_iterator(relative.begin()));
  };
  walkAlso(Path);
  int links = 0;
  while (!left.empty()) {
    const fs::path name = std::move(left.back());
    left.pop_back();
    const bool last = left.empty();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      at = at.parent_path();
      continue;
    }
    if (last)
      if (const std::optional<int> descriptor = LastNameIsDescriptor(at, name))
        return {OutputKind::Descriptor, {}, *descriptor};
    fs::path next = at / name;
    struct stat found {};
    if (lstat(next.c_str(), &found) != 0) {
      if (errno == ENOENT && last) return {OutputKind::Replace, std::move(next)};
      ThrowErrno();
    }
    if (S_ISLNK(found.st_mode)) {
      if (++links > kMostLinks) throw std::system_error(ELOOP, std::generic_category());
      const fs::path target = LinkTarget(next);
      if (target.is_absolute()) at = "/";
      walkAlso(target);
      continue;
    }
    if (!last && !S_ISDIR(found.st_mode)) throw std::system_error(ENOTDIR, std::generic_category());
    if (last && !S_ISDIR(found.st_mode))
      return {S_ISREG(found.st_mode) ? OutputKind::Replace : OutputKind::WriteInto, std::move(next)};
    at = std::move(next);
  }
  return {OutputKind::Folder, std::move(at)};
}

// Text still in the C library's buffers was printed first, so it goes first.
void WriteThrough(int Descriptor, std::span<const std::byte> Bytes) {
  std::fflush(nullptr);
  WriteAll(Descriptor, Bytes);
}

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
  if (Path.native().size() >= gTemporaryPath.size()) throw std::system_error(ENAMETOOLONG, std::generic_category());
  GuardTemporaryFile();
  std::ranges::copy(Path.native(), gTemporaryPath.begin());
  gTemporaryPath[Path.native().size()] = '\0';
  // No signal comes between the file appearing and the handlers knowing it is this program's.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  // O_EXCL refuses any name that is taken, a dangling link included; O_NOFOLLOW says so twice.
  const int descriptor = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  const int error = errno;
  gHasTemporary = descriptor >= 0 ? 1 : 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (descriptor < 0) {
    LiftGuard();
    if (error == EEXIST) return std::nullopt;
    throw std::system_error(error, std::generic_category());
  }
  return TemporaryFile(std::make_unique<Handle>(Handle{Path, descriptor}));
}

TemporaryFile::~TemporaryFile() {
  if (!fHandle) return;
  if (fHandle->Descriptor >= 0) close(fHandle->Descriptor);
  unlink(fHandle->Path.c_str());
  LiftGuard();
}

void TemporaryFile::Write(std::span<const std::byte> Bytes) { WriteAll(fHandle->Descriptor, Bytes); }

// As editors keep them: root may give the file any owner and group, another user only a group
// of its own, and what cannot be kept is this user's, as in any file it makes. The owner goes
// first, since a change of owner clears the set-user-id bit.
void TemporaryFile::Replace(const std::filesystem::path& Target) {
  struct stat replaced {};
  if (stat(Target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
    if (fchown(fHandle->Descriptor, replaced.st_uid, replaced.st_gid) != 0 &&
        fchown(fHandle->Descriptor, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
      // Neither is this user's to give.
    }
    if (fchmod(fHandle->Descriptor, replaced.st_mode & 07777) != 0) ThrowErrno();
  }
  if (fsync(fHandle->Descriptor) != 0) ThrowErrno();
  if (close(std::exchange(fHandle->Descriptor, -1)) != 0) ThrowErrno();
  if (std::rename(fHandle->Path.c_str(), Target.c_str()) != 0) ThrowErrno();
  LiftGuard();
  fHandle.reset();
}

}  // namespace framework::files
