#include "CommandLine.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "Options.h"
#include "system/Files.h"
#include "system/OutputFile.h"
#include "system/Utf8Path.h"

const char* const kVersion = "Sylvaro " SYLVARO_VERSION;

namespace {

// What the help says before the options.
const char* const kSummary = R"( [OPTION]...
Shows a meadow of grass and flowering plants swaying in the wind, until the window
is closed.

)";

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

std::string Usage(std::string_view ProgramName) {
  return "Usage: " + std::string(ProgramName) + kSummary + OptionsHelp();
}

TCommandLine ParseCommandLine(std::span<const char* const> Arguments,
                              std::span<const framework::TRendererKind> Renderers, const char* ScreensaverWindow) {
  TAskedOptions asked;
  asked.Renderers = Renderers;
  for (std::size_t i = 0; i < Arguments.size(); ++i) {
    std::string_view spelt = Arguments[i];
    std::optional<std::string_view> value;
    if (const std::size_t equals = spelt.find('='); spelt.starts_with("--") && equals != std::string_view::npos) {
      value = spelt.substr(equals + 1);
      spelt = spelt.substr(0, equals);
    }
    const TOption* option = spelt.starts_with("--") ? FindOption(spelt.substr(2), kOnCommandLine) : nullptr;
    if (!option) Bad(spelt, "unknown option (see --help)");
    if (!value && option->Kind != TValueKind::Flag && i + 1 < Arguments.size()) value = Arguments[++i];
    ReadOption(*option, spelt, value, asked);
  }
  return ResolveOptions(std::move(asked), ScreensaverWindow);
}

TCommandLine ResolveOptions(TAskedOptions Asked, const char* ScreensaverWindow) {
  TCommandLine& line = Asked.Line;
  // Help and version are answered whatever else the line or the environment says.
  if (line.Help || line.Version) return line;
  if (Asked.ScreenshotPath) line.ScreenshotPath = WritablePath("--screenshot", *Asked.ScreenshotPath);
  if (Asked.DumpScenePath) line.DumpScenePath = WritablePath("--dump-scene", *Asked.DumpScenePath);
  if (Asked.Root && Asked.WindowId) Bad("--root", "cannot go with --window-id");
  framework::TRunOptions& run = line.Run;
  if (Asked.Offscreen) run.Surface = framework::TSurfaceKind::Offscreen;
  if (Asked.WindowId) {
    CheckLentWindow(run, Asked.Offscreen, "--window-id");
    run.Surface = framework::TSurfaceKind::LentWindow;
    run.LentWindow = *Asked.WindowId;
  } else if (Asked.Root) {
    CheckLentWindow(run, Asked.Offscreen, "--root");
    run.Surface = framework::TSurfaceKind::RootWindow;
  }
  // The daemon sets it for its module alone, so it stands for --window-id in any run that draws,
  // and wins over --root as it does over every module's root window.
  if (ScreensaverWindow && *ScreensaverWindow && !Asked.WindowId && !Asked.Offscreen) {
    CheckLentWindow(run, Asked.Offscreen, "XSCREENSAVER_WINDOW");
    run.Surface = framework::TSurfaceKind::LentWindow;
    run.LentWindow = WindowHandle("XSCREENSAVER_WINDOW", ScreensaverWindow);
  }
  if (run.Loop.FrameLimit == 0 && !line.ScreenshotPath.empty())
    Bad("--screenshot", "needs at least one frame to be drawn");
  CheckOutputsApart(line);
  run.KeepLastFrame = !line.ScreenshotPath.empty();
  return line;
}
