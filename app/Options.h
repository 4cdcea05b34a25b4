// The program's options, declared once: each one's name, the kind of value it takes, its limits
// and default, what a screensaver's settings offer of it, its help, and where it may be given. The
// command line's parser and its help, the web page's query, the messages of both and the settings
// come from this table, so that a new option is one entry and each number has one home.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "CommandLine.h"

// Where an option may be given; an option's Places joins them with |.
enum TOptionPlace : unsigned {
  kOnCommandLine = 1U << 0U,
  // What a screensaver's settings offer: XScreenSaver's description of the module, the
  // Windows screensaver's settings.
  kInScreenSaverSettings = 1U << 1U,
  // The web page's query, where a page has neither files nor windows of other programs.
  kOnPage = 1U << 2U,
};

enum class TValueKind {
  // No value: given, it is on.
  Flag,
  // Decimal digits alone, from Least to Most.
  WholeNumber,
  // WIDTHxHEIGHT, each a whole number from 1.
  Size,
  // One of Choices.
  Choice,
  // A window of another program's, as WindowHandle reads it.
  WindowId,
  // A file to write; whether it can be written is weighed with the other options.
  File,
};

// What the options say, each read on its own, before they are weighed against each other.
struct TAskedOptions {
  TCommandLine Line;
  // What the system draws with; none where no renderer can be chosen (the page).
  std::span<const framework::TRendererKind> Renderers;
  bool Offscreen = false;
  bool Root = false;
  std::optional<std::uintptr_t> WindowId;
  // Checked for being writable once every option is known.
  std::optional<std::string> ScreenshotPath;
  std::optional<std::string> DumpScenePath;
};

// A value, read as its option's kind says.
struct TOptionValue {
  std::uint64_t Number = 0;  // a whole number, a window id
  int Width = 0;             // a size
  int Height = 0;
  std::string_view Text;  // a choice, a file name
};

// What a screensaver's settings offer of a whole number, a narrower range than the command line
// takes: enough to choose from with a slider, none that would stall a screensaver.
struct TOffered {
  std::uint64_t Least = 0;
  std::uint64_t Most = 0;
  // What one press of an arrow key moves a slider by.
  std::uint64_t Step = 1;
  // Where XScreenSaver's slider starts. XScreenSaver gives the command no option for a slider
  // left there, so where this is not the option's own default, the module's command carries it.
  std::uint64_t Start = 0;
  // What a list offers after the option's own default, as the Windows settings show a choice
  // of frame rates: the values a stored setting may take.
  std::span<const std::uint64_t> Marks{};
};

struct TOption {
  // As the page's query spells it; the command line puts "--" before it.
  std::string_view Name{};
  // The name the option had before, still taken wherever Name is, so that scripts, addresses and
  // settings that users kept go on working; the help shows only Name.
  std::string_view OlderName{};
  TValueKind Kind = TValueKind::Flag;
  // What the help calls the value: N, MS, FILE.
  std::string_view ValueName{};
  std::uint64_t Least = 0;
  std::uint64_t Most = 0;
  std::span<const std::string_view> Choices{};
  // The value a run takes without the option; none where the option's absence is a behaviour of
  // its own (the clock's seed, no limit on the frame rate).
  std::optional<std::uint64_t> Default{};
  // For an option a screensaver's settings may set.
  TOffered Offered{};
  // One sentence, lower case, no full stop: the help wraps it. {default}, {least} and {most}
  // stand for the numbers above.
  std::string_view Help{};
  unsigned Places = kOnCommandLine;
  // Spelt is the option as the place writes it, for a refusal that only the value can decide.
  void (*Apply)(std::string_view Spelt, const TOptionValue& Value, TAskedOptions& Asked) = nullptr;
};

// Every option, in the order the help lists them.
std::span<const TOption> Options();

// The option named Name, or formerly so, that Place takes; nullptr where there is none.
const TOption* FindOption(std::string_view Name, TOptionPlace Place);

// Reads Value as Option's kind says, and applies it. Spelt is the option's name as the place
// writes it, which a refusal names: --seed on the command line, seed on the page. Throws
// TCommandLineError.
void ReadOption(const TOption& Option, std::string_view Spelt, std::optional<std::string_view> Value,
                TAskedOptions& Asked);

// Option's help, its numbers in place of their names.
std::string OptionHelp(const TOption& Option);

// The help's list of the command line's options, one or more lines each.
std::string OptionsHelp();

// The names Place takes, as a sentence lists them: "seed, frames and stats".
std::string OptionNames(TOptionPlace Place);
