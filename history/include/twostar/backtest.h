#pragma once
// Back-test: how a set of conditions would have done on past draws. The
// conditions are evaluated once; each draw's number is then looked up.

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
};

struct RowRemovals {
  RowRef row;
  int removed = 0;  // draws of the test this row would have removed on its own
};

struct Backtest {
  // No level takes part: no number survives, as a run shows "0条件参与缩水".
  bool nothingTakesPart = false;
  std::bitset<kCandidateCount> survivors;
  int survivorCount = 0;
  int drawCount = 0;
  int keptCount = 0;
  double keptRate = 0.0;             // keptCount / drawCount; 0 without draws
  std::vector<BacktestDraw> draws;   // the tested draws, oldest first
  std::vector<RowRemovals> rows;     // every row taking part, most removals first, ties in row order
};

// Tests `conditions` on the last `lastN` draws of `history` (all when nothing
// or more than there are).
Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN = std::nullopt);
// The same from an analysis already made.
Backtest backtest(const Analysis& analysis, std::span<const Draw> history, std::optional<int> lastN = std::nullopt);
// The same without the table (draws stays empty), from the numbers of the
// tested draws, oldest first: for histories too large to hold as draws.
Backtest backtestNumbers(const Analysis& analysis, std::span<const std::uint8_t> numbers);
// One row of the table: how `draw` fares under `analysis`.
BacktestDraw testedDraw(const Analysis& analysis, const Draw& draw);

// The number of rows that take part in a run of `conditions`.
int rowsTakingPart(const Conditions& conditions);

}  // namespace twostar
