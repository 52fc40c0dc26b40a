#pragma once
// What a run does with a panel, row by row and level by level: which rows take
// part and why not, what each row keeps on its own, what each level passes.
// Computed by observing the run itself, so it always agrees with runFilter.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "twostar/conditions.h"
#include "twostar/filter.h"
#include "twostar/rows.h"
#include "twostar/types.h"

namespace twostar {

enum class LevelKind { Strict, Tolerant };

// Why a row takes no part. NothingTicked means the row's selection is empty:
// with "留" no box is ticked, with "删" every box is ticked. NoBounds: neither
// bound of a range is given; BoundsReversed: min > max. NoHistory: a row that
// reads the last draw has something to test, but the run has no history.
enum class RowIdle { None, NoDigits, NoCountBox, NothingTicked, NoBounds, BoundsReversed, NoHistory };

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

inline constexpr int kLevelCount = 2 * static_cast<int>(kAllGroups.size());

struct Analysis {
  std::array<RowAnalysis, kAllRows.size()> rows;  // kAllRows order
  std::array<LevelAnalysis, kLevelCount> levels;  // evaluation order: g1 strict, g1 tolerant, ...
  int levelCount;                                 // levels that count
  NumberSet survivors;   // the numbers of the result (empty when no level counts)
  FilterResult result;   // byte-identical to runFilter's
};

// The run of `conditions` with the last draw of a history (null: none),
// observed. Its `result` is what runFilter gives.
Analysis analyse(const Conditions& conditions, const LastDraw* lastDraw = nullptr);

// The analyses of one set of conditions under many last draws, as a back-test
// needs them. The rows that do not read the last draw are applied once; for
// each last draw only the rows that read it are evaluated again, and only the
// levels holding them are passed again. Every analysis equals
// analyse(conditions, lastDraw).
class LastDrawAnalyser {
 public:
  explicit LastDrawAnalyser(const Conditions& conditions);
  // Valid until the next call.
  const Analysis& analyse(const LastDraw* lastDraw);
  // Whether the analyses differ by last draw: a row that reads it has something to test.
  bool changesByLastDraw() const { return !rows_.empty(); }

 private:
  struct LevelBase {
    std::array<int, kCandidateCount> hits{};  // LevelHits of the rows that do not read the last draw
    int conditionCount = 0;
    bool reread = false;  // holds a row that reads the last draw and has something to test
  };
  using Marks = std::array<std::uint8_t, kCandidateCount>;
  struct ReadRow {
    std::size_t ordinal;
    std::size_t level;
    ExtraSelection selection;
    // For a row that reads only the last draw's number: its marks per number, once made.
    std::vector<std::optional<Marks>> byNumber;
  };
  Analysis current_;
  std::array<LevelBase, kLevelCount> base_{};
  std::array<LevelBase, kLevelCount> levels_{};  // the reread levels of the last call
  std::vector<ReadRow> rows_;
};

// The first counted level (evaluation order) that `number` fails, or nothing
// when it survives, when no level counts, or for a number outside 0..99.
std::optional<int> removedByLevel(const Analysis& a, int number);

// Index of a level in Analysis::levels, and its name: "后二胆 严格级", "型态 容错级".
constexpr int levelIndexOf(ConditionGroup group, LevelKind kind) {
  return 2 * static_cast<int>(group) + (kind == LevelKind::Tolerant ? 1 : 0);
}
std::string levelName(int level);

}  // namespace twostar
