#include "CommandLine.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "ReplaceOneFile.h"
#include "device/Platform.h"

const char* const kVersion = "Sylvaro " SYLVARO_VERSION;

namespace {

// The help after its first line, which names the program.
const char* const kOptions = R"( [OPTION]...
Shows a meadow of grass and flowering plants swaying in the wind, until the window is closed.

  --seed N              lay out the meadow from seed N instead of the clock
  --frames N            draw N frames, then exit (0: build the scene, draw nothing)
  --tick-ms MS          step the animation clock MS milliseconds per frame (at most 60000),
                        drawing frames as fast as they come, so that a run can be reproduced
  --offscreen           draw into an offscreen framebuffer; needs no display
  --fullscreen          start covering the screen (F11 or Alt+Enter toggles it, Esc leaves it)
  --size WxH            client area in logical units (default 640x480)
  --screenshot FILE     after the last frame, write what the window shows as a PNG image
  --dump-scene FILE     after the last frame, write the scene's state as JSON
  --blades N            number of cards (default 600, at most 1000000); every thirtieth is a
                        flowering plant
  --stats               at exit, print frame-time statistics
  --window-id ID        draw in the window ID (decimal or 0x hexadecimal) that another program
                        made, at its size, as a screensaver does; XSCREENSAVER_WINDOW names
                        one too
  --root                draw on the root window, as a screensaver does
  --help                show this help and exit
  --version             show the version and exit
)";

[[noreturn]] void Bad(std::string_view option, std::string_view why) {
  throw TCommandLineError(std::string(option).append(": ").append(why));
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  return quoted.append(text).append("'");
}

template <class T>
T Number(std::string_view option, std::string_view text, T least, T most = std::numeric_limits<T>::max()) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) Bad(option, Quoted(text) + " is too large");
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    Bad(option, Quoted(text) + " is not a whole number");
  if (value < least) Bad(option, "must be at least " + std::to_string(least));
  if (value > most) Bad(option, "must be at most " + std::to_string(most));
  return value;
}

// Decimal, or hexadecimal after 0x, as X11 tools and screensaver daemons write window ids.
std::uintptr_t WindowId(std::string_view option, std::string_view text) {
  std::string_view digits = text;
  int base = 10;
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    digits.remove_prefix(2);
    base = 16;
  }
  std::uintptr_t id = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id, base);
  if (error == std::errc::result_out_of_range) Bad(option, Quoted(text) + " is too large to be a window id");
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || id == 0)
    Bad(option, Quoted(text) + " is not a window id (decimal, or hexadecimal after 0x)");
  return id;
}

void ParseSize(std::string_view text, framework::TRunOptions& run) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) Bad("--size", Quoted(text) + " is not WIDTHxHEIGHT");
  run.ClientWidth = Number<int>("--size", text.substr(0, x), 1);
  run.ClientHeight = Number<int>("--size", text.substr(x + 1), 1);
}

// A descriptor of the program's, a pipe, a terminal or a device is written into, so the user
// must be able to write it; any other file is replaced by a new one made in its folder, where
// the name leads.
std::string WritablePath(std::string_view option, std::string_view text) {
  namespace fs = std::filesystem;
  framework::platform::OutputTarget target;
  try {
    target = framework::platform::ResolveOutput(fs::path(text));
  } catch (const std::system_error& error) {
    Bad(option, Quoted(text) + ": " + error.code().message());
  }
  if (target.Descriptor) return std::string(text);
  std::error_code error;
  const fs::file_status status = fs::status(target.File, error);
  if (status.type() == fs::file_type::none) Bad(option, Quoted(text) + ": " + error.message());
  if (text.empty() || fs::is_directory(status)) Bad(option, Quoted(text) + " is not a file name");
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    if (!framework::platform::CanWrite(target.File)) Bad(option, "cannot write " + Quoted(text));
    return std::string(text);
  }
  const fs::path folder = target.File.parent_path();
  if (!framework::platform::CanWrite(folder)) Bad(option, "cannot write in " + Quoted(folder.string()));
  return std::string(text);
}

// A window another program lends keeps its own size, and drawing in one opens no other.
void CheckHostWindow(const TCommandLine& line, std::string_view lender) {
  const framework::TRunOptions& run = line.Run;
  if (line.Root && run.HostWindow) Bad("--root", "cannot go with --window-id");
  if (run.Offscreen) Bad(lender, "cannot go with --offscreen");
  if (run.ClientWidth) Bad("--size", "cannot go with " + std::string(lender) + ", whose window keeps its own size");
  if (run.FullScreen)
    Bad("--fullscreen", "cannot go with " + std::string(lender) + ", whose window keeps its own size");
}

}  // namespace

std::string Usage(std::string_view ProgramName) { return "Usage: " + std::string(ProgramName) + kOptions; }

TCommandLine ParseCommandLine(std::span<const char* const> Arguments, const char* ScreensaverWindow) {
  TCommandLine line;
  for (std::size_t i = 0; i < Arguments.size(); ++i) {
    std::string_view option = Arguments[i];
    std::optional<std::string_view> attached;
    if (const std::size_t equals = option.find('='); option.starts_with("--") && equals != std::string_view::npos) {
      attached = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    auto value = [&]() -> std::string_view {
      if (attached) return *attached;
      if (i + 1 >= Arguments.size()) Bad(option, "needs a value");
      return Arguments[++i];
    };
    auto flag = [&] {
      if (attached) Bad(option, "takes no value");
      return true;
    };

    if (option == "--seed")
      line.Seed = Number<std::uint64_t>(option, value(), 0);
    else if (option == "--frames")
      line.Run.FrameLimit = Number<long long>(option, value(), 0);
    else if (option == "--tick-ms")
      line.Run.FixedTick = std::chrono::milliseconds(Number<int>(option, value(), 1, kMaxTickMs));
    else if (option == "--offscreen")
      line.Run.Offscreen = flag();
    else if (option == "--fullscreen")
      line.Run.FullScreen = flag();
    else if (option == "--size")
      ParseSize(value(), line.Run);
    else if (option == "--screenshot")
      line.Run.ScreenshotPath = WritablePath(option, value());
    else if (option == "--dump-scene")
      line.DumpScenePath = WritablePath(option, value());
    else if (option == "--blades")
      line.Blades = Number<int>(option, value(), 0, kMaxBlades);
    else if (option == "--stats")
      line.Run.FrameStats = flag();
    else if (option == "--window-id")
      line.Run.HostWindow = WindowId(option, value());
    else if (option == "--root")
      line.Root = flag();
    else if (option == "--help")
      line.Help = flag();
    else if (option == "--version")
      line.Version = flag();
    else
      Bad(option, "unknown option (see --help)");
  }
  if (line.Run.HostWindow) {
    CheckHostWindow(line, "--window-id");
  } else if (line.Root) {
    CheckHostWindow(line, "--root");
  }
  // The daemon sets it for its module alone, so it stands for --window-id in any run that draws.
  if (ScreensaverWindow && *ScreensaverWindow && !line.Run.HostWindow && !line.Run.Offscreen) {
    line.Run.HostWindow = WindowId("XSCREENSAVER_WINDOW", ScreensaverWindow);
    line.Root = false;
    CheckHostWindow(line, "XSCREENSAVER_WINDOW");
  }
  if (line.Run.FrameLimit == 0 && !line.Run.ScreenshotPath.empty())
    Bad("--screenshot", "needs at least one frame to be drawn");
  if (!line.Run.ScreenshotPath.empty() && !line.DumpScenePath.empty() &&
      ReplaceOneFile(line.Run.ScreenshotPath, line.DumpScenePath))
    Bad("--dump-scene", Quoted(line.DumpScenePath) + " is the --screenshot file too");
  return line;
}
