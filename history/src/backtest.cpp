#include "twostar/backtest.h"

#include <algorithm>
#include <array>

#include "twostar/rows.h"

namespace twostar {

Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN) {
  return backtest(analyse(conditions), history, lastN);
}

Backtest backtest(const Analysis& a, std::span<const Draw> history, std::optional<int> lastN) {
  Backtest r;
  r.nothingTakesPart = a.levelCount == 0;
  r.survivors = a.survivors;
  r.survivorCount = static_cast<int>(a.survivors.count());
  std::array<std::optional<int>, kCandidateCount> removedBy;
  for (int n = 0; n < kCandidateCount; ++n) removedBy[static_cast<std::size_t>(n)] = removedByLevel(a, n);
  std::array<bool, kAllRows.size()> takesPart{};
  for (std::size_t i = 0; i < kAllRows.size(); ++i) takesPart[i] = a.rows[i].idle == RowIdle::None;

  std::size_t first = 0;
  if (lastN && *lastN >= 0 && static_cast<std::size_t>(*lastN) < history.size())
    first = history.size() - static_cast<std::size_t>(*lastN);
  const std::span<const Draw> tested = history.subspan(first);
  r.drawCount = static_cast<int>(tested.size());
  r.draws.reserve(tested.size());

  std::array<int, kAllRows.size()> removed{};
  for (const Draw& d : tested) {
    const auto n = static_cast<std::size_t>(d.number);
    BacktestDraw row{d.issue, d.digits, d.number, a.survivors[n], removedBy[n]};
    r.keptCount += row.kept;
    for (std::size_t i = 0; i < kAllRows.size(); ++i) removed[i] += takesPart[i] && !a.rows[i].keeps[n];
    r.draws.push_back(std::move(row));
  }
  r.keptRate = r.drawCount ? static_cast<double>(r.keptCount) / r.drawCount : 0.0;
  for (std::size_t i = 0; i < kAllRows.size(); ++i) {
    if (takesPart[i]) r.rows.push_back({kAllRows[i], removed[i]});
  }
  std::stable_sort(r.rows.begin(), r.rows.end(),
                   [](const RowRemovals& x, const RowRemovals& y) { return x.removed > y.removed; });
  return r;
}

int rowsTakingPart(const Conditions& conditions) {
  const Analysis a = analyse(conditions);
  return static_cast<int>(
      std::count_if(a.rows.begin(), a.rows.end(), [](const RowAnalysis& r) { return r.idle == RowIdle::None; }));
}

}  // namespace twostar
