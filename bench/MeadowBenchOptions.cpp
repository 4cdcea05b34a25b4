/*
 * Turns a bench's command line into its settings, reading options and values in pairs over the
 * given defaults and ending the process at the first pair it cannot use.
 */
#include "MeadowBenchOptions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

[[noreturn]] void Usage(const char* name, const char* why) {
  std::fprintf(stderr, "%s: %s\nusage: %s [--frames N] [--blades N] [--seed N]\n", name, why, name);
  std::exit(2);
}

// T follows the type of least, so 1 parses an int and 0ULL an unsigned long long.
template <class T>
T Number(const char* name, std::string_view text, T least) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit: "12x" leaves end short of the text and
  // is refused, as is a number too large for T.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < least)
    Usage(name, "option values are whole numbers of at least 1 (0 for --seed)");
  return value;
}

}  // namespace

TMeadowBenchOptions ParseMeadowBenchOptions(const char* Name, TMeadowBenchOptions Defaults, int argc, char** argv) {
  TMeadowBenchOptions options = Defaults;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) Usage(Name, "every option needs a value");
    const std::string_view value = argv[++i];
    if (option == "--frames")
      options.Frames = Number(Name, value, 1);
    else if (option == "--blades")
      options.Blades = Number(Name, value, 1);
    else if (option == "--seed")
      options.Seed = Number(Name, value, 0ULL);
    else
      Usage(Name, "unknown option");
  }
  return options;
}
