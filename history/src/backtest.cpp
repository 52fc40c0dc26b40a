#include "twostar/backtest.h"

#include <algorithm>
#include <array>

#include "condition_masks.h"
#include "twostar/rows.h"

namespace twostar {

std::string levelName(int level) {
  if (level < 0 || level >= kLevelCount) return {};
  return std::string(groupName(kAllGroups[static_cast<std::size_t>(level / 2)])) + (level % 2 ? " 容错" : " 严格");
}

Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN) {
  const ConditionMasks masks = conditionMasks(conditions);
  Backtest r;
  r.nothingTakesPart = masks.nothingTakesPart;
  r.survivors = masks.survivors;
  r.survivorCount = static_cast<int>(masks.survivors.count());

  std::size_t first = 0;
  if (lastN && *lastN >= 0 && static_cast<std::size_t>(*lastN) < history.size())
    first = history.size() - static_cast<std::size_t>(*lastN);
  const std::span<const Draw> tested = history.subspan(first);
  r.drawCount = static_cast<int>(tested.size());
  r.draws.reserve(tested.size());

  std::array<int, kAllRows.size()> removed{};
  for (const Draw& d : tested) {
    const auto n = static_cast<std::size_t>(d.number);
    BacktestDraw row{d.issue, d.digits, d.number, masks.survivors[n], masks.removedBy[n]};
    r.keptCount += row.kept;
    for (std::size_t i = 0; i < kAllRows.size(); ++i) removed[i] += masks.rowTakesPart[i] && !masks.rowKeeps[i][n];
    r.draws.push_back(std::move(row));
  }
  r.keptRate = r.drawCount ? static_cast<double>(r.keptCount) / r.drawCount : 0.0;
  for (std::size_t i = 0; i < kAllRows.size(); ++i) {
    if (masks.rowTakesPart[i]) r.rows.push_back({kAllRows[i], removed[i]});
  }
  std::stable_sort(r.rows.begin(), r.rows.end(),
                   [](const RowRemovals& a, const RowRemovals& b) { return a.removed > b.removed; });
  return r;
}

int rowsTakingPart(const Conditions& conditions) {
  const ConditionMasks masks = conditionMasks(conditions);
  return static_cast<int>(std::count(masks.rowTakesPart.begin(), masks.rowTakesPart.end(), true));
}

}  // namespace twostar
