// The options table against what is written from it and beside it: the help lists every option of
// the command line within a terminal's width, with the table's numbers; XScreenSaver's description
// of the module offers exactly the options a screensaver's settings may set, as the table offers
// them, and the command XScreenSaver writes from it runs with what its sliders show.
#include "Options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Settings.h"
#include "principale.h"

namespace {

TEST(OptionsTest, TheHelpListsEveryOptionOfTheCommandLineWithinEightyColumns) {
  const std::string help = OptionsHelp();
  for (const TOption& option : Options()) {
    EXPECT_EQ(help.find("  --" + std::string(option.Name) + (option.ValueName.empty() ? "" : " ")) != std::string::npos,
              (option.Places & kOnCommandLine) != 0)
        << option.Name;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79U) << line;
  EXPECT_EQ(help.find('{'), std::string::npos) << "a number the help names is not in the table:\n" << help;
  EXPECT_NE(help.find("number of plants (default 600, at most 1000000)"), std::string::npos) << help;
  EXPECT_EQ(help.find("--blades"), std::string::npos) << "the older spelling is not taught";
}

// Runs that set no number of plants (the page's) draw the scene's own.
TEST(OptionsTest, TheScenesOwnNumberOfPlantsIsTheDefault) {
  const TfPrincipale scene(nullptr);
  EXPECT_EQ(static_cast<std::uint64_t>(scene.BladeCount()), FindOption("plants", kOnCommandLine)->Default);
}

struct TSlider {
  std::string Name;
  std::uint64_t Low = 0;
  std::uint64_t High = 0;
  std::uint64_t Start = 0;
};

struct TDescription {
  std::vector<std::string> Command;
  std::vector<TSlider> Sliders;
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TDescription ReadDescription() {
  std::ifstream file(SYLVARO_SOURCE_DIR "/app/sylvaro.xml");
  EXPECT_TRUE(file) << "cannot read the XScreenSaver description";
  std::stringstream text;
  text << file.rdbuf();
  const std::string xml = text.str();
  TDescription description;
  std::smatch command;
  if (std::regex_search(xml, command, std::regex(R"re(<command arg="([^"]*)"/>)re")))
    description.Command = Words(command[1]);
  const std::regex slider(R"re(<number[^>]*arg="--([a-z-]+) %"[^>]*low="(\d+)" high="(\d+)" default="(\d+)")re");
  for (std::sregex_iterator i(xml.begin(), xml.end(), slider), end; i != end; ++i)
    description.Sliders.push_back({(*i)[1], std::stoull((*i)[2]), std::stoull((*i)[3]), std::stoull((*i)[4])});
  return description;
}

TEST(OptionsTest, XScreenSaversSettingsOfferWhatTheTableOffers) {
  const TDescription description = ReadDescription();
  ASSERT_FALSE(description.Command.empty()) << "the description gives no command";
  std::map<std::string, int> offered;
  for (const TSlider& slider : description.Sliders) {
    ++offered[slider.Name];
    const TOption* option = FindOption(slider.Name, kInScreenSaverSettings);
    ASSERT_NE(option, nullptr) << "--" << slider.Name << " is no option a screensaver's settings may set";
    EXPECT_EQ(option->Name, slider.Name) << "the slider writes an older spelling";
    EXPECT_EQ(slider.Low, option->Offered.Least) << slider.Name;
    EXPECT_EQ(slider.High, option->Offered.Most) << slider.Name;
    EXPECT_EQ(slider.Start, option->Offered.Start) << slider.Name;
    EXPECT_GE(slider.Low, option->Least) << slider.Name;
    EXPECT_LE(slider.High, option->Most) << slider.Name;
  }
  for (const TOption& option : Options()) {
    if ((option.Places & kInScreenSaverSettings) != 0) {
      EXPECT_EQ(offered[std::string(option.Name)], 1) << "--" << option.Name << " is not offered once";
    }
  }
}

// What a run took of each setting, after the settings a user keeps had their say.
const std::map<std::string, std::function<std::optional<int>(const TCommandLine&)>> kTaken = {
    {"plants", [](const TCommandLine& line) { return line.Plants; }},
    {"max-fps", [](const TCommandLine& line) { return line.Run.Loop.MaxFramesPerSecond; }},
};

// XScreenSaver writes the description's command, then each slider's option unless the slider sits
// where it starts; the program then runs with the number the slider shows, at either end and at
// its start.
TEST(OptionsTest, XScreenSaversCommandRunsWithWhatItsSlidersShow) {
  const TDescription description = ReadDescription();
  for (const TSlider& moved : description.Sliders) {
    ASSERT_EQ(kTaken.count(moved.Name), 1U) << moved.Name;
    for (const std::uint64_t value : {moved.Low, moved.Start, moved.High}) {
      std::vector<std::string> words = description.Command;
      if (value != moved.Start) {
        words.push_back("--" + moved.Name);
        words.push_back(std::to_string(value));
      }
      std::vector<const char*> arguments;
      arguments.reserve(words.size());
      for (const std::string& word : words) arguments.push_back(word.c_str());
      constexpr framework::TRendererKind kLinuxRenderers[] = {framework::TRendererKind::OpenGl};
      TCommandLine line = ParseCommandLine(arguments, kLinuxRenderers);
      ApplySettings(DefaultSettings(), line);
      for (const TSlider& slider : description.Sliders) {
        const std::uint64_t shown = &slider == &moved ? value : slider.Start;
        EXPECT_EQ(kTaken.at(slider.Name)(line), static_cast<int>(shown))
            << moved.Name << " at " << value << ": " << slider.Name << " is not as its slider shows";
      }
    }
  }
}

}  // namespace
