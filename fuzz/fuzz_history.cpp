// The history reader on arbitrary bytes: refused with nothing kept, or every
// draw valid, and the exported history reads back as the same draws.

#include <cstdlib>
#include <string_view>

#include "twostar/history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const twostar::HistoryParse first = twostar::parseHistory(text);
  if (first.refused()) {
    if (!first.draws.empty()) std::abort();
    return 0;
  }
  if (first.draws.empty() || twostar::historyProblem(first.draws)) std::abort();
  for (std::size_t i = 1; i < first.errors.size(); ++i) {
    if (first.errors[i].line <= first.errors[i - 1].line) std::abort();
  }
  const twostar::HistoryParse again = twostar::parseHistory(twostar::exportHistory(first.draws));
  if (again.refused() || again.errorCount != 0 || again.draws != first.draws) std::abort();
  const twostar::NumberStats stats = twostar::numberStats(first.draws, 30);
  if (stats.drawCount != static_cast<int>(first.draws.size())) std::abort();
  return 0;
}
