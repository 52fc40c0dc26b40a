#include "twostar/backtest.h"

#include <algorithm>
#include <array>

#include "twostar/last_draw.h"
#include "twostar/rows.h"

namespace twostar {

Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN) {
  Backtest r;
  std::size_t first = 0;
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
    for (const Draw& d : history.first(first)) before.add(d.number);
  }
  std::array<std::optional<int>, kCandidateCount> removedBy{};
  std::vector<std::size_t> taking;  // the rows taking part in that one analysis
  if (!perDraw) {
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
    for (std::size_t i : taking) {
      tookPart[i] = true;
      removed[i] += !a.rows[i].keeps[n];
    }
    r.draws.push_back(std::move(row));
    if (perDraw) before.add(d.number);
  }

  const Analysis& now = analyser.analyse(before.lastDraw());
  r.survivors = now.survivors;
  r.survivorCount = static_cast<int>(now.survivors.count());
  r.nothingTakesPart = now.levelCount == 0 && !anyCounted;
  r.keptRate = r.drawCount ? static_cast<double>(r.keptCount) / r.drawCount : 0.0;
  r.expectedKept = r.survivorTotal / 100.0;
  for (std::size_t i = 0; i < kAllRows.size(); ++i) {
    if (tookPart[i] || now.rows[i].idle == RowIdle::None) r.rows.push_back({kAllRows[i], removed[i]});
  }
  std::stable_sort(r.rows.begin(), r.rows.end(),
                   [](const RowRemovals& x, const RowRemovals& y) { return x.removed > y.removed; });
  return r;
}

std::string expectedKeptText(const Backtest& b) {
  // survivorTotal / 100 in tenths, rounded half up, without floating point.
  const int tenths = (b.survivorTotal + 5) / 10;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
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
  return subject + "回测" + std::to_string(b.drawCount) + "期：保留" + std::to_string(b.keptCount) + "期（随机期望 " +
         expectedKeptText(b) + " 期），淘汰" +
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
