// twostar-cli stats HISTORY [--last N] [--json]: how each attribute of the
// drawn numbers has behaved.

#include <charconv>
#include <ostream>

#include <nlohmann/json.hpp>

#include "history_input.h"
#include "twostar/cli/cli.h"
#include "twostar/statistics.h"
#include "twostar/storage.h"

namespace twostar::cli {

namespace {

using Json = nlohmann::ordered_json;

void printText(std::ostream& out, const HistoryStatistics& s) {
  out << s.drawCount << "期，出现次数统计最近" << s.window << "期；遗漏与最大遗漏统计全部" << s.drawCount << "期\n";
  for (const AttributeStats& a : s.attributes) {
    out << "\n" << attributeName(a.attribute) << " (" << attributeKey(a.attribute) << ")\n";
    out << "值\t出现\t遗漏\t最大遗漏\n";
    const std::vector<std::string>& texts = valueTextsOf(a.attribute);
    for (std::size_t v = 0; v < a.values.size(); ++v) {
      const ValueStats& value = a.values[v];
      out << texts[v] << '\t' << value.count << '\t' << value.omission << '\t' << value.maxOmission << '\n';
    }
  }
}

Json toJson(const HistoryStatistics& s) {
  Json attributes = Json::object();
  for (const AttributeStats& a : s.attributes) {
    Json values = Json::array();
    const std::vector<std::string>& texts = valueTextsOf(a.attribute);
    for (std::size_t v = 0; v < a.values.size(); ++v) {
      values.push_back({{"value", texts[v]},
                        {"count", a.values[v].count},
                        {"omission", a.values[v].omission},
                        {"maxOmission", a.values[v].maxOmission}});
    }
    attributes[std::string(attributeKey(a.attribute))] = std::move(values);
  }
  return Json{{"draws", s.drawCount}, {"window", s.window}, {"attributes", std::move(attributes)}};
}

}  // namespace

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
    io.err << "twostar-cli: " << path << ": " << parsed.errorCount - parsed.errors.size() << " more unreadable lines\n";
  }
  return parsed;
}

int runStatsCommand(const Args& args, Io& io) {
  bool asJson = false;
  std::optional<int> lastN;
  std::vector<const std::string*> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      asJson = true;
    } else if (arg == "--last") {
      if (i + 1 == args.size()) return refuse(io, "stats: --last needs a number of draws or 'all'");
      const std::string& n = args[++i];
      if (n == "all") {
        lastN.reset();
        continue;
      }
      int value = 0;
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
      if (ec != std::errc{} || end != n.data() + n.size() || value < 1)
        return refuse(io, "stats: --last " + n + ": not a positive number of draws");
      lastN = value;
    } else if (arg.size() > 1 && arg.front() == '-') {
      return refuse(io, "stats: unknown option " + arg + " (see --help)");
    } else {
      operands.push_back(&arg);
    }
  }
  if (operands.size() != 1) return refuse(io, "stats: give one history file (see --help)");
  const std::optional<HistoryParse> parsed = readHistoryFile(*operands[0], io);
  if (!parsed) return kRefused;

  const HistoryStatistics s = historyStatistics(parsed->draws, lastN);
  if (asJson) {
    io.out << toJson(s).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  } else {
    printText(io.out, s);
  }
  return io.out.flush() ? kOk : 1;
}

}  // namespace twostar::cli
