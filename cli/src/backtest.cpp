// twostar-cli backtest FILE HISTORY [--last N]: how the conditions of FILE
// (or its combination of sets) would have done on the draws of HISTORY.

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "history_input.h"
#include "twostar/backtest.h"
#include "twostar/combination_file.h"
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

std::string verdictOf(const Backtest& b, const BacktestDraw& d) {
  if (d.kept) return "kept";
  if (b.nothingTakesPart) return "-";
  return "removed by " + levelName(*d.removedBy);
}

void printText(std::ostream& out, const Backtest& b) {
  out << b.drawCount << " draws: ";
  if (b.nothingTakesPart) {
    out << "0条件参与缩水, no condition takes part\n";
  } else {
    out << b.keptCount << " kept (" << percent(b.keptRate) << "), " << b.drawCount - b.keptCount << " removed; "
        << b.survivorCount << " numbers survive\n";
  }
  out << "期号\t开奖\t号码\t结果\n";
  for (const BacktestDraw& d : b.draws) {
    out << (d.issue.empty() ? "-" : d.issue) << '\t' << d.digits << '\t' << numberText(d.number) << '\t'
        << verdictOf(b, d) << '\n';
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
                     {"removedBy", d.removedBy ? Json(levelName(*d.removedBy)) : Json(nullptr)}});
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
              {"nothingTakesPart", b.nothingTakesPart},
              {"survivors", b.survivorCount},
              {"table", std::move(table)},
              {"rows", std::move(rows)},
              {"unreadableLines", std::move(unreadable)},
              {"unreadableLineCount", parsed.errorCount}};
}

}  // namespace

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

  std::optional<ConditionsOrCombination> file = readConditionsOrCombination(*operands[0], io);
  if (!file) return kRefused;
  const std::optional<HistoryParse> parsed = readHistoryFile(historyPath, io);
  if (!parsed) return kRefused;
  if (file->combination) return printCombinationBacktest(*file->combination, *parsed, lastN, asJson, io);

  const Backtest result = backtest(*file->conditions, parsed->draws, lastN);
  if (asJson) {
    io.out << Json(toJson(result, *parsed)).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  } else {
    printText(io.out, result);
  }
  return io.out.flush() ? kOk : 1;
}

}  // namespace twostar::cli
