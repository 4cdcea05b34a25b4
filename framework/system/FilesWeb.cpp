#include <cerrno>
#include <system_error>

#include "system/Files.h"

namespace framework::files {

// A web page has no file system to write to. The page takes no option that names a file, so
// none of this is reached there; it answers as a system without files would.
namespace {
[[noreturn]] void NoFiles() { throw std::system_error(ENOTSUP, std::generic_category()); }
}  // namespace

bool CanWrite(const std::filesystem::path&) { return false; }

OutputTarget ResolveOutput(const std::filesystem::path&) { NoFiles(); }

void WriteInto(const std::filesystem::path&, std::span<const std::byte>) { NoFiles(); }

void WriteThrough(int, std::span<const std::byte>) { NoFiles(); }

void RemoveTemporaryFileFromSignalHandler() {}

struct TemporaryFile::Handle {};

TemporaryFile::TemporaryFile(std::unique_ptr<Handle> Opened) : fHandle(std::move(Opened)) {}
TemporaryFile::TemporaryFile(TemporaryFile&& Other) noexcept = default;
TemporaryFile::~TemporaryFile() = default;

std::optional<TemporaryFile> TemporaryFile::Create(const std::filesystem::path&) { NoFiles(); }

void TemporaryFile::Write(std::span<const std::byte>) { NoFiles(); }

void TemporaryFile::Replace(const std::filesystem::path&) { NoFiles(); }

}  // namespace framework::files
