// twostar-cli combine FILE [--history HISTORY] [--json]: several condition
// sets run together, and the back-test of such a combination.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "history_input.h"
#include "twostar/cli/cli.h"
#include "twostar/combination.h"
#include "twostar/condition_file.h"

namespace twostar::cli {

namespace {

using Json = nlohmann::ordered_json;

// Indents by two spaces and keeps non-ASCII characters as UTF-8. The replace handler writes U+FFFD
// for invalid UTF-8 instead of letting dump throw.
std::string dumped(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

// Builds "path: keyPath: problem", leaving the key path out when it is empty, so an error inside
// one set of a combination points at its key.
int refuseFile(Io& io, const std::string& path, const ConditionFileError& error) {
  std::string line = path + ": ";
  if (!error.keyPath.empty()) line += error.keyPath + ": ";
  return refuse(io, line + error.problem);
}

// A set's name on one line of the text output.
std::string labelLine(const Combination& c, std::size_t set) { return printableExcerpt(setLabel(c, set), 200); }

// Turns a rate from 0 to 1 into a percentage with one decimal: 0.4567 gives "45.7%".
std::string percent(double rate) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", rate * 100.0);
  return buffer;
}

// A draw that is not counted shows "-" whatever kept holds. Otherwise the miss count picks the
// plural: 1 gives "removed (1 miss)" and 3 gives "removed (3 misses)".
std::string verdictOf(const CombinationDraw& d) {
  if (!d.counted) return "-";
  if (d.kept) return "kept";
  return "removed (" + std::to_string(d.misses) + (d.misses == 1 ? " miss)" : " misses)");
}

void printBacktestText(std::ostream& out, const Combination& c, const CombinationBacktest& b) {
  out << b.drawCount << " draws: ";
  // When no condition takes part, only this line replaces the kept and removed counts. The
  // per-draw table still follows.
  if (b.nothingTakesPart) {
    out << "0条件参与缩水, no condition takes part\n";
  } else {
    out << b.keptCount << " kept (" << percent(b.keptRate) << "), " << b.drawCount - b.keptCount << " removed; "
        << b.survivorCount << " numbers survive\n";
  }
  out << "期号\t开奖\t号码\t结果\n";
  for (const CombinationDraw& d : b.draws) {
    // An empty issue prints as "-" so that column is never blank.
    out << (d.issue.empty() ? "-" : d.issue) << '\t' << d.digits << '\t' << numberText(d.number) << '\t'
        << verdictOf(d) << '\n';
  }
  out << "draws each set would have removed on its own, most often wrong first (- takes no part):\n";
  for (const SetRemovals& s : b.sets) {
    // A set that took part in no draw shows "-" instead of a count.
    out << labelLine(c, s.set) << '\t' << (s.drawsTakingPart > 0 ? std::to_string(s.removed) : "-") << '\n';
  }
}

// Adds the per-draw table and the per-set removals to the shared summary from backtestSummaryJson.
// Set numbers are written 1-based (s.set + 1), while setLabel takes the 0-based index.
// ordered_json keeps the keys in the order they are added.
Json backtestJson(const Combination& c, const CombinationBacktest& b, const HistoryParse& parsed) {
  Json table = Json::array();
  for (const CombinationDraw& d : b.draws) {
    table.push_back({{"issue", d.issue},
                     {"draw", d.digits},
                     {"number", numberText(d.number)},
                     {"kept", d.kept},
                     {"counted", d.counted},
                     {"misses", d.misses},
                     {"survivors", d.survivorCount}});
  }
  Json sets = Json::array();
  for (const SetRemovals& s : b.sets) {
    sets.push_back({{"name", setLabel(c, s.set)},
                    {"set", s.set + 1},
                    {"removed", s.removed},
                    {"drawsTakingPart", s.drawsTakingPart}});
  }
  Json report = backtestSummaryJson(b);
  report["minMisses"] = c.range.minMisses;
  report["maxMisses"] = c.range.maxMisses;
  report["table"] = std::move(table);
  report["sets"] = std::move(sets);
  addUnreadableLines(report, parsed);
  return report;
}

}  // namespace

// Accepts either kind of file. Only when the parse gives neither conditions nor a combination is
// the error written with the path, so a returned value always holds one of the two.
std::optional<ConditionsOrCombination> readConditionsOrCombination(const std::string& path, Io& io) {
  const std::optional<std::string> text = readInput(path, io);
  if (!text) return std::nullopt;
  ConditionsOrCombination parsed = parseConditionsOrCombination(*text);
  if (!parsed.conditions && !parsed.combination) {
    refuseFile(io, path, parsed.error);
    return std::nullopt;
  }
  return parsed;
}

// Reads the options, then the combination file, then the optional history, and returns at the
// first refusal. The history changes the run only through the draws passed to runCombination,
// which get an empty span when there is no history.
int runCombineCommand(const Args& args, Io& io) {
  const std::optional<RunOptions> options = readRunOptions(args, "combine: ", "combination file", false, io);
  if (!options) return kRefused;
  const bool asJson = options->asJson;
  const NumberOutput& output = options->output;
  const std::string* path = options->path;
  const std::string* historyPath = options->historyPath;
  // io.in can be read only once, so this check runs before either file is read.
  if (historyPath && *historyPath == "-" && *path == "-")
    return refuse(io, "combine: only one file can be standard input");

  const std::optional<std::string> text = readInput(*path, io);
  if (!text) return kRefused;
  const CombinationFileResult parsed = parseCombinationFile(*text);
  if (!parsed.combination) return refuseFile(io, *path, parsed.error);
  std::optional<HistoryParse> history;
  if (historyPath) {
    history = readHistoryFile(*historyPath, io);
    if (!history) return kRefused;
  }

  const Combination& c = *parsed.combination;
  const CombinationRun run = runCombination(c, history ? std::span<const Draw>(history->draws) : std::span<const Draw>());
  const CombinedResult& r = run.combined;
  // With the blank separator the text already formatted in the combined result is used as it is.
  // Any other separator joins the surviving numbers again.
  const std::string numbers =
      output.separator == Separator::Blank ? r.result.numbersText : joinNumbers(r.survivors, output.separator);
  if (asJson) {
    Json sets = Json::array();
    for (std::size_t i = 0; i < run.sets.size(); ++i) {
      const SetRun& s = run.sets[i];
      // holds is the size of the intersection of this set's survivors with the combined survivors.
      sets.push_back({{"name", setLabel(c, i)},
                      {"countCaption", s.result.countCaption},
                      {"takesPart", s.takesPart},
                      {"holds", (s.survivors & r.survivors).count()}});
    }
    // JSON output also goes through writeOutput, so --gbk applies to it as well.
    return writeOutput(io,
                       dumped(Json{{"numbersText", numbers},
                                   {"countCaption", r.result.countCaption},
                                   {"minMisses", c.range.minMisses},
                                   {"maxMisses", c.range.maxMisses},
                                   {"sets", std::move(sets)}}) +
                           "\n",
                       output);
  }
  return writeOutput(io, numbers + "\n" + r.result.countCaption + "\n", output);
}

// lastN is passed on to backtestCombination unchanged. A failed flush of io.out gives 1, not
// kRefused.
int printCombinationBacktest(const Combination& combination, const HistoryParse& history, std::optional<int> lastN,
                             bool asJson, Io& io) {
  const CombinationBacktest b = backtestCombination(combination, history.draws, lastN);
  if (asJson) {
    io.out << dumped(backtestJson(combination, b, history)) << "\n";
  } else {
    printBacktestText(io.out, combination, b);
  }
  return io.out.flush() ? kOk : 1;
}

}  // namespace twostar::cli
