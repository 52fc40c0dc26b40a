#pragma once
// Back-test: how a set of conditions would have done on past draws. Each
// tested draw is judged by a run given the draws before it only (its 上期 and
// 遗漏 come from them); the rows that do not read the last draw are evaluated
// once, the others draw by draw.

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/conditions.h"
#include "twostar/history.h"
#include "twostar/types.h"

namespace twostar {

struct BacktestDraw {
  std::string issue;
  std::string digits;
  int number = 0;
  bool kept = false;
  std::optional<int> removedBy;  // the first counted level the number failed (see levelName)
  std::optional<int> survivors;  // that draw's result count; nothing when no level counts
};

struct RowRemovals {
  RowRef row;
  int removed = 0;  // draws of the test this row would have removed on its own
};

struct Backtest {
  // No level counts, neither now nor for any tested draw: no number survives,
  // as a run shows "0条件参与缩水".
  bool nothingTakesPart = false;
  // The run now, given the whole history: what the conditions keep for the next draw.
  std::bitset<kCandidateCount> survivors;
  int survivorCount = 0;
  int drawCount = 0;
  int keptCount = 0;
  double keptRate = 0.0;             // keptCount / drawCount; 0 without draws
  // Draws a random choice of each draw's result count would have kept: the
  // sum of survivors / 100 over the tested draws. survivorTotal is that sum.
  double expectedKept = 0.0;
  int survivorTotal = 0;
  std::vector<BacktestDraw> draws;   // the tested draws, oldest first
  // Every row taking part now or in a tested draw, most removals first, ties in row order.
  std::vector<RowRemovals> rows;
};

// Tests `conditions` on the last `lastN` draws of `history` (all when nothing
// or more than there are).
Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN = std::nullopt);
// For conditions whose result does not depend on the last draw (see
// LastDrawAnalyser::changesByLastDraw), the same from their one analysis,
// without the table (draws stays empty), from the numbers of the tested
// draws, oldest first: for histories too large to hold as draws.
Backtest backtestNumbers(const Analysis& analysis, std::span<const std::uint8_t> numbers);
// One row of that table: how `draw` fares under `analysis`.
BacktestDraw testedDraw(const Analysis& analysis, const Draw& draw);

// expectedKept with one decimal, rounded half up: "7.3".
std::string expectedKeptText(const Backtest& backtest);

// The number of rows that take part in a run of `conditions`.
int rowsTakingPart(const Conditions& conditions);

}  // namespace twostar
