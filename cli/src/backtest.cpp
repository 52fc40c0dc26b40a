// twostar-cli backtest FILE HISTORY [--last N]: how the conditions of FILE
// would have done on the draws of HISTORY.

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "twostar/backtest.h"
#include "twostar/last_draw.h"
#include "twostar/cli/cli.h"
#include "twostar/rows.h"
#include "twostar/storage.h"

namespace twostar::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string percent(double rate) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", rate * 100.0);
  return buffer;
}

std::string verdictOf(const BacktestDraw& d) {
  if (d.kept) return "kept";
  if (!d.removedBy) return "-";  // no level counted for this draw
  return "removed by " + levelName(*d.removedBy);
}

void printText(std::ostream& out, const Backtest& b) {
  out << b.drawCount << " draws: ";
  if (b.nothingTakesPart) {
    out << "0条件参与缩水, no condition takes part\n";
  } else {
    out << b.keptCount << " kept (" << percent(b.keptRate) << ", 随机期望 " << expectedKeptText(b) << " 期), "
        << b.drawCount - b.keptCount << " removed; " << b.survivorCount << " numbers survive\n";
  }
  out << "期号\t开奖\t号码\t结果\t注数\n";
  for (const BacktestDraw& d : b.draws) {
    out << (d.issue.empty() ? "-" : d.issue) << '\t' << d.digits << '\t' << numberText(d.number) << '\t'
        << verdictOf(d) << '\t' << (d.survivors ? std::to_string(*d.survivors) : std::string("-")) << '\n';
  }
  if (!b.rows.empty()) {
    out << "draws each row would have removed on its own, riskiest first:\n";
    for (const RowRemovals& r : b.rows) out << rowName(r.row) << '\t' << r.removed << '\n';
  }
}

Json toJson(const Backtest& b, const HistoryParse& parsed) {
  Json table = Json::array();
  for (const BacktestDraw& d : b.draws) {
    table.push_back({{"issue", d.issue},
                     {"draw", d.digits},
                     {"number", numberText(d.number)},
                     {"kept", d.kept},
                     {"removedBy", d.removedBy ? Json(levelName(*d.removedBy)) : Json(nullptr)},
                     {"survivors", d.survivors ? Json(*d.survivors) : Json(nullptr)}});
  }
  Json rows = Json::array();
  for (const RowRemovals& r : b.rows) {
    rows.push_back({{"row", rowName(r.row)}, {"group", groupName(r.row.group)}, {"removed", r.removed}});
  }
  Json unreadable = Json::array();
  for (const LineError& e : parsed.errors) unreadable.push_back({{"line", e.line}, {"reason", e.reason}});
  return Json{{"draws", b.drawCount},
              {"kept", b.keptCount},
              {"removed", b.drawCount - b.keptCount},
              {"rate", b.keptRate},
              {"expectedKept", b.expectedKept},
              {"nothingTakesPart", b.nothingTakesPart},
              {"survivors", b.survivorCount},
              {"table", std::move(table)},
              {"rows", std::move(rows)},
              {"unreadableLines", std::move(unreadable)},
              {"unreadableLineCount", parsed.errorCount}};
}

// Reads a history file (UTF-8 name, "-" is `io.in`): unreadable lines are
// reported on `io.err` and passed over; a refused file writes the one-line
// error and gives nothing.
std::optional<HistoryParse> readHistoryFile(const std::string& path, Io& io) {
  std::optional<std::string> text;
  if (path == "-") {
    text = readInput(path, io);
    if (!text) return std::nullopt;
  } else {
    FileRead read = readFileLimited(pathFromUtf8(path), kMaxHistoryBytes);
    if (!read.bytes) {
      refuse(io, read.error);
      return std::nullopt;
    }
    text = std::move(read.bytes);
  }
  HistoryParse parsed = parseHistory(*text);
  if (parsed.refused()) {
    refuse(io, path + ": " + parsed.refusal);
    return std::nullopt;
  }
  // Unreadable lines are reported and passed over.
  for (const LineError& e : parsed.errors) {
    io.err << "twostar-cli: " << path << ": line " << e.line << ": " << e.reason << "\n";
  }
  if (parsed.errorCount > parsed.errors.size()) {
    io.err << "twostar-cli: " << path << ": " << parsed.errorCount - parsed.errors.size()
           << " more unreadable lines\n";
  }
  return parsed;
}

}  // namespace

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

int runBacktestCommand(const Args& args, Io& io) {
  bool asJson = false;
  std::optional<int> lastN;
  std::vector<const std::string*> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      asJson = true;
    } else if (arg == "--last") {
      if (i + 1 == args.size()) return refuse(io, "backtest: --last needs a number of draws or 'all'");
      const std::string& n = args[++i];
      if (n == "all") {
        lastN.reset();
        continue;
      }
      int value = 0;
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
      if (ec != std::errc{} || end != n.data() + n.size() || value < 1)
        return refuse(io, "backtest: --last " + n + ": not a positive number of draws");
      lastN = value;
    } else if (arg.size() > 1 && arg.front() == '-') {
      return refuse(io, "backtest: unknown option " + arg + " (see --help)");
    } else {
      operands.push_back(&arg);
    }
  }
  if (operands.size() != 2) return refuse(io, "backtest: give one condition file and one history file (see --help)");
  const std::string& historyPath = *operands[1];
  if (historyPath == "-" && *operands[0] == "-") return refuse(io, "backtest: only one file can be standard input");

  const std::optional<Conditions> conditions = readConditions(*operands[0], io);
  if (!conditions) return kRefused;

  const std::optional<HistoryParse> parsed = readHistoryFile(historyPath, io);
  if (!parsed) return kRefused;
  const Backtest result = backtest(*conditions, parsed->draws, lastN);
  if (asJson) {
    io.out << Json(toJson(result, *parsed)).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  } else {
    printText(io.out, result);
  }
  return io.out.flush() ? kOk : 1;
}

}  // namespace twostar::cli
