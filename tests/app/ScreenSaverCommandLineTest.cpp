// The screensaver's arguments as Windows and people give them, and the bad ones refused with a
// message that names the argument at fault.
#include "ScreenSaverCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits the text at white space, so a case reads as it would be typed; empty text gives no
// arguments at all. The words stay alive until the parser has returned, since the arguments only
// point into them.
TScreenSaverCommand Parse(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  // Pointers are taken only once the list of words is complete: another push_back could move the
  // strings and leave the earlier pointers dangling.
  for (const std::string& word : words) arguments.push_back(word.c_str());
  return ParseScreenSaverCommandLine(arguments);
}

// What a command asks for, in one line; defaults are left out.
std::string Described(const TScreenSaverCommand& command) {
  std::ostringstream out;
  // Each part brings its own leading space, so parts join in any combination: "/s /monitor:1:42"
  // gives " fullscreen end-on-input monitor=1 seed=42" before the trim.
  if (command.Settings) out << " settings";
  if (command.SettingsOwner) out << " owner=" << *command.SettingsOwner;
  const framework::TRunOptions& run = command.Line.Run;
  if (run.Surface == framework::TSurfaceKind::LentWindow) out << " preview=" << run.LentWindow;
  if (run.FullScreen) out << " fullscreen";
  if (run.Loop.EndOnInput) out << " end-on-input";
  if (command.Share) out << " monitor=" << command.Share->Monitor << " seed=" << command.Share->Seed;
  const std::string text = out.str();
  // The first character is the separator. Empty text is returned as it is, because substr(1) on it
  // would throw std::out_of_range.
  return text.empty() ? text : text.substr(1);
}

TEST(ScreenSaverCommandLineTest, AsksForWhatWindowsMeans) {
  const struct {
    const char* Arguments;
    const char* Expected;
  } cases[] = {
      {"", "settings"},  // opened from Explorer
      {"/c", "settings"},
      {"/C:123", "settings owner=123"},
      {"/c 4294967295", "settings owner=4294967295"},
      {"-c", "settings"},
      {"/s", "fullscreen end-on-input"},
      {"/S", "fullscreen end-on-input"},
      {"-s", "fullscreen end-on-input"},
      {"/p 12345", "preview=12345"},
      {"/P:12345", "preview=12345"},
      {"/p:18446744073709551615", "preview=18446744073709551615"},
      // A copy the screensaver starts for one monitor.
      {"/s /monitor:1:42", "fullscreen end-on-input monitor=1 seed=42"},
      {"/s /monitor:0:18446744073709551615", "fullscreen end-on-input monitor=0 seed=18446744073709551615"},
  };
  for (const auto& c : cases) {
    // A refusal is caught inside the loop, so it is reported with its message and the cases after
    // it still run.
    try {
      EXPECT_EQ(Described(Parse(c.Arguments)), c.Expected) << "'" << c.Arguments << "'";
    } catch (const TCommandLineError& error) {
      ADD_FAILURE() << "'" << c.Arguments << "' refused: " << error.what();
    }
  }
}

// One line that names the argument, so that a person sees at once which word to fix.
TEST(ScreenSaverCommandLineTest, RefusesWhatIsNotAScreensaverArgumentNamingIt) {
  // Named keeps the letters as typed, so /P:0 must come back as /P. The number
  // 18446744073709551616 is one more than 64 unsigned bits can hold.
  const struct {
    const char* Arguments;
    const char* Named;
  } cases[] = {
      {"/p", "/p"},
      {"/p 0", "/p"},
      {"/P:0", "/P"},
      {"/p nonsense", "/p"},
      {"/p:", "/p"},
      {"/p -5", "/p"},
      {"/p 12x", "/p"},
      {"/p 18446744073709551616", "/p"},
      {"/c:window", "/c"},
      {"/s 5", "5"},
      {"/s:5", "/s"},
      {"/p 5 6", "6"},
      {"/s /p 5", "/p"},
      {"/x", "/x"},
      {"/ss", "/ss"},
      {"s", "s"},
      {"--seed 5", "--seed"},
      {"/s /monitor", "/monitor"},
      {"/s /monitor:", "/monitor"},
      {"/s /monitor:1", "/monitor"},
      {"/s /monitor:1:", "/monitor"},
      {"/s /monitor:-1:5", "/monitor"},
      {"/s /monitor:1:5x", "/monitor"},
      {"/s /monitor:1:-5", "/monitor"},
      {"/s /monitor:1:5 6", "6"},
      {"/p 5 /monitor:1:2", "/monitor:1:2"},
      {"/c /monitor:1:2", "/c"},
  };
  for (const auto& c : cases) {
    try {
      const TScreenSaverCommand command = Parse(c.Arguments);
      ADD_FAILURE() << "'" << c.Arguments << "' accepted as " << Described(command);
    } catch (const TCommandLineError& error) {
      const std::string message = error.what();
      // The colon and space belong to the check: without them a message about /ss would also pass
      // for one about /s.
      EXPECT_TRUE(message.starts_with(std::string(c.Named) + ": ")) << "'" << c.Arguments << "': " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// What the screensaver hands a copy is read back as it was meant.
TEST(ScreenSaverCommandLineTest, ReadsBackTheShareItHandsACopy) {
  // The seed is the largest unsigned 64-bit number, so a bit lost on the way through text would
  // show.
  const TMonitorShare share{7, 18'446'744'073'709'551'615U};
  const TScreenSaverCommand command = Parse("/s " + MonitorShareArgument(share));
  // Ends the test when no share was read, since the lines below dereference it.
  ASSERT_TRUE(command.Share);
  EXPECT_EQ(command.Share->Monitor, 7);
  EXPECT_EQ(command.Share->Seed, share.Seed);
}

}  // namespace
