#pragma once
// What a run does with a panel, row by row and level by level: which rows take
// part and why not, what each row keeps on its own, what each level passes.
// Computed by observing the run itself, so it always agrees with runFilter.

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "twostar/conditions.h"
#include "twostar/types.h"

namespace twostar {

using NumberSet = std::bitset<kCandidateCount>;  // bit i = candidate i ("07" is bit 7)

enum class LevelKind { Strict, Tolerant };

// Why a row takes no part. NothingTicked means the row's selection is empty:
// with "留" no box is ticked, with "删" every box is ticked.
enum class RowIdle { None, NoDigits, NoCountBox, NothingTicked };

struct RowAnalysis {
  RowRef row;
  LevelKind level;  // from its 容错 box
  RowIdle idle;     // None when the row takes part
  NumberSet keeps;  // what the row adds to LevelHits on its own (empty when idle)
  KeepMode mode;    // its "留"/"删" choice (Keep for kill lists, which have none)
};

struct LevelAnalysis {
  ConditionGroup group;
  LevelKind kind;
  int conditionCount;    // rows taking part
  ToleranceRange range;  // the group's range (read by tolerant levels only)
  bool counts;           // rows took part and (strict, or range not empty)
  bool rangeEmpty;       // tolerant rows took part but 小 > 大
  NumberSet passes;      // candidates passing (only meaningful when counts)
  std::array<int, kCandidateCount> misses;  // conditionCount - LevelHits[i]
};

inline constexpr int kLevelCount = 8;

struct Analysis {
  std::array<RowAnalysis, 19> rows;               // kAllRows order
  std::array<LevelAnalysis, kLevelCount> levels;  // evaluation order: g1 strict, g1 tolerant, ...
  int levelCount;                                 // levels that count
  NumberSet survivors;   // the numbers of the result (empty when no level counts)
  FilterResult result;   // byte-identical to runFilter's
};

Analysis analyse(const Conditions& conditions);

// The first counted level (evaluation order) that `number` fails, or nothing
// when it survives, when no level counts, or for a number outside 0..99.
std::optional<int> removedByLevel(const Analysis& a, int number);

// Index of a level in Analysis::levels, and its name: "后二胆 严格级", "型态 容错级".
constexpr int levelIndexOf(ConditionGroup group, LevelKind kind) {
  return 2 * static_cast<int>(group) + (kind == LevelKind::Tolerant ? 1 : 0);
}
std::string levelName(int level);

}  // namespace twostar
