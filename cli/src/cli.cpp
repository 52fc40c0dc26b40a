// twostar-cli: runs the filter once on a condition file and prints what the
// panel would show: the result box text and the count caption.

#include "twostar/cli/cli.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "twostar/condition_file.h"
#include "twostar/filter.h"
#include "twostar/plain_inputs.h"

namespace twostar::cli {

namespace {

void printUsage(std::ostream& out) {
  out << "Usage: twostar-cli [--json] FILE\n"
         "       twostar-cli explain [--json] FILE [NUMBER]\n"
         "       twostar-cli backtest [--json] [--last N] FILE HISTORY\n"
         "       twostar-cli --help | --version\n"
         "\n"
         "Runs 二星做号 once on the condition file FILE (UTF-8 JSON; '-' reads standard\n"
         "input) and prints two lines: the surviving numbers separated by single blanks\n"
         "(an empty line when none survive) and the count caption (\"共19注\", \"共0注\" or\n"
         "\"0条件参与缩水\"). With --json it prints {\"numbersText\": ..., \"countCaption\": ...}.\n"
         "\n"
         "explain FILE prints the condition report: for each of the 19 rows whether it\n"
         "takes part (and if not, why), its level and how many of the 100 numbers it\n"
         "keeps on its own (\"!\" marks the rows that keep the fewest); then how many\n"
         "numbers pass each level, and the final count. explain FILE NUMBER (\"37\", or\n"
         "\"7\" for \"07\") shows instead every level that counts, each of its rows met\n"
         "or missed, the misses against the level's range, and the verdict: kept, or\n"
         "removed by which level. With --json either prints one JSON object.\n"
         "\n"
         "backtest FILE HISTORY tests the conditions on the draws of HISTORY (a text file,\n"
         "one draw a line: 期号 and digits, e.g. \"2026123 3 5 8\" or \"2026123,358\"; the\n"
         "number is the last two digits), the last N draws with --last N (default all):\n"
         "how many draws' numbers survive, a tab-separated table of the draws (期号, draw,\n"
         "number, kept or removed by which level) and, riskiest first, how many draws\n"
         "each taking-part row would have removed on its own. Unreadable history lines\n"
         "are reported on standard error and passed over. With --json one JSON object.\n"
         "Exit status: 0 after a run; 2 for a refused file or bad arguments.\n\n"
      << conditionFileKeysHelp();
}

int runFilterCommand(const Args& args, Io& io) {
  bool asJson = false;
  const std::string* path = nullptr;
  for (const std::string& arg : args) {
    if (arg == "--json") {
      asJson = true;
    } else if (arg.size() > 1 && arg.front() == '-') {
      return refuse(io, "unknown option " + arg + " (see --help)");
    } else if (path) {
      return refuse(io, "give exactly one condition file (see --help)");
    } else {
      path = &arg;
    }
  }
  if (!path) return refuse(io, "no condition file given (see --help)");

  const std::optional<Conditions> conditions = readConditions(*path, io);
  if (!conditions) return kRefused;

  EngineData engine;
  buildCandidatePool(engine);
  PlainInputs inputs(*conditions);
  const FilterResult result = runFilter(engine, inputs);
  if (asJson) {
    // The documented layout: one line, a blank after each colon and comma.
    io.out << "{\"numbersText\": " << jsonText(result.numbersText) << ", \"countCaption\": "
           << jsonText(result.countCaption) << "}\n";
  } else {
    io.out << result.numbersText << "\n" << result.countCaption << "\n";
  }
  return io.out.flush() ? kOk : 1;
}

}  // namespace

std::string jsonText(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int refuse(Io& io, std::string_view message) {
  io.err << "twostar-cli: " << message << "\n";
  return kRefused;
}

std::optional<std::string> readInput(const std::string& path, Io& io) {
  std::string text;
  bool ok = false;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>());
    ok = !io.in.bad();
  } else {
    // UTF-8 names reach the system as they are meant on every platform.
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::ostringstream buffer;
      buffer << in.rdbuf();
      text = std::move(buffer).str();
      ok = !in.bad();
    }
  }
  if (!ok) {
    refuse(io, path + ": cannot be read");
    return std::nullopt;
  }
  return text;
}

std::optional<Conditions> readConditions(const std::string& path, Io& io) {
  const std::optional<std::string> text = readInput(path, io);
  if (!text) return std::nullopt;
  ConditionFileResult parsed = parseConditionFile(*text);
  if (!parsed.conditions) {
    std::string line = path + ": ";
    if (!parsed.error.keyPath.empty()) line += parsed.error.keyPath + ": ";
    refuse(io, line + parsed.error.problem);
    return std::nullopt;
  }
  return std::move(parsed.conditions);
}

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Io io{in, out, err};
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      printUsage(out);
      return kOk;
    }
    if (arg == "--version") {
      out << "twostar-cli " << TWOSTAR_VERSION << "\n";
      return kOk;
    }
  }
  // Subcommands: the first argument names one; otherwise the filter runs.
  struct Command {
    std::string_view name;
    int (*run)(const Args&, Io&);
  };
  static constexpr std::array<Command, 2> kCommands{{{"explain", runExplainCommand}, {"backtest", runBacktestCommand}}};
  if (!args.empty()) {
    for (const Command& c : kCommands) {
      if (args.front() == c.name) return c.run(Args(args.begin() + 1, args.end()), io);
    }
  }
  return runFilterCommand(args, io);
}

}  // namespace twostar::cli
