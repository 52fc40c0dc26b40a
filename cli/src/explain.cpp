// twostar-cli explain FILE [NUMBER]: the condition report of a condition file,
// or how its levels judge one number.

#include <nlohmann/json.hpp>

#include "commands.h"
#include "twostar/analysis.h"
#include "twostar/candidate.h"
#include "twostar/cli/cli.h"
#include "twostar/report.h"
#include "twostar/rows.h"

namespace twostar::cli {

namespace {

using Json = nlohmann::ordered_json;

// Any kind other than Strict is named "tolerant".
const char* kindName(LevelKind kind) { return kind == LevelKind::Strict ? "strict" : "tolerant"; }

// None gives JSON null, so a row that is not idle shows "idle": null. NothingTicked breaks to the
// return below, which also catches any value not listed, so every path returns a name.
Json idleName(RowIdle idle) {
  switch (idle) {
    case RowIdle::None: return nullptr;
    case RowIdle::NoDigits: return "noDigits";
    case RowIdle::NoCountBox: return "noCountBox";
    case RowIdle::NoBounds: return "noBounds";
    case RowIdle::BoundsReversed: return "boundsReversed";
    case RowIdle::NoHistory: return "noHistory";
    case RowIdle::NothingTicked: break;
  }
  return "nothingTicked";
}

// conditionReport runs once, and its rows are read with the same index r as a.rows, pairing them
// by position.
Json reportJson(const Analysis& a) {
  const ConditionReport report = conditionReport(a);
  Json rows = Json::array();
  for (std::size_t r = 0; r < a.rows.size(); ++r) {
    const RowAnalysis& row = a.rows[r];
    const ReportRow& shown = report.rows[r];
    // reason is the fifth cell of the shown row. A negative kept is written as null.
    rows.push_back({{"row", rowName(row.row)},
                    {"group", groupName(row.row.group)},
                    {"level", kindName(row.level)},
                    {"takesPart", shown.takesPart},
                    {"idle", idleName(row.idle)},
                    {"reason", shown.cells[4]},
                    {"kept", shown.kept >= 0 ? Json(shown.kept) : Json(nullptr)},
                    {"keeps", formatNumbers(row.keeps)},
                    {"riskiest", shown.riskiest}});
  }
  Json levels = Json::array();
  for (int i = 0; i < kLevelCount; ++i) {
    const LevelAnalysis& l = a.levels[static_cast<std::size_t>(i)];
    // For a level that does not count, passed is 0 and passes is empty, whatever its passes set
    // holds.
    levels.push_back({{"level", levelName(i)},
                      {"group", groupName(l.group)},
                      {"kind", kindName(l.kind)},
                      {"conditionCount", l.conditionCount},
                      {"counts", l.counts},
                      {"rangeEmpty", l.rangeEmpty},
                      {"minMisses", l.range.minMisses},
                      {"maxMisses", l.range.maxMisses},
                      {"passed", l.counts ? static_cast<int>(l.passes.count()) : 0},
                      {"passes", l.counts ? formatNumbers(l.passes) : std::string()}});
  }
  return {{"rows", std::move(rows)},
          {"levels", std::move(levels)},
          {"numbersText", a.result.numbersText},
          {"countCaption", a.result.countCaption},
          {"survivorCount", report.survivorCount}};
}

Json verdictJson(const Analysis& a, const NumberVerdict& v) {
  // The array is indexed by static_cast<int>(v.kind), so these three names must follow the order
  // of that enum's values.
  static const char* const kVerdicts[] = {"kept", "removed", "nothingCounted"};
  Json levels = Json::array();
  for (const LevelVerdict& l : v.levels) {
    Json rows = Json::array();
    for (const RowVerdict& r : l.rows) rows.push_back({{"row", rowName(r.row)}, {"met", r.met}});
    // The level's kind is looked up in the analysis by l.level, since the verdict level carries
    // only its index.
    levels.push_back({{"level", levelName(l.level)},
                      {"kind", kindName(a.levels[static_cast<std::size_t>(l.level)].kind)},
                      {"conditionCount", l.conditionCount},
                      {"misses", l.misses},
                      {"minMisses", l.allowed.minMisses},
                      {"maxMisses", l.allowed.maxMisses},
                      {"passed", l.passed},
                      {"rows", std::move(rows)}});
  }
  return {{"number", candidateText(v.number)},
          {"verdict", kVerdicts[static_cast<int>(v.kind)]},
          {"removedBy", v.removedBy ? Json(levelName(*v.removedBy)) : Json(nullptr)},
          {"levels", std::move(levels)},
          {"text", verdictLine(v)}};
}

// Indented, invalid UTF-8 replaced (only texts of our own go in).
std::string dumped(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// Collects every operand first, then checks that there is one condition file and at most one
// number. Unlike combine, this command takes no --separator or --gbk.
int runExplainCommand(const Args& args, Io& io) {
  bool asJson = false;
  std::vector<const std::string*> operands;
  const std::string* historyPath = nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      asJson = true;
    } else if (arg == "--history") {
      // One message covers both a missing value and a second --history.
      if (i + 1 == args.size() || historyPath) return refuse(io, "explain: give --history once, with a history file");
      historyPath = &args[++i];
    } else if (arg.size() > 1 && arg.front() == '-') {
      return refuse(io, "explain: unknown option " + arg + " (see --help)");
    } else {
      operands.push_back(&arg);
    }
  }
  if (operands.empty()) return refuse(io, "explain: no condition file given (see --help)");
  if (operands.size() > 2) return refuse(io, "explain: give one condition file and at most one number (see --help)");
  std::optional<int> number;
  if (operands.size() == 2) {
    number = parseTypedNumber(*operands[1]);
    if (!number) return refuse(io, "explain: " + *operands[1] + ": not a number from 00 to 99");
  }

  std::optional<LastDraw> lastDraw;
  // The history is read before the condition file. The condition path is passed along so
  // readLastDraw can refuse when both are "-".
  if (historyPath && !readLastDraw(*historyPath, *operands[0], "explain: ", io, lastDraw)) return kRefused;
  const std::optional<Conditions> conditions = readConditions(*operands[0], io);
  if (!conditions) return kRefused;
  // Without a history the analysis gets a null last draw.
  const Analysis analysis = analyse(*conditions, lastDraw ? &*lastDraw : nullptr);
  // A number operand switches the output from the whole report to that number's verdict.
  if (number) {
    const NumberVerdict verdict = explainNumber(analysis, *number);
    if (asJson) {
      io.out << dumped(verdictJson(analysis, verdict)) << "\n";
    } else {
      io.out << verdictText(verdict);
    }
  } else if (asJson) {
    io.out << dumped(reportJson(analysis)) << "\n";
  } else {
    io.out << reportText(conditionReport(analysis));
  }
  return io.out.flush() ? kOk : 1;
}

}  // namespace twostar::cli
