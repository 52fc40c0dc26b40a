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

std::string percentText(int part, int whole) {
  if (whole == 0) return "-";
  // One decimal, rounded half up, without the locale.
  const long long tenths = (1000LL * part + whole / 2) / whole;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::string drawVerdictText(const BacktestDraw& draw) {
  if (draw.kept) return "保留";
  return draw.removedBy ? "淘汰：" + levelName(*draw.removedBy) : std::string("淘汰：无条件参与");
}

std::string backtestSummary(const Backtest& b, std::string_view what, bool haveHistory) {
  const std::string subject(what);
  if (!haveHistory) return "还没有开奖历史：先粘贴或导入。";
  if (b.nothingTakesPart) return subject + "：没有条件参与缩水，每期都不会保留。";
  return subject + "回测" + std::to_string(b.drawCount) + "期：保留" + std::to_string(b.keptCount) + "期，淘汰" +
         std::to_string(b.drawCount - b.keptCount) + "期，保留率" + percentText(b.keptCount, b.drawCount) +
         "；本组条件保留" + std::to_string(b.survivorCount) + "注。";
}

bool removesMost(const Backtest& b, const RowRemovals& row) {
  const int most = b.rows.empty() ? 0 : b.rows.front().removed;
  return most > 0 && row.removed == most;
}

int rowsTakingPart(const Conditions& conditions) {
  const Analysis a = analyse(conditions);
  return static_cast<int>(
      std::count_if(a.rows.begin(), a.rows.end(), [](const RowAnalysis& r) { return r.idle == RowIdle::None; }));
}

namespace {
constexpr int kRangeDraws[] = {30, 50, 100};
}  // namespace

int rangeChoiceOf(std::optional<int> lastN) {
  if (!lastN) return 3;
  for (int i = 0; i < 3; ++i) {
    if (kRangeDraws[i] == *lastN) return i;
  }
  return kTypedRangeChoice;
}

std::optional<int> lastDrawsOf(int choice, int typedN) {
  if (choice >= 0 && choice < 3) return kRangeDraws[choice];
  if (choice == kTypedRangeChoice) return typedN;
  return std::nullopt;
}

}  // namespace twostar
