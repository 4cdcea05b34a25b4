#include "system/OutputFile.h"

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "system/Files.h"

namespace framework {

namespace {

namespace fs = std::filesystem;

// Random names collide so seldom that meeting this many taken ones means something else is wrong.
constexpr int kNameTries = 100;
// Of the target's name, what goes into the temporary file's, leaving room under the system's
// limit on a name's length.
constexpr std::size_t kNameKept = 64;

// Hidden, named after the target so that one left behind by a killed program says whose it was,
// and unique through its random end.
fs::path TemporaryBeside(const fs::path& target) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  std::string end = ".";
  for (int i = 0; i < 8; ++i) end += kLetters[letter(random)];
  fs::path name = ".";
  name += target.filename().native().substr(0, kNameKept);
  name += end;
  return target.parent_path() / name;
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
    if (target.Descriptor) {
      files::WriteThrough(*target.Descriptor, Bytes);
      return;
    }
    std::error_code error;
    const fs::file_status status = fs::status(target.File, error);
    if (status.type() == fs::file_type::none) throw std::system_error(error);
    if (fs::exists(status) && !fs::is_regular_file(status))
      files::WriteInto(target.File, Bytes);
    else
      ReplaceFile(target.File, Bytes);
  } catch (const std::system_error& error) {
    throw std::runtime_error("cannot write " + Path.string() + ": " + error.code().message());
  }
}

}  // namespace framework
