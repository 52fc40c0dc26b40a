#include "twostar/backtest.h"

#include <algorithm>
#include <array>

#include "twostar/rows.h"

namespace twostar {

Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN) {
  return backtest(analyse(conditions), history, lastN);
}

namespace {

// The summary of a back-test, calling `each(number, kept, removedBy)` per tested draw.
template <typename Each>
Backtest summarise(const Analysis& a, std::size_t count, const auto& numberAt, Each each) {
  Backtest r;
  r.nothingTakesPart = a.levelCount == 0;
  r.survivors = a.survivors;
  r.survivorCount = static_cast<int>(a.survivors.count());
  std::array<std::optional<int>, kCandidateCount> removedBy;
  for (int n = 0; n < kCandidateCount; ++n) removedBy[static_cast<std::size_t>(n)] = removedByLevel(a, n);
  std::array<bool, kAllRows.size()> takesPart{};
  for (std::size_t i = 0; i < kAllRows.size(); ++i) takesPart[i] = a.rows[i].idle == RowIdle::None;
  // Draws per number first: the rows are then counted once per number.
  std::array<int, kCandidateCount> drawsOf{};
  r.drawCount = static_cast<int>(count);
  for (std::size_t k = 0; k < count; ++k) {
    const auto n = static_cast<std::size_t>(numberAt(k));
    ++drawsOf[n];
    each(k, a.survivors[n], removedBy[n]);
  }
  std::array<int, kAllRows.size()> removed{};
  for (std::size_t n = 0; n < kCandidateCount; ++n) {
    if (a.survivors[n]) r.keptCount += drawsOf[n];
    for (std::size_t i = 0; i < kAllRows.size(); ++i) removed[i] += takesPart[i] && !a.rows[i].keeps[n] ? drawsOf[n] : 0;
  }
  r.keptRate = r.drawCount ? static_cast<double>(r.keptCount) / r.drawCount : 0.0;
  for (std::size_t i = 0; i < kAllRows.size(); ++i) {
    if (takesPart[i]) r.rows.push_back({kAllRows[i], removed[i]});
  }
  std::stable_sort(r.rows.begin(), r.rows.end(),
                   [](const RowRemovals& x, const RowRemovals& y) { return x.removed > y.removed; });
  return r;
}

}  // namespace

Backtest backtest(const Analysis& a, std::span<const Draw> history, std::optional<int> lastN) {
  std::size_t first = 0;
  if (lastN && *lastN >= 0 && static_cast<std::size_t>(*lastN) < history.size())
    first = history.size() - static_cast<std::size_t>(*lastN);
  const std::span<const Draw> tested = history.subspan(first);
  std::vector<BacktestDraw> table;
  table.reserve(tested.size());
  Backtest r = summarise(
      a, tested.size(), [&](std::size_t k) { return tested[k].number; },
      [&](std::size_t k, bool kept, std::optional<int> removedBy) {
        const Draw& d = tested[k];
        table.push_back({d.issue, d.digits, d.number, kept, removedBy});
      });
  r.draws = std::move(table);
  return r;
}

Backtest backtestNumbers(const Analysis& a, std::span<const std::uint8_t> numbers) {
  return summarise(
      a, numbers.size(), [&](std::size_t k) { return numbers[k]; }, [](std::size_t, bool, std::optional<int>) {});
}

BacktestDraw testedDraw(const Analysis& a, const Draw& d) {
  const auto n = static_cast<std::size_t>(d.number);
  return {d.issue, d.digits, d.number, a.survivors[n], removedByLevel(a, d.number)};
}

int rowsTakingPart(const Conditions& conditions) {
  const Analysis a = analyse(conditions);
  return static_cast<int>(
      std::count_if(a.rows.begin(), a.rows.end(), [](const RowAnalysis& r) { return r.idle == RowIdle::None; }));
}

}  // namespace twostar
