// twostar-cli stats HISTORY [--last N] [--json]: how each attribute of the
// drawn numbers has behaved.

#include <ostream>

#include <nlohmann/json.hpp>

#include "history_input.h"
#include "twostar/cli/cli.h"
#include "twostar/statistics.h"
#include "twostar/storage.h"

namespace twostar::cli {

namespace {

using Json = nlohmann::ordered_json;

// The heading gives the draw count and says counts cover the latest window draws while omission
// figures cover all draws. Each attribute then gets a tab-separated table of value, count,
// omission and maximum omission.
void printText(std::ostream& out, const HistoryStatistics& s) {
  out << s.drawCount << "期，出现次数统计最近" << s.window << "期；遗漏与最大遗漏统计全部" << s.drawCount << "期\n";
  for (const AttributeStats& a : s.attributes) {
    out << "\n" << attributeName(a.attribute) << " (" << attributeKey(a.attribute) << ")\n";
    out << "值\t出现\t遗漏\t最大遗漏\n";
    // texts is indexed by the value's position in a.values, so it needs one text per value.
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
    // ordered_json keeps attributes in the order of s.attributes, keyed by attributeKey.
    attributes[std::string(attributeKey(a.attribute))] = std::move(values);
  }
  // "window" is the span the counts cover, which may be smaller than "draws".
  return Json{{"draws", s.drawCount}, {"window", s.window}, {"attributes", std::move(attributes)}};
}

}  // namespace

int runStatsCommand(const Args& args, Io& io) {
  const std::optional<HistoryCommandOptions> options = readHistoryCommandOptions(args, "stats", io);
  if (!options) return kRefused;
  // operands are pointers into args, which outlives this call.
  const auto& [asJson, lastN, operands] = *options;
  if (operands.size() != 1) return refuse(io, "stats: give one history file (see --help)");
  const std::optional<HistoryParse> parsed = readHistoryFile(*operands[0], io);
  if (!parsed) return kRefused;

  // An empty lastN, from --last all or no --last, is passed to historyStatistics as it stands.
  const HistoryStatistics s = historyStatistics(parsed->draws, lastN);
  if (asJson) {
    // Indent 2, ensure_ascii false so Chinese texts stay as UTF-8, and the replace handler
    // substitutes bad UTF-8 instead of throwing.
    io.out << toJson(s).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  } else {
    printText(io.out, s);
  }
  // A failed write, for example to a closed pipe, leaves the stream failed and gives exit code 1
  // instead of kOk.
  return io.out.flush() ? kOk : 1;
}

}  // namespace twostar::cli
