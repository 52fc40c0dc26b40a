/*
 * Reads a draw history from a file or standard input, parses it and reports problems on the error
 * stream, and parses the options shared by the commands that read a history. readHistoryFile
 * chains readHistoryText, parseHistory and reportHistoryParse, and gives nothing at the first
 * refusal, so callers only test the optional. Unreadable lines do not stop a read: they are
 * printed and the parse is still returned. addUnreadableLines puts the same figures into a JSON
 * report.
 */
#include "history_input.h"

#include <charconv>
#include <ostream>

#include "twostar/storage.h"

namespace twostar::cli {

std::optional<std::string> readHistoryText(const std::string& path, Io& io) {
  // "-" is handed to readInput rather than the file reader, so readFileLimited's size check is not
  // applied here.
  if (path == "-") return readInput(path, io);
  // A read that fails or goes past kMaxHistoryBytes comes back without bytes, and its error text
  // is what refuse writes.
  FileRead read = readFileLimited(pathFromUtf8(path), kMaxHistoryBytes);
  if (!read.bytes) {
    refuse(io, read.error);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

bool reportHistoryParse(const std::string& path, const HistoryParse& parsed, Io& io) {
  if (parsed.refused()) {
    refuse(io, path + ": " + parsed.refusal);
    return false;
  }
  for (const LineError& e : parsed.errors) {
    io.err << "twostar-cli: " << path << ": line " << e.line << ": " << e.reason << "\n";
  }
  // Only some of the unreadable lines may be listed; for example, errorCount 25 with 20 listed
  // ends with "5 more unreadable lines".
  if (parsed.errorCount > parsed.errors.size()) {
    io.err << "twostar-cli: " << path << ": " << parsed.errorCount - parsed.errors.size() << " more unreadable lines\n";
  }
  return true;
}

std::optional<HistoryParse> readHistoryFile(const std::string& path, Io& io) {
  const std::optional<std::string> text = readHistoryText(path, io);
  if (!text) return std::nullopt;
  HistoryParse parsed = parseHistory(*text);
  if (!reportHistoryParse(path, parsed, io)) return std::nullopt;
  return parsed;
}

void addUnreadableLines(nlohmann::ordered_json& report, const HistoryParse& parsed) {
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (const LineError& e : parsed.errors) lines.push_back({{"line", e.line}, {"reason", e.reason}});
  report["unreadableLines"] = std::move(lines);
  // The count covers every unreadable line and can exceed the number of entries in
  // "unreadableLines".
  report["unreadableLineCount"] = parsed.errorCount;
}

std::optional<HistoryCommandOptions> readHistoryCommandOptions(const Args& args, std::string_view command, Io& io) {
  const std::string prefix = std::string(command) + ": ";
  HistoryCommandOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      options.asJson = true;
    } else if (arg == "--last") {
      // A trailing --last has no value after it to read.
      if (i + 1 == args.size()) {
        refuse(io, prefix + "--last needs a number of draws or 'all'");
        return std::nullopt;
      }
      const std::string& n = args[++i];
      if (n == "all") {
        // "all" clears any earlier --last N; when --last repeats, the later one wins.
        options.lastN.reset();
        continue;
      }
      int value = 0;
      // from_chars takes no leading '+' or white space. "12x" stops early, so end falls short and
      // it is refused. Out-of-range input sets ec, and "0" or a negative number fails value < 1.
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
      if (ec != std::errc{} || end != n.data() + n.size() || value < 1) {
        std::string message = prefix;
        message += "--last ";
        message += n;
        message += ": not a positive number of draws";
        refuse(io, message);
        return std::nullopt;
      }
      options.lastN = value;
    } else if (arg.size() > 1 && arg.front() == '-') {
      std::string message = prefix;
      message += "unknown option ";
      message += arg;
      message += " (see --help)";
      refuse(io, message);
      return std::nullopt;
    } else {
      // Pointers into args, valid only while args lives unchanged.
      options.operands.push_back(&arg);
    }
  }
  return options;
}

}  // namespace twostar::cli
