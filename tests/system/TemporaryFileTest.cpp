// The file a run writes beside its output until it renames it into place goes with the run, even
// when a signal ends the program.
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>

#include "system/Files.h"

namespace fs = std::filesystem;
using framework::files::TemporaryFile;

TEST(TemporaryFileTest, ASignalThatEndsTheProgramRemovesItFirst) {
  const std::byte bytes[] = {std::byte{'P'}, std::byte{'N'}, std::byte{'G'}};
  for (const int signal : {SIGHUP, SIGTERM, SIGUSR1, SIGPIPE}) {
    const fs::path folder = fs::path(testing::TempDir()) / ("signal-" + std::to_string(signal));
    fs::remove_all(folder);
    fs::create_directory(folder);
    EXPECT_EXIT(
        {
          auto file = TemporaryFile::Create(folder / ".s.png.tmp");
          file->Write(bytes);
          std::raise(signal);
        },
        testing::KilledBySignal(signal), "")
        << strsignal(signal);
    EXPECT_TRUE(fs::is_empty(folder)) << strsignal(signal) << " left " << fs::directory_iterator(folder)->path();
    fs::remove_all(folder);
  }
}

// Whatever holds the name, a file, a link (even one to nowhere) or a folder, is left as it was.
TEST(TemporaryFileTest, ANameThatIsTakenIsRefusedAndLeftAlone) {
  const fs::path folder = fs::path(testing::TempDir()) / "taken";
  fs::remove_all(folder);
  fs::create_directory(folder);
  fs::create_directory(folder / "folder");
  std::ofstream(folder / "file") << "precious";
  fs::create_symlink("file", folder / "link");
  fs::create_symlink("nowhere", folder / "dangling");
  for (const char* name : {"folder", "file", "link", "dangling"})
    EXPECT_FALSE(TemporaryFile::Create(folder / name)) << name;
  EXPECT_TRUE(fs::is_directory(folder / "folder"));
  EXPECT_EQ(fs::file_size(folder / "file"), 8);
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
  fs::remove_all(folder);
}
