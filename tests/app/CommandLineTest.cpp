// The program's options as a unit: what each good command line asks for, and that each bad one
// is refused with a message that names the option at fault.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What Linux draws with, and Windows.
constexpr framework::TRendererKind kOpenGlOnly[] = {framework::TRendererKind::OpenGl};
constexpr framework::TRendererKind kDirect3dAndOpenGl[] = {framework::TRendererKind::Direct3d11,
                                                           framework::TRendererKind::OpenGl};

std::vector<const char*> Words(const std::vector<std::string>& words) {
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) arguments.push_back(word.c_str());
  return arguments;
}

struct CommandLineCase {
  const char* Arguments;                    // separated by single spaces
  const char* Expected;                     // what Described gives for a good line; the option named for a bad one
  const char* ScreensaverWindow = nullptr;  // what XSCREENSAVER_WINDOW says, where it is set
};

std::string Spelt(const CommandLineCase& c) {
  std::string text = c.Arguments;
  if (c.ScreensaverWindow)
    text.append(text.empty() ? "" : " ").append("XSCREENSAVER_WINDOW=").append(c.ScreensaverWindow);
  return text;
}

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << "'" << Spelt(c) << "'"; }

// "--seed -5" becomes seed_Minus5: the command line, as far as a test name can spell it.
std::string TestName(const testing::TestParamInfo<CommandLineCase>& info) {
  std::string name;
  const std::string spelt = Spelt(info.param);
  std::string_view text = spelt;
  if (text.empty()) return "NoOptions";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (text.substr(i).starts_with("--") && (i == 0 || text[i - 1] == ' '))
      ++i;
    else if (c == '=')
      name += "Eq";
    else if (c == '-' && i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])))
      continue;  // inside an option's name a dash only joins words
    else if (c == '-')
      name += "Minus";
    else if (c == '+')
      name += "Plus";
    else if (c == '.')
      name += "Dot";
    else if (c == '/')
      name += "Slash";
    else
      name += '_';
  }
  return name;
}

// The fields a command line sets, in one line; defaults are left out.
std::string Described(const TCommandLine& line) {
  std::ostringstream out;
  const framework::TRunOptions& run = line.Run;
  if (line.Seed) out << " seed=" << *line.Seed;
  if (run.Loop.FrameLimit) out << " frames=" << *run.Loop.FrameLimit;
  if (run.Loop.FixedTick)
    out << " tick=" << std::chrono::duration_cast<std::chrono::milliseconds>(*run.Loop.FixedTick).count() << "ms";
  if (run.Surface == framework::TSurfaceKind::Offscreen) out << " offscreen";
  if (run.ClientWidth || run.ClientHeight)
    out << " size=" << run.ClientWidth.value_or(-1) << "x" << run.ClientHeight.value_or(-1);
  if (!line.ScreenshotPath.empty()) out << " screenshot=" << line.ScreenshotPath;
  if (!line.DumpScenePath.empty()) out << " dump-scene=" << line.DumpScenePath;
  if (line.Plants) out << " plants=" << *line.Plants;
  if (run.Loop.MaxFramesPerSecond) out << " max-fps=" << *run.Loop.MaxFramesPerSecond;
  if (run.Loop.TimeFrames) out << " stats";
  if (run.Renderer == framework::TRendererKind::OpenGl) out << " renderer=opengl";
  if (run.Renderer == framework::TRendererKind::Direct3d11) out << " renderer=direct3d11";
  if (run.Surface == framework::TSurfaceKind::LentWindow) out << " window=" << run.LentWindow;
  if (run.Surface == framework::TSurfaceKind::RootWindow) out << " root";
  if (line.Help) out << " help";
  if (line.Version) out << " version";
  const std::string text = out.str();
  return text.empty() ? text : text.substr(1);
}

// Output paths are checked against the file system, so every case runs in a fresh folder that
// holds one subfolder and a link to_shot that names shot.png, not there yet, and nothing else.
class CommandLineTest : public testing::TestWithParam<CommandLineCase> {
 protected:
  void SetUp() override {
    fBefore = fs::current_path();
    std::string folder = (fs::temp_directory_path() / "sylvaro-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    fFolder = folder;
    fs::create_directory(fFolder / "a_folder");
    fs::create_symlink("shot.png", fFolder / "to_shot");
    fs::current_path(fFolder);
  }

  void TearDown() override {
    fs::current_path(fBefore);
    if (!fFolder.empty()) fs::remove_all(fFolder);
  }

  static TCommandLine Parse(const CommandLineCase& c) {
    std::vector<std::string> words;
    std::istringstream in(c.Arguments);
    for (std::string word; std::getline(in, word, ' ');) words.push_back(word);
    return ParseCommandLine(Words(words), kOpenGlOnly, c.ScreensaverWindow);
  }

 private:
  fs::path fBefore;
  fs::path fFolder;
};

class GoodCommandLine : public CommandLineTest {};
class BadCommandLine : public CommandLineTest {};

TEST_P(GoodCommandLine, AsksForWhatItSays) {
  try {
    EXPECT_EQ(Described(Parse(GetParam())), GetParam().Expected);
  } catch (const TCommandLineError& error) {
    FAIL() << "refused: " << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    testing::Values(
        CommandLineCase{"", ""},  // the desktop program: window, real clock, no end
        CommandLineCase{"--seed 0", "seed=0"},
        CommandLineCase{"--seed 18446744073709551615", "seed=18446744073709551615"},
        CommandLineCase{"--seed=42", "seed=42"}, CommandLineCase{"--frames 0", "frames=0"},
        CommandLineCase{"--frames 3 --tick-ms 10 --offscreen", "frames=3 tick=10ms offscreen"},
        CommandLineCase{"--tick-ms=1", "tick=1ms"}, CommandLineCase{"--size 320x200", "size=320x200"},
        CommandLineCase{"--size=1x1", "size=1x1"},
        CommandLineCase{"--screenshot shot.png --frames 1", "frames=1 screenshot=shot.png"},
        CommandLineCase{"--screenshot=a_folder/shot.png", "screenshot=a_folder/shot.png"},
        CommandLineCase{"--frames 0 --dump-scene scene.json", "frames=0 dump-scene=scene.json"},
        CommandLineCase{"--screenshot to_shot", "screenshot=to_shot"},
        CommandLineCase{"--screenshot a_folder/../shot.png", "screenshot=a_folder/../shot.png"},
        CommandLineCase{"--plants 0", "plants=0"}, CommandLineCase{"--plants=1000000", "plants=1000000"},
        // The older spelling, which users' scripts and XScreenSaver settings hold.
        CommandLineCase{"--blades 31", "plants=31"}, CommandLineCase{"--blades=31 --plants 5", "plants=5"},
        CommandLineCase{"--max-fps 1", "max-fps=1"}, CommandLineCase{"--max-fps=1000", "max-fps=1000"},
        CommandLineCase{"--tick-ms 10 --max-fps 30 --frames 3", "frames=3 tick=10ms max-fps=30"},
        CommandLineCase{"--stats", "stats"}, CommandLineCase{"--help", "help"}, CommandLineCase{"--version", "version"},
        CommandLineCase{"--renderer auto", ""},
        CommandLineCase{"--renderer=opengl --offscreen", "offscreen renderer=opengl"},
        // Window ids as xwininfo and XScreenSaver write them, and as xdotool does.
        CommandLineCase{"--window-id 0x400001", "window=4194305"}, CommandLineCase{"--window-id=0X1f", "window=31"},
        CommandLineCase{"--window-id 4194305 --frames 2", "frames=2 window=4194305"},
        CommandLineCase{"--root --screenshot shot.png", "screenshot=shot.png root"},
        // The daemon's window stands for --window-id, and wins over the root window.
        CommandLineCase{"", "window=4194305", "0x400001"}, CommandLineCase{"--root", "window=4194305", "0x400001"},
        CommandLineCase{"--window-id 7", "window=7", "0x400001"},
        // A named window wins over the root window in either order: XScreenSaver's settings
        // panel runs its preview so.
        CommandLineCase{"--root --window-id 0x2a", "window=42"}, CommandLineCase{"--window-id 5 --root", "window=5"},
        CommandLineCase{"--offscreen", "offscreen", "0x400001"}, CommandLineCase{"", "", ""},
        // Help and version are answered whatever else the line or the daemon says.
        CommandLineCase{"--help", "help", "window"}, CommandLineCase{"--version --root --window-id 5", "version"}),
    TestName);

// One line that names the option, so that a person sees at once which word to fix.
TEST_P(BadCommandLine, IsRefusedNamingTheOption) {
  try {
    const TCommandLine line = Parse(GetParam());
    FAIL() << "accepted as " << Described(line);
  } catch (const TCommandLineError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(GetParam().Expected), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    testing::Values(
        CommandLineCase{"--bogus", "--bogus"}, CommandLineCase{"meadow", "meadow"}, CommandLineCase{"-h", "-h"},
        CommandLineCase{"--seed 1 --bogus", "--bogus"}, CommandLineCase{"--seed", "--seed"},
        CommandLineCase{"--seed=", "--seed"}, CommandLineCase{"--seed -5", "--seed"},
        CommandLineCase{"--seed +5", "--seed"}, CommandLineCase{"--seed 1.5", "--seed"},
        CommandLineCase{"--seed 0x10", "--seed"}, CommandLineCase{"--seed 18446744073709551616", "--seed"},
        CommandLineCase{"--frames -1", "--frames"}, CommandLineCase{"--frames abc", "--frames"},
        CommandLineCase{"--frames 5x", "--frames"}, CommandLineCase{"--tick-ms 0", "--tick-ms"},
        CommandLineCase{"--tick-ms -10", "--tick-ms"}, CommandLineCase{"--size 0x480", "--size"},
        CommandLineCase{"--size 640x0", "--size"}, CommandLineCase{"--size 640", "--size"},
        CommandLineCase{"--size 640x", "--size"}, CommandLineCase{"--size x480", "--size"},
        CommandLineCase{"--size 640x480x2", "--size"}, CommandLineCase{"--size 640X480", "--size"},
        CommandLineCase{"--plants -1", "--plants: must be at least 0"},
        CommandLineCase{"--plants 1000001", "--plants: must be at most 1000000"},
        CommandLineCase{"--blades many", "--blades: 'many' is not a whole number"},
        CommandLineCase{"--max-fps 0", "--max-fps: must be at least 1"},
        CommandLineCase{"--max-fps 1001", "--max-fps: must be at most 1000"},
        CommandLineCase{"--max-fps 2.5", "--max-fps"}, CommandLineCase{"--max-fps", "--max-fps: needs a value"},
        // What the user typed is shown whole on the one line, whatever bytes it holds.
        CommandLineCase{"--seed 1\n2", "--seed: '1\\n2' is not a whole number"},
        CommandLineCase{"--bo\x01gus", "--bo\\x01gus: unknown option"},
        CommandLineCase{"--offscreen=yes", "--offscreen"}, CommandLineCase{"--stats=1", "--stats"},
        CommandLineCase{"--renderer", "--renderer"}, CommandLineCase{"--renderer vulkan", "--renderer"},
        CommandLineCase{"--renderer OpenGL", "--renderer"},
        // A system that draws with OpenGL alone, as Linux does.
        CommandLineCase{"--renderer direct3d11", "--renderer"}, CommandLineCase{"--help=me", "--help"},
        CommandLineCase{"--screenshot no_such_folder/shot.png", "--screenshot"},
        CommandLineCase{"--screenshot a_folder", "--screenshot"}, CommandLineCase{"--dump-scene=", "--dump-scene"},
        CommandLineCase{"--dump-scene .", "--dump-scene"},
        // ".." goes up from the folder before it, which must be there.
        CommandLineCase{"--screenshot no_such_folder/../shot.png", "--screenshot"},
        // Two outputs that would replace one file, however it is spelt: a link that names it
        // before it is there included.
        CommandLineCase{"--screenshot shot.png --dump-scene to_shot", "--dump-scene"},
        CommandLineCase{"--screenshot to_shot --dump-scene a_folder/../shot.png", "--dump-scene"},
        // A picture of no frame would be a picture of nothing, whichever option comes first.
        CommandLineCase{"--frames 0 --screenshot shot.png", "--screenshot"},
        CommandLineCase{"--screenshot shot.png --frames 0", "--screenshot"},
        CommandLineCase{"--window-id", "--window-id"}, CommandLineCase{"--window-id=", "--window-id"},
        CommandLineCase{"--window-id 0", "--window-id"}, CommandLineCase{"--window-id 0x", "--window-id"},
        CommandLineCase{"--window-id -1", "--window-id"}, CommandLineCase{"--window-id +1", "--window-id"},
        CommandLineCase{"--window-id 0x-1", "--window-id"}, CommandLineCase{"--window-id 0x4g", "--window-id"},
        CommandLineCase{"--window-id 12.5", "--window-id"},
        CommandLineCase{"--window-id 0x10000000000000000", "--window-id"}, CommandLineCase{"--root=yes", "--root"},
        // A lent window keeps its own size, and drawing in one opens no other.
        CommandLineCase{"--window-id 5 --offscreen", "--window-id"}, CommandLineCase{"--offscreen --root", "--root"},
        CommandLineCase{"--window-id 5 --size 320x200", "--size"},
        CommandLineCase{"--root --fullscreen", "--fullscreen"}, CommandLineCase{"", "XSCREENSAVER_WINDOW", "window"},
        CommandLineCase{"", "XSCREENSAVER_WINDOW", "0"}, CommandLineCase{"--root --size 320x200", "--size", "0x400001"},
        CommandLineCase{"--fullscreen", "--fullscreen", "0x400001"}),
    TestName);

// The program's entry names what its system draws with: --renderer takes those and auto, and
// refuses the rest before anything opens.
TEST(RendererChoice, TakesWhatTheSystemDrawsWith) {
  using framework::TRendererKind;
  struct Case {
    std::span<const TRendererKind> System;
    std::string Name;
    std::optional<TRendererKind> Chosen;  // nothing: refused
  };
  const Case cases[] = {
      {kOpenGlOnly, "auto", TRendererKind::Auto},
      {kOpenGlOnly, "opengl", TRendererKind::OpenGl},
      {kOpenGlOnly, "direct3d11", std::nullopt},
      {kDirect3dAndOpenGl, "direct3d11", TRendererKind::Direct3d11},
      {kDirect3dAndOpenGl, "opengl", TRendererKind::OpenGl},
      {kDirect3dAndOpenGl, "auto", TRendererKind::Auto},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> words = {"--renderer", c.Name};
    try {
      const TCommandLine line = ParseCommandLine(Words(words), c.System);
      EXPECT_EQ(std::optional(line.Run.Renderer), c.Chosen) << c.Name;
    } catch (const TCommandLineError& error) {
      EXPECT_FALSE(c.Chosen) << c.Name << " refused: " << error.what();
      EXPECT_NE(std::string(error.what()).find("direct3d11 draws only on Windows"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
