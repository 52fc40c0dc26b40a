#pragma once
// What the subcommands of twostar-cli share. Each subcommand is a function
// over its own arguments; the dispatch table lives in cli.cpp.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/conditions.h"

namespace twostar {
struct Combination;
struct ConditionsOrCombination;
struct HistoryParse;
}  // namespace twostar

namespace twostar::cli {

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

using Args = std::vector<std::string>;

// The largest condition file read: 1 GiB.
inline constexpr std::uint64_t kConditionFileLimit = std::uint64_t{1} << 30;

// Reads a whole file given by its UTF-8 name ("-" is `io.in`). A file of more
// than `limit` bytes is refused: a regular file by its size, unread; a stream
// or device once `limit` bytes have come. On failure (also for a directory)
// writes the one-line error and returns nothing.
std::optional<std::string> readInput(const std::string& path, Io& io, std::uint64_t limit = kConditionFileLimit);

// Reads and parses a condition file; on failure writes the one-line error.
std::optional<Conditions> readConditions(const std::string& path, Io& io);

// Reads and parses a condition file or a combination file; on failure writes
// the one-line error (with the inner key path of a bad set).
std::optional<ConditionsOrCombination> readConditionsOrCombination(const std::string& path, Io& io);

// The last draw of the history file at `path` (`--history`) into `lastDraw`,
// nothing for an empty history; false after a refusal. `command` prefixes the
// messages ("explain: "); the condition file and the history cannot both be "-".
bool readLastDraw(const std::string& path, const std::string& conditionPath, std::string_view command, Io& io,
                  std::optional<LastDraw>& lastDraw);

// A JSON string literal for `text` (invalid UTF-8 replaced).
std::string jsonText(std::string_view text);

// twostar-cli explain FILE [NUMBER] [--history HISTORY] [--json]: the condition
// report, or one number's verdict.
int runExplainCommand(const Args& args, Io& io);

// twostar-cli backtest FILE HISTORY [--last N] [--json]: the conditions tested on past draws.
int runBacktestCommand(const Args& args, Io& io);

// twostar-cli combine FILE [--history HISTORY] [--json]: a combination file's run.
int runCombineCommand(const Args& args, Io& io);

// The back-test of a combination, printed as runBacktestCommand prints one of conditions.
int printCombinationBacktest(const Combination& combination, const HistoryParse& history, std::optional<int> lastN,
                             bool asJson, Io& io);

// "twostar-cli: " + message, as one line on `io.err` (control characters and
// bytes that are not UTF-8 escaped, cut when very long); returns kRefused.
int refuse(Io& io, std::string_view message);

}  // namespace twostar::cli

#include "twostar/bets.h"

namespace twostar::cli {

// twostar-cli stats HISTORY [--last N] [--json]: the attributes' statistics.
int runStatsCommand(const Args& args, Io& io);

// twostar-cli convert --to-group|--to-direct [FILE]: a list turned into 组选 or 直选 bets.
int runConvertCommand(const Args& args, Io& io);

// How a command prints a list of numbers: --separator blank|comma|line, --gbk.
struct NumberOutput {
  Separator separator = Separator::Blank;
  bool gbk = false;
};
enum class OptionRead { NotThis, Read, Refused };
// Reads the option at args[i] (and its value, moving i) into `output`;
// Refused after writing the one-line error.
OptionRead readNumberOutputOption(const Args& args, std::size_t& i, Io& io, NumberOutput& output);
// Writes `text` as `output` asks (GBK refused when a character has no GBK form).
int writeOutput(Io& io, const std::string& text, const NumberOutput& output);

// The options of a run over one file: the number output options, --json,
// --history HISTORY (at most once), --group where `withGroup`, and the file.
struct RunOptions {
  bool asJson = false;
  bool asGroup = false;
  NumberOutput output;
  const std::string* path = nullptr;
  const std::string* historyPath = nullptr;
};
// Reads `args`; a bad option, a missing or second file writes the one-line
// error and gives nothing. `command` prefixes the messages ("combine: ", or
// nothing), `fileKind` names the file ("combination file").
std::optional<RunOptions> readRunOptions(const Args& args, std::string_view command, std::string_view fileKind,
                                         bool withGroup, Io& io);

}  // namespace twostar::cli
