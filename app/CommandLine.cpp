#include "CommandLine.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "system/Files.h"
#include "system/OutputFile.h"
#include "system/Utf8Path.h"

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
  --stats               at exit, print the renderer that drew and frame-time statistics
  --renderer NAME       draw with auto (the default: on Windows Direct3D 11, else OpenGL
                        3.3), direct3d11 (Windows only) or opengl
  --window-id ID        draw in the window ID (decimal or 0x hexadecimal) that another program
                        made, at its size, as a screensaver does; XSCREENSAVER_WINDOW names
                        one too
  --root                draw on the root window, as a screensaver does
  --help                show this help and exit
  --version             show the version and exit
)";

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

framework::TRendererKind Renderer(std::string_view text) {
  if (text == "auto") return framework::TRendererKind::Auto;
  if (text == "opengl") return framework::TRendererKind::OpenGl;
  if (text != "direct3d11") Bad("--renderer", Quoted(text) + " is not auto, direct3d11 or opengl");
#ifndef _WIN32
  Bad("--renderer", "direct3d11 draws only on Windows");
#endif
  return framework::TRendererKind::Direct3d11;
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
  using framework::files::OutputKind;
  framework::files::OutputTarget target;
  try {
    target = framework::files::ResolveOutput(framework::files::PathFromUtf8(text));
  } catch (const std::system_error& error) {
    Bad(option, Quoted(text) + ": " + error.code().message());
  }
  switch (target.Kind) {
    case OutputKind::Descriptor:
      break;
    case OutputKind::Folder:
      Bad(option, Quoted(text) + " is not a file name");
    case OutputKind::WriteInto:
      if (!framework::files::CanWrite(target.File)) Bad(option, "cannot write " + Quoted(text));
      break;
    case OutputKind::Replace:
      if (const std::filesystem::path folder = target.File.parent_path(); !framework::files::CanWrite(folder))
        Bad(option, "cannot write in " + Quoted(framework::files::Utf8(folder)));
      break;
  }
  return std::string(text);
}

// Two outputs that would land on one file would leave only the second.
void CheckOutputsApart(const TCommandLine& line) {
  using framework::files::PathFromUtf8;
  if (!line.ScreenshotPath.empty() && !line.DumpScenePath.empty() &&
      framework::OneOutputFile(PathFromUtf8(line.ScreenshotPath), PathFromUtf8(line.DumpScenePath)))
    Bad("--dump-scene", Quoted(line.DumpScenePath) + " is the --screenshot file too");
}

// A window another program lends keeps its own size, and drawing in one opens no other.
void CheckLentWindow(const framework::TRunOptions& run, bool offscreen, std::string_view lender) {
  if (offscreen) Bad(lender, "cannot go with --offscreen");
  if (run.ClientWidth) Bad("--size", "cannot go with " + std::string(lender) + ", whose window keeps its own size");
  if (run.FullScreen)
    Bad("--fullscreen", "cannot go with " + std::string(lender) + ", whose window keeps its own size");
}

}  // namespace

std::string Usage(std::string_view ProgramName) { return "Usage: " + std::string(ProgramName) + kOptions; }

TCommandLine ParseCommandLine(std::span<const char* const> Arguments, const char* ScreensaverWindow, bool Detached) {
  TCommandLine line;
  bool offscreen = false;
  bool root = false;
  std::optional<std::uintptr_t> windowId;
  for (std::size_t i = 0; i < Arguments.size(); ++i) {
    std::string_view option = Arguments[i];
    std::optional<std::string_view> attached;
    if (const std::size_t equals = option.find('='); option.starts_with("--") && equals != std::string_view::npos) {
      attached = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    auto value = [&]() -> std::string_view {
      if (attached) return *attached;
      if (!Detached || i + 1 >= Arguments.size()) Bad(option, "needs a value");
      return Arguments[++i];
    };
    auto flag = [&] {
      if (attached) Bad(option, "takes no value");
      return true;
    };

    if (option == "--seed")
      line.Seed = Number<std::uint64_t>(option, value(), 0);
    else if (option == "--frames")
      line.Run.Loop.FrameLimit = Number<long long>(option, value(), 0);
    else if (option == "--tick-ms")
      line.Run.Loop.FixedTick = std::chrono::milliseconds(Number<int>(option, value(), 1, kMaxTickMs));
    else if (option == "--offscreen")
      offscreen = flag();
    else if (option == "--fullscreen")
      line.Run.FullScreen = flag();
    else if (option == "--size")
      ParseSize(value(), line.Run);
    else if (option == "--screenshot")
      line.ScreenshotPath = WritablePath(option, value());
    else if (option == "--dump-scene")
      line.DumpScenePath = WritablePath(option, value());
    else if (option == "--blades")
      line.Blades = Number<int>(option, value(), 0, kMaxBlades);
    else if (option == "--stats")
      line.Run.Loop.TimeFrames = flag();
    else if (option == "--renderer")
      line.Run.Renderer = Renderer(value());
    else if (option == "--window-id")
      windowId = WindowHandle(option, value());
    else if (option == "--root")
      root = flag();
    else if (option == "--help")
      line.Help = flag();
    else if (option == "--version")
      line.Version = flag();
    else
      Bad(option, "unknown option (see --help)");
  }
  // Help and version are answered whatever else the line or the environment says.
  if (line.Help || line.Version) return line;
  if (root && windowId) Bad("--root", "cannot go with --window-id");
  framework::TRunOptions& run = line.Run;
  if (offscreen) run.Surface = framework::TSurfaceKind::Offscreen;
  if (windowId) {
    CheckLentWindow(run, offscreen, "--window-id");
    run.Surface = framework::TSurfaceKind::LentWindow;
    run.LentWindow = *windowId;
  } else if (root) {
    CheckLentWindow(run, offscreen, "--root");
    run.Surface = framework::TSurfaceKind::RootWindow;
  }
  // The daemon sets it for its module alone, so it stands for --window-id in any run that draws,
  // and wins over --root as it does over every module's root window.
  if (ScreensaverWindow && *ScreensaverWindow && !windowId && !offscreen) {
    CheckLentWindow(run, offscreen, "XSCREENSAVER_WINDOW");
    run.Surface = framework::TSurfaceKind::LentWindow;
    run.LentWindow = WindowHandle("XSCREENSAVER_WINDOW", ScreensaverWindow);
  }
  if (run.Loop.FrameLimit == 0 && !line.ScreenshotPath.empty())
    Bad("--screenshot", "needs at least one frame to be drawn");
  CheckOutputsApart(line);
  run.KeepLastFrame = !line.ScreenshotPath.empty();
  return line;
}
