// The options table against what is written from it and beside it: the help lists every option of
// the command line within a terminal's width, and XScreenSaver's description of the module
// offers exactly the options a screensaver's settings may set, within their limits.
#include "Options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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
}

TEST(OptionsTest, XScreenSaversSettingsOfferWhatAScreensaverMaySet) {
  std::ifstream file(SYLVARO_SOURCE_DIR "/app/sylvaro.xml");
  ASSERT_TRUE(file) << "cannot read the XScreenSaver description";
  std::stringstream text;
  text << file.rdbuf();
  const std::string xml = text.str();
  const std::regex slider(R"re(<number[^>]*arg="--([a-z-]+) %"[^>]*low="(\d+)" high="(\d+)" default="(\d+)")re");
  std::set<std::string> offered;
  for (std::sregex_iterator i(xml.begin(), xml.end(), slider), end; i != end; ++i) {
    const std::string name = (*i)[1];
    offered.insert(name);
    const TOption* option = FindOption(name, kInScreenSaverSettings);
    ASSERT_NE(option, nullptr) << "--" << name << " is no option a screensaver's settings may set";
    // A slider at its default gives the command no option, so only the other values need be taken.
    for (const std::size_t bound : {2U, 3U}) {
      const auto value = std::stoull((*i)[bound]);
      if ((*i)[bound] == (*i)[4]) continue;
      EXPECT_GE(value, option->Least) << name;
      EXPECT_LE(value, option->Most) << name;
    }
  }
  for (const TOption& option : Options()) {
    if ((option.Places & kInScreenSaverSettings) != 0) {
      EXPECT_EQ(offered.count(std::string(option.Name)), 1U) << "--" << option.Name << " is not offered";
    }
  }
}

}  // namespace
