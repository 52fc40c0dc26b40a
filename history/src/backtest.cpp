/*
 * Back-tests a condition set on past draws and summarises the outcome. backtest walks the tested
 * draws oldest first, feeding a LastDrawTracker so each draw is judged by the analysis of the
 * draws before it. It re-analyses draw by draw only when the analyser reports rows that read the
 * last draw, and otherwise looks up verdicts worked out once. summarise does the same for one
 * fixed analysis over bare numbers, counting draws per number first. testedDraw builds one table
 * row, and expectedKeptText formats survivorTotal.
 */
#include "twostar/backtest.h"

#include <algorithm>
#include <array>

#include "twostar/last_draw.h"
#include "twostar/rows.h"

namespace twostar {

Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN) {
  Backtest r;
  std::size_t first = 0;
  // A negative lastN, or one at least the history's size, tests every draw; with 10 draws and
  // lastN 3, first is 7 and draws 7..9 are tested.
  if (lastN && *lastN >= 0 && static_cast<std::size_t>(*lastN) < history.size())
    first = history.size() - static_cast<std::size_t>(*lastN);
  const std::span<const Draw> tested = history.subspan(first);
  r.drawCount = static_cast<int>(tested.size());
  r.draws.reserve(tested.size());

  LastDrawAnalyser analyser(conditions);
  // Without rows that read the last draw every draw sees the same analysis:
  // its verdicts are looked up per number, worked out once.
  const bool perDraw = analyser.changesByLastDraw();

  // The draws before the first tested one only make up its last draw.
  LastDrawTracker before;
  if (perDraw) {
    // Only per-draw runs need the earlier draws; without them the tracker stays empty and
    // lastDraw() stays null throughout.
    for (const Draw& d : history.first(first)) before.add(d.number);
  }
  std::array<std::optional<int>, kCandidateCount> removedBy{};
  std::vector<std::size_t> taking;  // the rows taking part in that one analysis
  if (!perDraw) {
    // One analysis without a last draw serves every draw, so removedBy and the taking rows are
    // filled here and only looked up in the loop.
    const Analysis& a = analyser.analyse(nullptr);
    for (int n = 0; n < kCandidateCount; ++n) removedBy[static_cast<std::size_t>(n)] = removedByLevel(a, n);
    for (std::size_t i = 0; i < kAllRows.size(); ++i) {
      if (a.rows[i].idle == RowIdle::None) taking.push_back(i);
    }
  }
  std::array<int, kAllRows.size()> removed{};
  std::array<bool, kAllRows.size()> tookPart{};
  bool anyCounted = false;
  for (const Draw& d : tested) {
    const Analysis& a = analyser.analyse(before.lastDraw());
    const auto n = static_cast<std::size_t>(d.number);
    BacktestDraw row{d.issue, d.digits, d.number, a.survivors[n],
                     perDraw ? removedByLevel(a, d.number) : removedBy[n], std::nullopt};
    // With no counting level, survivors stays empty and adds nothing to survivorTotal; anyCounted
    // records whether any tested draw counted.
    if (a.levelCount > 0) {
      anyCounted = true;
      row.survivors = static_cast<int>(a.survivors.count());
      r.survivorTotal += *row.survivors;
    }
    r.keptCount += row.kept;
    if (perDraw) {
      taking.clear();
      for (std::size_t i = 0; i < kAllRows.size(); ++i) {
        if (a.rows[i].idle == RowIdle::None) taking.push_back(i);
      }
    }
    // A row adds a removal for each draw whose number it alone fails to keep; tookPart also keeps
    // rows that are idle in the final run.
    for (std::size_t i : taking) {
      tookPart[i] = true;
      removed[i] += !a.rows[i].keeps[n];
    }
    r.draws.push_back(std::move(row));
    // Added after judging, so this draw becomes the last draw only for the next one.
    if (perDraw) before.add(d.number);
  }

  // In the per-draw case the tracker now holds the whole history, so this is the run for the draw
  // still to come.
  const Analysis& now = analyser.analyse(before.lastDraw());
  r.survivors = now.survivors;
  r.survivorCount = static_cast<int>(now.survivors.count());
  r.nothingTakesPart = now.levelCount == 0 && !anyCounted;
  r.keptRate = r.drawCount ? static_cast<double>(r.keptCount) / r.drawCount : 0.0;
  r.expectedKept = r.survivorTotal / 100.0;
  for (std::size_t i = 0; i < kAllRows.size(); ++i) {
    // Rows are listed when they took part in any tested draw or take part now; the stable sort
    // keeps kAllRows order among equal counts.
    if (tookPart[i] || now.rows[i].idle == RowIdle::None) r.rows.push_back({kAllRows[i], removed[i]});
  }
  std::stable_sort(r.rows.begin(), r.rows.end(),
                   [](const RowRemovals& x, const RowRemovals& y) { return x.removed > y.removed; });
  return r;
}

namespace {

// The summary of a back-test, calling `each(number, kept, removedBy)` per tested draw.
template <typename Each>
Backtest summarise(const Analysis& a, std::size_t count, const auto& numberAt, Each each) {
  // All draws share one analysis, so the work is done per number rather than per draw. Rows and
  // kept counts are weighted by each number's draw count, which costs 100 × rows instead of draws
  // × rows.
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
    // For example, a surviving number drawn 4 times adds 4 to keptCount, and each taking-part row
    // lacking it adds 4 removals.
    if (a.survivors[n]) r.keptCount += drawsOf[n];
    for (std::size_t i = 0; i < kAllRows.size(); ++i) removed[i] += takesPart[i] && !a.rows[i].keeps[n] ? drawsOf[n] : 0;
  }
  r.keptRate = r.drawCount ? static_cast<double>(r.keptCount) / r.drawCount : 0.0;
  // Every draw sees the same result, of survivorCount numbers when a level counts.
  if (a.levelCount > 0) r.survivorTotal = r.survivorCount * r.drawCount;
  r.expectedKept = r.survivorTotal / 100.0;
  for (std::size_t i = 0; i < kAllRows.size(); ++i) {
    if (takesPart[i]) r.rows.push_back({kAllRows[i], removed[i]});
  }
  std::stable_sort(r.rows.begin(), r.rows.end(),
                   [](const RowRemovals& x, const RowRemovals& y) { return x.removed > y.removed; });
  return r;
}

}  // namespace

Backtest backtestNumbers(const Analysis& a, std::span<const std::uint8_t> numbers) {
  // A no-op callback leaves draws empty.
  return summarise(
      a, numbers.size(), [&](std::size_t k) { return numbers[k]; }, [](std::size_t, bool, std::optional<int>) {});
}

BacktestDraw testedDraw(const Analysis& a, const Draw& d) {
  const auto n = static_cast<std::size_t>(d.number);
  // This is the same row backtest builds for each draw.
  BacktestDraw row{d.issue, d.digits, d.number, a.survivors[n], removedByLevel(a, d.number), std::nullopt};
  if (a.levelCount > 0) row.survivors = static_cast<int>(a.survivors.count());
  return row;
}

std::string expectedKeptText(const Backtest& b) {
  // survivorTotal / 100 in tenths, rounded half up, without floating point.
  const int tenths = (b.survivorTotal + 5) / 10;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

int rowsTakingPart(const Conditions& conditions) {
  const Analysis a = analyse(conditions);
  return static_cast<int>(
      std::count_if(a.rows.begin(), a.rows.end(), [](const RowAnalysis& r) { return r.idle == RowIdle::None; }));
}

}  // namespace twostar
