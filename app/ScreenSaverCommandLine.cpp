/*
 * Reads the screensaver's arguments into a TScreenSaverCommand, and both writes and reads the
 * share handed to a copy. The parser splits off a value attached by a colon, takes further
 * arguments in order through one index, and acts on the letter only when nothing is left over.
 * MonitorShareArgument and ParseShare must keep to the same form, as one reads what the other
 * writes.
 */
#include "ScreenSaverCommandLine.h"

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kShareOption = "/monitor";

// "/monitor:MONITOR:SEED", in decimal; anything else after /s is a stray argument.
TMonitorShare ParseShare(std::string_view word) {
  // The size is tested before the character after the prefix is read, so a bare "/monitor" is
  // refused without reading past its end.
  if (!word.starts_with(kShareOption) || word.size() == kShareOption.size() || word[kShareOption.size()] != ':')
    Bad(word, "unexpected argument (the screensaver takes /s, /p HWND or /c)");
  const std::string_view text = word.substr(kShareOption.size() + 1);
  const char* const end = text.data() + text.size();
  TMonitorShare share;
  // from_chars stops at the first character it cannot use: in "/monitor:1:42" it reads 1 and stops
  // on the second colon. The sign is tested because it would also accept "-1". The seed must then
  // reach the end of the word, so "1:42x" is refused, as is a number too large for its type.
  const auto monitor = std::from_chars(text.data(), end, share.Monitor);
  if (monitor.ec == std::errc{} && share.Monitor >= 0 && monitor.ptr != end && *monitor.ptr == ':') {
    const auto seed = std::from_chars(monitor.ptr + 1, end, share.Seed);
    if (seed.ec == std::errc{} && seed.ptr == end) return share;
  }
  Bad(kShareOption, "needs MONITOR:SEED in decimal, as the screensaver hands its copies");
}

}  // namespace

std::string MonitorShareArgument(const TMonitorShare& Share) {
  return std::string(kShareOption) + ":" + std::to_string(Share.Monitor) + ":" + std::to_string(Share.Seed);
}

TScreenSaverCommand ParseScreenSaverCommandLine(std::span<const char* const> Arguments) {
  TScreenSaverCommand command;
  // Opened from Explorer, a screensaver is given nothing, and offers its settings.
  if (Arguments.empty()) {
    command.Settings = true;
    return command;
  }
  std::string_view option = Arguments[0];
  std::optional<std::string_view> value;
  // "/p:1234" becomes the option "/p" and the value "1234"; "/c:" has an empty value, which still
  // counts as given.
  if (const std::size_t colon = option.find(':'); colon != std::string_view::npos) {
    value = option.substr(colon + 1);
    option = option.substr(0, colon);
  }
  // Any other shape becomes '\0', which the next test refuses. tolower is undefined for negative
  // values, hence the cast to unsigned char.
  const char letter = option.size() == 2 && (option[0] == '/' || option[0] == '-')
                          ? static_cast<char>(std::tolower(static_cast<unsigned char>(option[1])))
                          : '\0';
  if (letter != 's' && letter != 'p' && letter != 'c')
    Bad(option, "unknown option (the screensaver takes /s, /p HWND or /c)");
  std::size_t next = 1;
  // /s takes no value from the next argument, which leaves that argument to be read as a share.
  if (!value && letter != 's' && Arguments.size() > next) value = Arguments[next++];
  if (letter == 's' && Arguments.size() > next) command.Share = ParseShare(Arguments[next++]);
  if (next < Arguments.size()) Bad(Arguments[next], "unexpected argument (the screensaver takes /s, /p HWND or /c)");

  switch (letter) {
    case 's':
      if (value) Bad(option, "takes no value");
      command.Line.Run.FullScreen = true;
      command.Line.Run.Loop.EndOnInput = true;
      break;
    case 'p':
      if (!value) Bad(option, "needs the window handle of the preview");
      command.Line.Run.Surface = framework::TSurfaceKind::LentWindow;
      command.Line.Run.LentWindow = WindowHandle(option, *value);
      break;
    // Only 'c' gets here, the other letters having been refused above.
    default:
      command.Settings = true;
      if (value) command.SettingsOwner = WindowHandle(option, *value);
      break;
  }
  return command;
}
