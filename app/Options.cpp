#include "Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "OptionValue.h"

namespace {

constexpr auto kAnyNumber = std::numeric_limits<std::uint64_t>::max();
constexpr std::array<std::string_view, 3> kRendererNames = {"auto", "direct3d11", "opengl"};
constexpr std::array<std::uint64_t, 3> kFrameRateMarks = {60, 30, 15};

framework::TRendererKind RendererKind(std::string_view spelt, std::string_view name,
                                      std::span<const framework::TRendererKind> system) {
  if (name == "auto") return framework::TRendererKind::Auto;
  const auto kind = name == "opengl" ? framework::TRendererKind::OpenGl : framework::TRendererKind::Direct3d11;
  if (std::find(system.begin(), system.end(), kind) == system.end())
    Bad(spelt, kind == framework::TRendererKind::Direct3d11 ? "direct3d11 draws only on Windows"
                                                            : std::string(name) + " cannot draw on this system");
  return kind;
}

// Designated initialisers keep each entry readable as a declaration; the lambdas capture nothing,
// so each is a plain function.
const TOption kOptions[] = {
    {.Name = "seed",
     .Kind = TValueKind::WholeNumber,
     .ValueName = "N",
     .Most = kAnyNumber,
     .Help = "lay out the meadow from seed N instead of the clock",
     .Places = kOnCommandLine | kOnPage,
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.Line.Seed = value.Number; }},
    {.Name = "frames",
     .Kind = TValueKind::WholeNumber,
     .ValueName = "N",
     .Most = std::numeric_limits<long long>::max(),
     .Help = "draw N frames, then exit (0: build the scene, draw nothing)",
     .Places = kOnCommandLine | kOnPage,
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.Line.Run.Loop.FrameLimit = static_cast<long long>(value.Number); }},
    {.Name = "tick-ms",
     .Kind = TValueKind::WholeNumber,
     .ValueName = "MS",
     .Least = 1,
     // One minute, the period of the whole motion: a longer step shows nothing a shorter one cannot.
     .Most = 60'000,
     .Help = "step the animation clock MS milliseconds per frame (at most {most}), drawing frames as fast as "
             "they come, so that a run can be reproduced",
     .Places = kOnCommandLine | kOnPage,
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.Line.Run.Loop.FixedTick = std::chrono::milliseconds(value.Number); }},
    {.Name = "max-fps",
     .Kind = TValueKind::WholeNumber,
     .ValueName = "N",
     .Least = 1,
     // Beyond a thousand frames a second no display shows more, and a frame takes longer than that.
     .Most = 1'000,
     // XScreenSaver's slider reaches the clock's hundred ticks a second, as many frames as come
     // without a limit, and starts at a modest rate, as its own modules' sliders do.
     .Offered = {.Least = 5, .Most = 100, .Step = 5, .Start = 30, .Marks = kFrameRateMarks},
     .Help = "draw at most N frames a second ({least} to {most}; without it, as many as come): the meadow "
             "moves as fast, in fewer pictures, for less work",
     .Places = kOnCommandLine | kInScreenSaverSettings | kOnPage,
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.Line.Run.Loop.MaxFramesPerSecond = static_cast<int>(value.Number); }},
    {.Name = "offscreen",
     .Help = "draw into an offscreen framebuffer; needs no display",
     .Apply = [](std::string_view, const TOptionValue&, TAskedOptions& asked) { asked.Offscreen = true; }},
    {.Name = "fullscreen",
     .Help = "start covering the screen (F11 or Alt+Enter toggles it, Esc leaves it)",
     .Apply = [](std::string_view, const TOptionValue&, TAskedOptions& asked) { asked.Line.Run.FullScreen = true; }},
    {.Name = "size",
     .Kind = TValueKind::Size,
     .ValueName = "WxH",
     .Help = "client area in logical units (default 640x480)",
     .Apply =
         [](std::string_view, const TOptionValue& value, TAskedOptions& asked) {
           asked.Line.Run.ClientWidth = value.Width;
           asked.Line.Run.ClientHeight = value.Height;
         }},
    {.Name = "screenshot",
     .Kind = TValueKind::File,
     .ValueName = "FILE",
     .Help = "after the last frame, write what the window shows as a PNG image",
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.ScreenshotPath = value.Text; }},
    {.Name = "dump-scene",
     .Kind = TValueKind::File,
     .ValueName = "FILE",
     .Help = "after the last frame, write the scene's state as JSON",
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.DumpScenePath = value.Text; }},
    {.Name = "plants",
     .OlderName = "blades",
     .Kind = TValueKind::WholeNumber,
     .ValueName = "N",
     // A million take some 1.4 GB and minutes a frame on a software rasteriser.
     .Most = 1'000'000,
     .Default = 600,
     // The settings' slider, from a tenth of the default, still a meadow, to five times it: a
     // screensaver has no use for the million the command line allows.
     .Offered = {.Least = 60, .Most = 3000, .Step = 60, .Start = 600},
     .Help = "number of plants (default {default}, at most {most}); every thirtieth is a flowering plant, "
             "the others grass tufts",
     .Places = kOnCommandLine | kInScreenSaverSettings | kOnPage,
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.Line.Plants = static_cast<int>(value.Number); }},
    {.Name = "stats",
     .Help = "at exit, print the renderer that drew and frame-time statistics",
     .Places = kOnCommandLine | kOnPage,
     .Apply = [](std::string_view, const TOptionValue&,
                 TAskedOptions& asked) { asked.Line.Run.Loop.TimeFrames = true; }},
    {.Name = "renderer",
     .Kind = TValueKind::Choice,
     .ValueName = "NAME",
     .Choices = kRendererNames,
     .Help = "draw with auto (the default: on Windows Direct3D 11, else OpenGL 3.3), direct3d11 (Windows "
             "only) or opengl",
     .Apply = [](std::string_view spelt, const TOptionValue& value,
                 TAskedOptions& asked) { asked.Line.Run.Renderer = RendererKind(spelt, value.Text, asked.Renderers); }},
    {.Name = "window-id",
     .Kind = TValueKind::WindowId,
     .ValueName = "ID",
     .Help = "draw in the window ID (decimal or 0x hexadecimal) that another program made, at its size, as a "
             "screensaver does; XSCREENSAVER_WINDOW names one too",
     .Apply = [](std::string_view, const TOptionValue& value,
                 TAskedOptions& asked) { asked.WindowId = static_cast<std::uintptr_t>(value.Number); }},
    {.Name = "root",
     .Help = "draw on the root window, as a screensaver does",
     .Apply = [](std::string_view, const TOptionValue&, TAskedOptions& asked) { asked.Root = true; }},
    {.Name = "help",
     .Help = "show this help and exit",
     .Apply = [](std::string_view, const TOptionValue&, TAskedOptions& asked) { asked.Line.Help = true; }},
    {.Name = "version",
     .Help = "show the version and exit",
     .Apply = [](std::string_view, const TOptionValue&, TAskedOptions& asked) { asked.Line.Version = true; }},
};

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint64_t WholeNumber(std::string_view spelt, std::string_view text, std::uint64_t least, std::uint64_t most) {
  // A minus sign before digits is a number, only one below every limit there is.
  if (text.starts_with('-') && IsDigits(text.substr(1))) Bad(spelt, "must be at least " + std::to_string(least));
  // from_chars would take a leading '-' of its own; only digits are a whole number here.
  if (!IsDigits(text)) Bad(spelt, Quoted(text) + " is not a whole number");
  std::uint64_t value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
    Bad(spelt, Quoted(text) + " is too large");
  if (value < least) Bad(spelt, "must be at least " + std::to_string(least));
  if (value > most) Bad(spelt, "must be at most " + std::to_string(most));
  return value;
}

std::string Alternatives(std::span<const std::string_view> names, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? last : ", ";
    text += names[i];
  }
  return text;
}

TOptionValue Read(const TOption& option, std::string_view spelt, std::string_view text) {
  TOptionValue value;
  switch (option.Kind) {
    case TValueKind::Flag:
      break;
    case TValueKind::WholeNumber:
      value.Number = WholeNumber(spelt, text, option.Least, option.Most);
      break;
    case TValueKind::Size: {
      const std::size_t x = text.find('x');
      if (x == std::string_view::npos) Bad(spelt, Quoted(text) + " is not WIDTHxHEIGHT");
      constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
      value.Width = static_cast<int>(WholeNumber(spelt, text.substr(0, x), 1, kMost));
      value.Height = static_cast<int>(WholeNumber(spelt, text.substr(x + 1), 1, kMost));
      break;
    }
    case TValueKind::Choice:
      if (std::find(option.Choices.begin(), option.Choices.end(), text) == option.Choices.end())
        Bad(spelt, Quoted(text) + " is not " + Alternatives(option.Choices, " or "));
      value.Text = text;
      break;
    case TValueKind::WindowId:
      value.Number = WindowHandle(spelt, text);
      break;
    case TValueKind::File:
      value.Text = text;
      break;
  }
  return value;
}

// Words of Text on lines of at most Width characters, each but the first after Indent.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column, std::size_t indent, std::size_t width) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    if (column > indent && column + 1 + word.size() > width) {
      out.append("\n").append(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  out += '\n';
}
}  // namespace

std::span<const TOption> Options() { return kOptions; }

std::string OptionHelp(const TOption& Option) {
  std::string text(Option.Help);
  const std::pair<std::string_view, std::optional<std::uint64_t>> numbers[] = {
      {"{default}", Option.Default}, {"{least}", Option.Least}, {"{most}", Option.Most}};
  for (const auto& [name, number] : numbers)
    for (std::size_t at = text.find(name); at != std::string::npos && number; at = text.find(name, at))
      text.replace(at, name.size(), std::to_string(*number));
  return text;
}

const TOption* FindOption(std::string_view Name, TOptionPlace Place) {
  for (const TOption& option : kOptions)
    if ((option.Name == Name || (!option.OlderName.empty() && option.OlderName == Name)) &&
        (option.Places & Place) != 0)
      return &option;
  return nullptr;
}

void ReadOption(const TOption& Option, std::string_view Spelt, std::optional<std::string_view> Value,
                TAskedOptions& Asked) {
  if (Option.Kind == TValueKind::Flag && Value) Bad(Spelt, "takes no value");
  if (Option.Kind != TValueKind::Flag && !Value) Bad(Spelt, "needs a value");
  Option.Apply(Spelt, Read(Option, Spelt, Value.value_or("")), Asked);
}

std::string OptionsHelp() {
  // The name column, then the help from this column on, within a terminal's 80.
  constexpr std::size_t kHelpColumn = 24;
  constexpr std::size_t kWidth = 79;
  std::string help;
  for (const TOption& option : kOptions) {
    if ((option.Places & kOnCommandLine) == 0) continue;
    std::string name = "  --" + std::string(option.Name);
    if (!option.ValueName.empty()) name.append(" ").append(option.ValueName);
    help += name;
    std::size_t column = name.size();
    if (column + 2 > kHelpColumn) {
      help.append("\n");
      column = 0;
    }
    help.append(kHelpColumn - column, ' ');
    AppendWrapped(help, OptionHelp(option), kHelpColumn, kHelpColumn, kWidth);
  }
  return help;
}

std::string OptionNames(TOptionPlace Place) {
  std::vector<std::string_view> names;
  for (const TOption& option : kOptions)
    if ((option.Places & Place) != 0) names.push_back(option.Name);
  return Alternatives(names, " and ");
}
