#pragma once
// Reading a draw history named on the command line, and the options of the
// commands that read one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "twostar/history.h"

namespace twostar::cli {

// The text of a history file ("-" is `io.in`), refused beyond the history
// limit. On refusal writes the one-line error.
std::optional<std::string> readHistoryText(const std::string& path, Io& io);

// A history read from `path`: a refused one writes the one-line error and
// gives false; otherwise its unreadable lines are reported on `io.err` (to be
// passed over) and it gives true.
bool reportHistoryParse(const std::string& path, const HistoryParse& parsed, Io& io);

// Reads and parses a history file ("-" is `io.in`); unreadable lines are
// reported on `io.err` and passed over. On refusal writes the one-line error.
std::optional<HistoryParse> readHistoryFile(const std::string& path, Io& io);

// The figures a back-test report of conditions or of a combination starts
// with: draws, kept, removed, rate, expectedKept, nothingTakesPart, survivors.
template <class Backtest>
nlohmann::ordered_json backtestSummaryJson(const Backtest& b) {
  return {{"draws", b.drawCount},
          {"kept", b.keptCount},
          {"removed", b.drawCount - b.keptCount},
          {"rate", b.keptRate},
          {"expectedKept", b.expectedKept},
          {"nothingTakesPart", b.nothingTakesPart},
          {"survivors", b.survivorCount}};
}

// Adds "unreadableLines" ([{"line", "reason"}], those listed) and
// "unreadableLineCount" (all) to a JSON report.
void addUnreadableLines(nlohmann::ordered_json& report, const HistoryParse& parsed);

// The options of a command over past draws: --json, --last N (a positive
// number of draws) or --last all (the default), and the operands in order.
struct HistoryCommandOptions {
  bool asJson = false;
  std::optional<int> lastN;
  std::vector<const std::string*> operands;
};

// Reads `args`; an unknown option or a bad --last writes the one-line error
// ("<command>: …") and gives nothing.
std::optional<HistoryCommandOptions> readHistoryCommandOptions(const Args& args, std::string_view command, Io& io);

}  // namespace twostar::cli
