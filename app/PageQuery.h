// The web page's options: the query of its address, with the command line's names and rules,
// ?seed=21&tick-ms=10&frames=120&plants=6000&stats. Only the options that mean something in a
// page are taken; the rest are refused by name.
#pragma once

#include <string_view>

#include "CommandLine.h"

// Query is what follows the address's '?' (which may lead it, as location.search gives it). A
// value follows its name after '=', and a flag stands alone. A bad option or value throws
// TCommandLineError, whose message names the option as the query does, without the command
// line's dashes, and shows what the query holds whole, escapes and all.
TCommandLine ParsePageQuery(std::string_view Query);
