// The program's options, declared once: each one's name, the kind of value it takes and its
// limits, its help, and where it may be given. The command line's parser and its help, the web
// page's query and the messages of both come from this table, so that a new option is one entry.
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

struct TOption {
  // As the page's query spells it; the command line puts "--" before it.
  std::string_view Name{};
  TValueKind Kind = TValueKind::Flag;
  // What the help calls the value: N, MS, FILE.
  std::string_view ValueName{};
  std::uint64_t Least = 0;
  std::uint64_t Most = 0;
  std::span<const std::string_view> Choices{};
  // One sentence, lower case, no full stop: the help wraps it.
  std::string_view Help{};
  unsigned Places = kOnCommandLine;
  // Spelt is the option as the place writes it, for a refusal that only the value can decide.
  void (*Apply)(std::string_view Spelt, const TOptionValue& Value, TAskedOptions& Asked) = nullptr;
};

// Every option, in the order the help lists them.
std::span<const TOption> Options();

// The option named Name that Place takes; nullptr where there is none.
const TOption* FindOption(std::string_view Name, TOptionPlace Place);

// Reads Value as Option's kind says, and applies it. Spelt is the option's name as the place
// writes it, which a refusal names: --seed on the command line, seed on the page. Throws
// TCommandLineError.
void ReadOption(const TOption& Option, std::string_view Spelt, std::optional<std::string_view> Value,
                TAskedOptions& Asked);

// The help's list of the command line's options, one or more lines each.
std::string OptionsHelp();

// The names Place takes, as a sentence lists them: "seed, frames and stats".
std::string OptionNames(TOptionPlace Place);
