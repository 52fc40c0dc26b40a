#pragma once
// What each condition row would have done on past draws, beside chance: a
// row that keeps k of the 100 numbers keeps a random draw's number with
// probability k/100, so over D draws chance alone hits D·k/100 of them.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/history.h"

namespace twostar {

struct RowRecord {
  RowRef row;
  int keeps = 0;  // numbers of the 100 the row keeps on its own
  int hits = 0;   // tested draws whose number it keeps ("命中")
};

struct ConditionRecord {
  int draws = 0;                // draws tested
  std::vector<RowRecord> rows;  // rows that take part in a counting level, kAllRows order
  bool setCounts = false;       // some level counts; otherwise the set keeps nothing
  int setKeeps = 0;             // the result's count
  int setHits = 0;              // tested draws whose number is in the result
};

// The record of the rows of `analysis` over the last `lastN` draws of
// `history` (all when nothing or more than there are).
ConditionRecord conditionRecord(const Analysis& analysis, std::span<const Draw> history,
                                std::optional<int> lastN = std::nullopt);

// A row's record; null when the row does not take part.
const RowRecord* recordOf(const ConditionRecord& record, RowRef row);
// Draws expected to be kept by a random choice of `keeps` numbers: draws·keeps/100.
double expectedHits(int keeps, int draws);
// Whether the hits were no better than chance: hits ≤ draws·keeps/100.
bool noBetterThanChance(int hits, int keeps, int draws);

}  // namespace twostar
