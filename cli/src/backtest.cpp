// twostar-cli backtest FILE HISTORY [--last N]: how the conditions of FILE
// (or its combination of sets) would have done on the draws of HISTORY.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "history_input.h"
#include "twostar/backtest.h"
#include "twostar/combination_file.h"
#include "twostar/last_draw.h"
#include "twostar/cli/cli.h"
#include "twostar/rows.h"
#include "twostar/storage.h"

namespace twostar::cli {

namespace {

using Json = nlohmann::ordered_json;

// Formats a fraction as a percentage with one decimal, for example 0.073 gives "7.3%".
std::string percent(double rate) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", rate * 100.0);
  return buffer;
}

// Builds the table's result column. "kept" is checked first; a draw that is not kept shows the
// level that removed it.
std::string verdictOf(const BacktestDraw& d) {
  if (d.kept) return "kept";
  if (!d.removedBy) return "-";  // no level counted for this draw
  return "removed by " + levelName(*d.removedBy);
}

// The table of tested draws. Conditions that do not read the last draw judge
// every draw alike: their draws are read one at a time from the text, so a
// history of a million draws is never held as draws. Otherwise the back-test's
// own table.
struct TestedDraws {
  // Set only when draws are streamed from the text. When it is null, forEach walks table instead.
  const Analysis* analysis = nullptr;
  // The whole history text that the offsets in lines point into; it must outlive this value.
  std::string_view text;
  // Offsets of the draws to test, already cut down to the last N.
  std::span<const std::uint32_t> lines;
  std::span<const BacktestDraw> table;
  template <typename Each>
  void forEach(Each each) const {
    if (!analysis) {
      for (const BacktestDraw& d : table) each(d);
      return;
    }
    // Rebuilds each draw from its offset and judges it only when it is needed, so just one
    // BacktestDraw exists at a time.
    for (const std::uint32_t line : lines) each(testedDraw(*analysis, drawAt(text, line)));
  }
};

void printText(std::ostream& out, const Backtest& b, const TestedDraws& tested) {
  out << b.drawCount << " draws: ";
  if (b.nothingTakesPart) {
    out << "0条件参与缩水, no condition takes part\n";
  } else {
    out << b.keptCount << " kept (" << percent(b.keptRate) << ", 随机期望 " << expectedKeptText(b) << " 期), "
        << b.drawCount - b.keptCount << " removed; " << b.survivorCount << " numbers survive\n";
  }
  // The header row is printed even when no draw is tested.
  out << "期号\t开奖\t号码\t结果\t注数\n";
  tested.forEach([&](const BacktestDraw& d) {
    // An empty issue and a missing survivor count both print as "-".
    out << (d.issue.empty() ? "-" : d.issue) << '\t' << d.digits << '\t' << numberText(d.number) << '\t'
        << verdictOf(d) << '\t' << (d.survivors ? std::to_string(*d.survivors) : std::string("-")) << '\n';
  });
  // Removals per row appear only when some row takes part.
  if (!b.rows.empty()) {
    out << "draws each row would have removed on its own, riskiest first:\n";
    for (const RowRemovals& r : b.rows) out << rowName(r.row) << '\t' << r.removed << '\n';
  }
}

// Declared here because printJson, defined first, uses it.
Json toJson(const Backtest& b, const HistoryParse& parsed);

Json tableRow(const BacktestDraw& d) {
  return {{"issue", d.issue},
          {"draw", d.digits},
          {"number", numberText(d.number)},
          {"kept", d.kept},
          {"removedBy", d.removedBy ? Json(levelName(*d.removedBy)) : Json(nullptr)},
          {"survivors", d.survivors ? Json(*d.survivors) : Json(nullptr)}};
}

std::string dumped(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

// The JSON report, its table written row by row in the place of an empty one.
void printJson(std::ostream& out, const Backtest& b, const HistoryParse& parsed, const TestedDraws& tested) {
  // toJson always writes an empty "table" array. Its exact text in a two-space dump marks where
  // the rows are streamed in, so the whole table is never built as JSON.
  const std::string whole = dumped(toJson(b, parsed));
  const std::string_view emptyTable = "\n  \"table\": [],\n";
  const std::size_t at = whole.find(emptyTable);
  // With no draws, or when the marker is not found, the report is printed as it was built.
  if (b.drawCount == 0 || at == std::string::npos) {
    out << whole << "\n";
    return;
  }
  out << std::string_view(whole).substr(0, at) << "\n  \"table\": [";
  bool first = true;
  tested.forEach([&](const BacktestDraw& d) {
    // Opens the first element and puts a comma before each later one, so the array stays valid
    // JSON.
    out << (first ? "\n    " : ",\n    ");
    first = false;
    const std::string row = dumped(tableRow(d));
    // Indents each dumped row by four more spaces after every line break, so it sits at the depth
    // of an array element inside the two-space report.
    for (const char c : row) {
      out << c;
      if (c == '\n') out << "    ";
    }
  });
  // Closes the array and continues the report just after the marker, whose trailing comma is
  // written here again.
  out << "\n  ],\n" << std::string_view(whole).substr(at + emptyTable.size()) << "\n";
}

Json toJson(const Backtest& b, const HistoryParse& parsed) {
  // Left empty on purpose: printJson fills the table in place of it.
  Json table = Json::array();
  Json rows = Json::array();
  for (const RowRemovals& r : b.rows) {
    rows.push_back({{"row", rowName(r.row)}, {"group", groupName(r.row.group)}, {"removed", r.removed}});
  }
  Json report = backtestSummaryJson(b);
  report["table"] = std::move(table);
  report["rows"] = std::move(rows);
  addUnreadableLines(report, parsed);
  return report;
}

}  // namespace

// Reads and parses the whole history but keeps only what lastDrawOf returns for its draws. It
// refuses when both files would come from standard input, because that stream can be read only
// once.
bool readLastDraw(const std::string& path, const std::string& conditionPath, std::string_view command, Io& io,
                  std::optional<LastDraw>& lastDraw) {
  if (path == "-" && conditionPath == "-") {
    refuse(io, std::string(command) + "only one file can be standard input");
    return false;
  }
  const std::optional<HistoryParse> parsed = readHistoryFile(path, io);
  if (!parsed) return false;
  lastDraw = lastDrawOf(parsed->draws);
  return true;
}

// Reads the options and both files, then tests either a combination or a single set of conditions.
// For a single set it indexes the history instead of parsing every draw, and chooses the streamed
// or the in-memory table depending on whether any row reads the last draw.
int runBacktestCommand(const Args& args, Io& io) {
  const std::optional<HistoryCommandOptions> options = readHistoryCommandOptions(args, "backtest", io);
  if (!options) return kRefused;
  const auto& [asJson, lastN, operands] = *options;
  if (operands.size() != 2) return refuse(io, "backtest: give one condition file and one history file (see --help)");
  const std::string& historyPath = *operands[1];
  // Standard input can feed only one of the two files, so both being "-" is refused before
  // anything is read.
  if (historyPath == "-" && *operands[0] == "-") return refuse(io, "backtest: only one file can be standard input");

  std::optional<ConditionsOrCombination> file = readConditionsOrCombination(*operands[0], io);
  if (!file) return kRefused;
  // A combination is judged against fully parsed draws and printed by its own routine; lastN is
  // passed to that routine.
  if (file->combination) {
    const std::optional<HistoryParse> parsed = readHistoryFile(historyPath, io);
    if (!parsed) return kRefused;
    return printCombinationBacktest(*file->combination, *parsed, lastN, asJson, io);
  }
  const Conditions& conditions = *file->conditions;

  const std::optional<std::string> text = readHistoryText(historyPath, io);
  if (!text) return kRefused;
  // The index holds each line's offset and number along with the parse report, not whole draws.
  const HistoryIndex index = indexHistory(*text);
  const HistoryParse& parsed = index.info;
  if (!reportHistoryParse(historyPath, parsed, io)) return kRefused;

  const std::size_t count = index.lines.size();
  const std::size_t wanted = lastN ? static_cast<std::size_t>(*lastN) : count;
  // Index of the first tested draw. For example, with 1,000 draws and --last 100 it is 900; with
  // --last 5000 it is 0, so every draw is tested.
  const std::size_t first = wanted < count ? count - wanted : 0;
  const Analysis analysis = analyse(conditions);
  Backtest result;
  TestedDraws tested;
  // Rows that compare with the previous draw need every earlier draw, so all draws are built and
  // backtest applies lastN itself.
  if (LastDrawAnalyser(conditions).changesByLastDraw()) {
    // Each draw is judged with the draws before it: all of them are read.
    std::vector<Draw> draws;
    draws.reserve(count);
    for (const std::uint32_t line : index.lines) draws.push_back(drawAt(*text, line));
    result = backtest(conditions, draws, lastN);
    tested.table = result.draws;
  } else {
    // Otherwise each draw is judged by its number alone, using the analysis made once above; only
    // the last N numbers are passed.
    result = backtestNumbers(analysis, std::span(index.numbers).subspan(first));
    // These spans point into text and index, which stay alive until printing is done.
    tested = {&analysis, *text, std::span(index.lines).subspan(first), {}};
  }
  if (asJson) {
    printJson(io.out, result, parsed, tested);
  } else {
    printText(io.out, result, tested);
  }
  // A failed write of the output gives status 1, which is kept apart from kRefused.
  return io.out.flush() ? kOk : 1;
}

}  // namespace twostar::cli
