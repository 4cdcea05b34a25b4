#include "ScreenSaverCommandLine.h"

#include <cctype>
#include <string>
#include <string_view>

TScreenSaverCommand ParseScreenSaverCommandLine(std::span<const char* const> Arguments) {
  TScreenSaverCommand command;
  // Opened from Explorer, a screensaver is given nothing, and offers its settings.
  if (Arguments.empty()) {
    command.Settings = true;
    return command;
  }
  std::string_view option = Arguments[0];
  std::optional<std::string_view> value;
  if (const std::size_t colon = option.find(':'); colon != std::string_view::npos) {
    value = option.substr(colon + 1);
    option = option.substr(0, colon);
  }
  const char letter = option.size() == 2 && (option[0] == '/' || option[0] == '-')
                          ? static_cast<char>(std::tolower(static_cast<unsigned char>(option[1])))
                          : '\0';
  if (letter != 's' && letter != 'p' && letter != 'c')
    Bad(option, "unknown option (the screensaver takes /s, /p HWND or /c)");
  std::size_t next = 1;
  if (!value && letter != 's' && Arguments.size() > next) value = Arguments[next++];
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
    default:
      command.Settings = true;
      if (value) command.SettingsOwner = WindowHandle(option, *value);
      break;
  }
  return command;
}
