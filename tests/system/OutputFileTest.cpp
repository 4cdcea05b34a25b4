// Where an output lands: names are resolved as the system resolves them, descriptors the program
// holds are written through, and a replaced file keeps what the system lets it keep.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/Files.h"
#include "system/OutputFile.h"

namespace fs = std::filesystem;
using framework::WriteOutputFile;
using framework::files::OutputKind;

namespace {

const std::byte kBytes[] = {std::byte{'N'}, std::byte{'E'}, std::byte{'W'}};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test in a fresh folder of its own, which is the current one.
class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    fBefore = fs::current_path();
    std::string folder = (fs::temp_directory_path() / "sylvaro-output-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    fFolder = folder;
    fs::current_path(fFolder);
  }

  void TearDown() override {
    fs::current_path(fBefore);
    if (!fFolder.empty()) fs::remove_all(fFolder);
  }

 private:
  fs::path fBefore;
  fs::path fFolder;
};

// As `program --dump-scene /dev/stdout >>log` hands it: a descriptor into a regular file, which
// is written at its position and in its mode, never replaced.
TEST_F(OutputFileTest, ADescriptorOfTheProgramIsWrittenThroughAtItsPositionAndInItsMode) {
  struct Case {
    const char* What;
    int Flags;
    off_t Position;
    const char* Expected;
  };
  for (const Case& c :
       {Case{"appended", O_WRONLY | O_APPEND, 0, "previousNEW"}, Case{"at its position", O_RDWR, 4, "prevNEWs"}}) {
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
      std::ofstream("log") << "previous";
      struct stat before {};
      ASSERT_EQ(stat("log", &before), 0);
      const int descriptor = open("log", c.Flags | O_CLOEXEC);
      ASSERT_GE(descriptor, 0);
      ASSERT_EQ(lseek(descriptor, c.Position, SEEK_SET), c.Position);
      const std::string name = folder + std::to_string(descriptor);
      EXPECT_NO_THROW(WriteOutputFile(name, kBytes)) << name;
      close(descriptor);
      EXPECT_EQ(Read("log"), c.Expected) << c.What << " through " << name;
      struct stat after {};
      ASSERT_EQ(stat("log", &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << name << " replaced the file";
    }
  }
}

TEST_F(OutputFileTest, ADescriptorOpenOnlyForReadingIsNotWritten) {
  std::ofstream("log") << "previous";
  const int descriptor = open("log", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  EXPECT_THROW(WriteOutputFile("/dev/fd/" + std::to_string(descriptor), kBytes), std::runtime_error);
  close(descriptor);
  EXPECT_EQ(Read("log"), "previous");
}

// What a name is decides how it is written, for the check before a run and the writer after it
// alike.
TEST_F(OutputFileTest, ANameLeadsToTheKindOfOutputThatDecidesHowItIsWritten) {
  fs::create_directory("folder");
  std::ofstream("there.png") << "OLD";
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  fs::create_symlink("folder", "to_folder");
  fs::create_symlink("fifo", "to_fifo");
  const int descriptor = open("there.png", O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  const std::string ownDescriptor = "/dev/fd/" + std::to_string(descriptor);
  const struct {
    std::string Name;
    OutputKind Kind;
  } cases[] = {
      {"new.png", OutputKind::Replace},
      {"there.png", OutputKind::Replace},
      {"folder/../new.png", OutputKind::Replace},
      {"folder", OutputKind::Folder},
      {"to_folder", OutputKind::Folder},
      {"folder/..", OutputKind::Folder},
      {"", OutputKind::Folder},
      {"fifo", OutputKind::WriteInto},
      {"to_fifo", OutputKind::WriteInto},
      {"/dev/null", OutputKind::WriteInto},
      {ownDescriptor, OutputKind::Descriptor},
  };
  for (const auto& c : cases) {
    const framework::files::OutputTarget target = framework::files::ResolveOutput(c.Name);
    EXPECT_EQ(static_cast<int>(target.Kind), static_cast<int>(c.Kind)) << "'" << c.Name << "'";
    if (c.Kind == OutputKind::Descriptor) {
      EXPECT_EQ(target.Descriptor, descriptor);
    }
  }
  close(descriptor);
}

// Names are compared as the folder takes them: this one, like Linux's usual file systems, tells
// letter cases apart, and asking it leaves nothing behind. (A folder that does not is tried
// under Wine, whose folders are Windows'.)
TEST_F(OutputFileTest, TwoOutputsAreOneFileWhereTheFolderTakesBothNamesForIt) {
  fs::create_directory("folder");
  std::ofstream("there.png") << "OLD";
  fs::create_symlink("new.png", "to_new");
  const struct {
    const char* First;
    const char* Second;
    bool One;
  } cases[] = {
      {"new.png", "new.png", true},         {"new.png", "folder/../new.png", true}, {"new.png", "to_new", true},
      {"there.png", "./there.png", true},   {"new.png", "NEW.PNG", false},          {"there.png", "THERE.PNG", false},
      {"new.png", "folder/new.png", false}, {"/dev/null", "/dev/null", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(framework::OneOutputFile(c.First, c.Second), c.One) << c.First << " and " << c.Second;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{"folder", "there.png", "to_new"}));
}

// A link that names no file yet leads where a program opening it would create the file.
TEST_F(OutputFileTest, ADanglingLinkIsFollowedToTheFileItNames) {
  fs::create_directory("folder");
  fs::create_symlink("folder/shot.png", "link.png");
  WriteOutputFile("link.png", kBytes);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("link.png"))) << "the link was replaced";
  EXPECT_EQ(Read("folder/shot.png"), "NEW");
}

// ".." goes up from the folder it follows, so that folder must be there.
TEST_F(OutputFileTest, AFolderOnTheWayThatIsNotThereFailsTheWrite) {
  fs::create_directory("folder");
  fs::create_symlink("nowhere/shot.png", "link.png");
  for (const char* name : {"nodir/../x.png", "link.png", "folder/nodir/../../x.png"})
    EXPECT_THROW(WriteOutputFile(name, kBytes), std::runtime_error) << name;
  EXPECT_FALSE(fs::exists("x.png"));
  WriteOutputFile("folder/../x.png", kBytes);
  EXPECT_EQ(Read("x.png"), "NEW");
}

// As editors do. Only root may give a file to another user.
TEST_F(OutputFileTest, AReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, the only user who may keep another user's file theirs";
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;
  std::ofstream("shot.png") << "old";
  ASSERT_EQ(chown("shot.png", kNobody, kNogroup), 0);
  ASSERT_EQ(chmod("shot.png", 0640), 0);
  WriteOutputFile("shot.png", kBytes);
  struct stat replaced {};
  ASSERT_EQ(stat("shot.png", &replaced), 0);
  EXPECT_EQ(Read("shot.png"), "NEW");
  EXPECT_EQ(replaced.st_uid, kNobody);
  EXPECT_EQ(replaced.st_gid, kNogroup);
  EXPECT_EQ(replaced.st_mode & 07777, 0640U);
}

}  // namespace
