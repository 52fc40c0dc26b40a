#pragma once
// What the subcommands of twostar-cli share. Each subcommand is a function
// over its own arguments; the dispatch table lives in cli.cpp.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/conditions.h"

namespace twostar::cli {

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

using Args = std::vector<std::string>;

// Reads a whole file given by its UTF-8 name ("-" is `io.in`). On failure
// writes the one-line error and returns nothing.
std::optional<std::string> readInput(const std::string& path, Io& io);

// Reads and parses a condition file; on failure writes the one-line error.
std::optional<Conditions> readConditions(const std::string& path, Io& io);

// A JSON string literal for `text` (invalid UTF-8 replaced).
std::string jsonText(std::string_view text);

// twostar-cli explain FILE [NUMBER] [--json]: the condition report, or one number's verdict.
int runExplainCommand(const Args& args, Io& io);

// twostar-cli backtest FILE HISTORY [--last N] [--json]: the conditions tested on past draws.
int runBacktestCommand(const Args& args, Io& io);

// "twostar-cli: " + message, as one line on `io.err`; returns kRefused.
int refuse(Io& io, std::string_view message);

}  // namespace twostar::cli
