// twostar-cli: runs the filter once on a condition file and prints what the
// panel would show: the result box text and the count caption.

#include "twostar/cli/cli.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "twostar/combination_file.h"
#include "twostar/condition_file.h"
#include "twostar/filter.h"
#include "twostar/plain_inputs.h"

namespace twostar::cli {

namespace {

// Prints the full usage text, followed by the key references for condition files and combination
// files.
void printUsage(std::ostream& out) {
  out << "Usage: twostar-cli [--json] [--group] [--separator S] [--gbk] [--history HISTORY] FILE\n"
         "       twostar-cli explain [--json] [--history HISTORY] FILE [NUMBER]\n"
         "       twostar-cli backtest [--json] [--last N] FILE HISTORY\n"
         "       twostar-cli combine [--json] [--history HISTORY] [--separator S] [--gbk] FILE\n"
         "       twostar-cli stats [--json] [--last N] HISTORY\n"
         "       twostar-cli convert --to-group|--to-direct [--separator S] [--gbk] [FILE]\n"
         "       twostar-cli --help | --version\n"
         "\n"
         "Runs 二星做号 once on the condition file FILE (UTF-8 JSON; '-' reads standard\n"
         "input) and prints two lines: the surviving numbers separated by single blanks\n"
         "(an empty line when none survive) and the count caption (\"共19注\", \"共0注\" or\n"
         "\"0条件参与缩水\"). With --json it prints {\"numbersText\": ..., \"countCaption\": ...}.\n"
         "A condition file larger than 1 GiB is refused.\n"
         "--history HISTORY gives the run the draws of HISTORY (a history file as for\n"
         "backtest): 重号, 邻号, 和值振幅 and 遗漏 compare with its newest draw (上期);\n"
         "without it they take no part (explain says \"没有开奖历史\").\n"
         "\n"
         "explain FILE prints the condition report: for each of the 26 rows whether it\n"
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
         "how many draws' numbers survive beside how many a random choice of the same\n"
         "size would have kept (\"随机期望 7.3 期\": the sum of each draw's result count\n"
         "/ 100), a tab-separated table of the draws (期号, draw, number, kept or removed\n"
         "by which level, that draw's result count) and, riskiest first, how many draws\n"
         "each taking-part row would have removed on its own. Each draw is judged with\n"
         "the draws before it only. Unreadable history lines are reported on standard\n"
         "error and passed over. With --json one JSON object (\"expectedKept\", and\n"
         "\"survivors\" per table entry, null when no level counts).\n"
         "FILE may also be a combination file: then each draw is judged by the\n"
         "combination, the table gives removed draws' misses, and each set is listed\n"
         "with the draws it alone would have removed, most often wrong first.\n"
         "\n"
         "combine FILE runs the combination file FILE: each set runs as a condition file\n"
         "does, a set in which no level counts takes no part, and a number is kept when\n"
         "the taking-part sets whose result lacks it are from minMisses to maxMisses.\n"
         "It prints the result and the caption as a run does (\"0条件参与缩水\" when no\n"
         "set takes part or minMisses > maxMisses); --json adds \"sets\": each set's\n"
         "name, count caption and how many of the kept numbers it holds. HISTORY gives\n"
         "the draws known before the run.\n"
         "\n"
         "--group prints the result's 组选 form instead: every unordered pair once,\n"
         "smaller digit first (\"37\" for 37 and 73), and \"组选共N注\". --separator blank,\n"
         "comma or line separates the numbers by a blank, a comma or a line end, for\n"
         "every command that prints numbers; --gbk writes the output in GBK.\n"
         "\n"
         "stats HISTORY prints, for each attribute of the drawn numbers (tens, units,\n"
         "sumTail, span, sum, route, sizeClass, form, bigSmall, oddEven, primeComposite,\n"
         "number), each value's count in the last N draws (--last N, default all), its\n"
         "omission (draws since it last came; the history's length when it never came)\n"
         "and its maxOmission (the longest omission after any draw, the current one and\n"
         "the one before it first came included). With --json one JSON object:\n"
         "{\"draws\", \"window\", \"attributes\": {KEY: [{\"value\", \"count\", \"omission\",\n"
         "\"maxOmission\"}, ...]}}.\n"
         "\n"
         "convert reads numbers from FILE or standard input: runs of ASCII digits are the\n"
         "numbers, every other character separates them, and each must be exactly two\n"
         "digits. --to-group prints the 组选 form and \"组选共N注\"; --to-direct every order\n"
         "of each pair once and \"共N注\".\n"
         "Exit status: 0 after a run; 2 for a refused file or bad arguments.\n\n"
      << conditionFileKeysHelp() << combinationFileKeysHelp();
}

// The default command. It reads the options, then the history's newest draw if a history was
// given, then the conditions. It runs the filter once and prints the result box text and the
// caption, reshaped if the options ask for that.
int runFilterCommand(const Args& args, Io& io) {
  const std::optional<RunOptions> options = readRunOptions(args, "", "condition file", true, io);
  if (!options) return kRefused;
  const auto& [asJson, asGroup, output, path, historyPath] = *options;

  std::optional<LastDraw> lastDraw;
  // The history is read before the conditions; readLastDraw refuses when both would come from
  // standard input.
  if (historyPath && !readLastDraw(*historyPath, *path, "", io, lastDraw)) return kRefused;
  std::optional<Conditions> conditions = readConditions(*path, io);
  if (!conditions) return kRefused;

  EngineData engine;
  // The candidate pool has to be built into the engine before runFilter uses it.
  buildCandidatePool(engine);
  PlainInputs inputs(std::move(*conditions), lastDraw);  // a kill list may be huge: not copied
  FilterResult result = runFilter(engine, inputs);
  // Detected from the caption text before the caption can be replaced below.
  const bool nothingTakesPart = result.countCaption == "0条件参与缩水";
  // With the default blank separator and no --group, the engine's text is printed exactly as it
  // came.
  if (asGroup || output.separator != Separator::Blank) {
    // Parses the engine's text back into a set of numbers, so that it can be grouped or joined
    // with another separator.
    NumberSet numbers = readTwoDigitNumbers(result.numbersText).numbers;
    if (asGroup) numbers = groupOf(numbers);
    result.numbersText = joinNumbers(numbers, output.separator);
    // When nothing takes part, the caption stays "0条件参与缩水" even with --group. Otherwise it counts
    // the group numbers, for example "组选共N注".
    if (asGroup && !nothingTakesPart) result.countCaption = betCountCaption(static_cast<int>(numbers.count()), BetForm::Group);
  }
  if (asJson) {
    // The documented layout: one line, a blank after each colon and comma.
    return writeOutput(io, "{\"numbersText\": " + jsonText(result.numbersText) + ", \"countCaption\": " +
                               jsonText(result.countCaption) + "}\n", output);
  }
  return writeOutput(io, result.numbersText + "\n" + result.countCaption + "\n", output);
}

}  // namespace

// Returns text as one JSON string literal, quotes included. Invalid UTF-8 is replaced with U+FFFD
// instead of throwing.
std::string jsonText(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes a single line, prefixed with the program name, with the message passed through
// printableExcerpt with a limit of 1000. It returns kRefused, so callers can write return
// refuse(...).
int refuse(Io& io, std::string_view message) {
  io.err << "twostar-cli: " << printableExcerpt(message, 1000) << "\n";
  return kRefused;
}

namespace {

// Shows a limit in whole GiB or MiB when it divides evenly, otherwise in bytes. For example, 1 <<
// 30 gives "1 GiB", 3 << 20 gives "3 MiB" and 1,500,000 gives "1500000 bytes".
std::string sizeText(std::uint64_t bytes) {
  if (bytes % (1 << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// The outcome of readAtMost: the text is complete, the stream failed, or more than the limit
// arrived.
enum class Read { Ok, Failed, TooLarge };

// Reads what `in` holds into `text`, or stops once more than `limit` bytes
// have come. Taken in chunks and joined once, so that a text of unknown
// length is never copied while it grows (a doubling string peaks at about
// twice its size) and a refused one is never joined.
Read readAtMost(std::istream& in, std::string& text, std::uint64_t limit) {
  // Reads in chunks of 1 MiB.
  constexpr std::uint64_t kChunk = 1 << 20;
  std::vector<std::string> chunks;
  std::uint64_t total = 0;
  while (total <= limit) {
    // Never asks for more than limit + 1 bytes in total, so one byte past the limit is enough to
    // know the input is too large. For example, with a limit of 10 it asks for 11 bytes; if 11
    // arrive, total is 11 and the result is TooLarge.
    const auto want = static_cast<std::size_t>(std::min(kChunk, limit + 1 - total));
    std::string chunk(want, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(want));
    const auto got = static_cast<std::size_t>(in.gcount());
    total += got;
    if (got > 0) {
      chunk.resize(got);
      chunks.push_back(std::move(chunk));
    }
    // A short read means the stream ended or failed; bad() below tells which.
    if (got < want) break;
  }
  // Checked first: reaching end of file sets failbit and eofbit but not badbit, so only a real
  // read error counts as Failed.
  if (in.bad()) return Read::Failed;
  if (total > limit) return Read::TooLarge;
  // Reserves the exact final size, so joining the chunks never reallocates.
  text.reserve(static_cast<std::size_t>(total));
  for (std::string& chunk : chunks) {
    text += chunk;
    std::string().swap(chunk);  // freed as soon as it is copied
  }
  return Read::Ok;
}

}  // namespace

// Reads a file, or standard input for "-", as long as it is no larger than limit bytes. On failure
// it writes one refusal line and returns nullopt.
std::optional<std::string> readInput(const std::string& path, Io& io, std::uint64_t limit) {
  // Built once here because two different checks below use it.
  const std::string tooLarge = path + ": is larger than " + sizeText(limit) + "; refused";
  std::string text;
  Read read = Read::Failed;
  if (path == "-") {
    read = readAtMost(io.in, text, limit);
  } else {
    // UTF-8 names reach the system as they are meant on every platform.
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // A regular file that is too large is refused by its reported size alone. If the size cannot
    // be determined, the file is read, and readAtMost applies the limit anyway.
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(file, error) > limit && !error) {
      refuse(io, tooLarge);  // by its size, unread
      return std::nullopt;
    }
    // A directory opens as a stream on some systems but never reads.
    if (!std::filesystem::is_directory(status)) {
      std::ifstream in(file, std::ios::binary);
      // If the file does not open, and for a directory, read stays Failed and the path is reported
      // as unreadable.
      if (in) read = readAtMost(in, text, limit);
    }
  }
  if (read == Read::TooLarge) {
    refuse(io, tooLarge);
    return std::nullopt;
  }
  if (read == Read::Failed) {
    refuse(io, path + ": cannot be read");
    return std::nullopt;
  }
  return text;
}

// Reads the file and parses it as a condition file. A parse error becomes one refusal line, for
// example "x.json: shape.sum: problem", where the key path is left out when it is empty.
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

// Handles --help, -h and --version first, wherever they appear, even after a subcommand name.
// Otherwise the first argument picks a subcommand, and everything else goes to the filter command.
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
  // Each subcommand name is paired with its handler.
  static constexpr std::array<Command, 5> kCommands{{{"explain", runExplainCommand},
                                                      {"backtest", runBacktestCommand},
                                                      {"combine", runCombineCommand},
                                                      {"stats", runStatsCommand},
                                                      {"convert", runConvertCommand}}};
  if (!args.empty()) {
    for (const Command& c : kCommands) {
      // The handler receives the arguments after the subcommand's name.
      if (args.front() == c.name) return c.run(Args(args.begin() + 1, args.end()), io);
    }
  }
  // No subcommand matched, so all the arguments, the first one included, are read as options and
  // the file of the filter command.
  return runFilterCommand(args, io);
}

}  // namespace twostar::cli
