#include "system/OutputFile.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "system/Files.h"
#include "system/Utf8Path.h"

namespace framework {

namespace {

namespace fs = std::filesystem;

// Random names collide so seldom that meeting this many taken ones means something else is wrong.
constexpr int kNameTries = 100;
// Of the target's name, what goes into the temporary file's, leaving room under the system's
// limit on a name's length.
constexpr std::size_t kNameKept = 64;

std::string RandomEnd() {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  std::string end = ".";
  for (int i = 0; i < 8; ++i) end += kLetters[letter(random)];
  return end;
}

// Hidden, named after what it stands beside, and unique through its random end.
fs::path HiddenBeside(const fs::path& folder, const fs::path::string_type& name, const std::string& end) {
  fs::path hidden = ".";
  hidden += name;
  hidden += end;
  return folder / hidden;
}

// Named after the target so that one left behind by a killed program says whose it was.
fs::path TemporaryBeside(const fs::path& target) {
  return HiddenBeside(target.parent_path(), target.filename().native().substr(0, kNameKept), RandomEnd());
}

// Whether the folder's file system takes both names for one file. Only the folder can say:
// Windows' folders take names whatever their case, and so do some on Linux (FAT, exFAT, ext4
// with casefold), each by its own rules. Where no hidden file can be made, the names are taken
// for one where they differ only in the case of ASCII letters, since refusing loses nothing.
bool OneNameInFolder(const fs::path& folder, const fs::path& first, const fs::path& second) {
  try {
    for (int i = 0; i < kNameTries; ++i) {
      const std::string end = RandomEnd();
      if (const auto probe = files::TemporaryFile::Create(HiddenBeside(folder, first.native(), end))) {
        std::error_code error;
        return fs::exists(HiddenBeside(folder, second.native(), end), error);
      }
    }
  } catch (const std::system_error&) {
  }
  const fs::path::string_type& a = first.native();
  const fs::path::string_type& b = second.native();
  auto lower = [](auto c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](auto x, auto y) { return lower(x) == lower(y); });
}

void ReplaceFile(const fs::path& target, std::span<const std::byte> bytes) {
  for (int i = 0; i < kNameTries; ++i) {
    if (auto temporary = files::TemporaryFile::Create(TemporaryBeside(target))) {
      temporary->Write(bytes);
      temporary->Replace(target);
      return;
    }
  }
  throw std::system_error(std::make_error_code(std::errc::file_exists));
}

}  // namespace

void WriteOutputFile(const fs::path& Path, std::span<const std::byte> Bytes) {
  try {
    const files::OutputTarget target = files::ResolveOutput(Path);
    switch (target.Kind) {
      case files::OutputKind::Descriptor:
        files::WriteThrough(target.Descriptor, Bytes);
        break;
      case files::OutputKind::WriteInto:
        files::WriteInto(target.File, Bytes);
        break;
      case files::OutputKind::Replace:
        ReplaceFile(target.File, Bytes);
        break;
      case files::OutputKind::Folder:
        throw std::system_error(std::make_error_code(std::errc::is_a_directory));
    }
  } catch (const std::system_error& error) {
    throw std::runtime_error("cannot write " + files::Utf8(Path) + ": " + error.code().message());
  }
}

bool OneOutputFile(const fs::path& First, const fs::path& Second) {
  using files::OutputKind;
  try {
    const files::OutputTarget first = files::ResolveOutput(First);
    const files::OutputTarget second = files::ResolveOutput(Second);
    if (first.Kind == OutputKind::Descriptor && second.Kind == OutputKind::Descriptor) return false;
    if (first.Kind == OutputKind::WriteInto || second.Kind == OutputKind::WriteInto) return false;
    // A descriptor's file is reached through its name, which the system leads to that file.
    const fs::path a = first.Kind == OutputKind::Descriptor ? First : first.File;
    const fs::path b = second.Kind == OutputKind::Descriptor ? Second : second.File;
    std::error_code error;
    const fs::file_status status = fs::status(a, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    if (a == b || fs::equivalent(a, b, error)) return true;
    // A file that is there is found by any name the folder takes for it, so only two new names
    // are left to tell apart.
    if (fs::exists(a, error) || fs::exists(b, error)) return false;
    const fs::path folder = a.parent_path();
    if (folder != b.parent_path() && !fs::equivalent(folder, b.parent_path(), error)) return false;
    return OneNameInFolder(folder, a.filename(), b.filename());
  } catch (const std::system_error&) {
    // Each name was found good on its own before; one that has gone bad since fails its write.
    return false;
  }
}

}  // namespace framework
