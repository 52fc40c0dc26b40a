#pragma once
// The filter run: the candidate pool, the per-candidate tallies, the eight
// levels and the row operations.
//
// Row contract: a row operation either takes no part and changes nothing, or
// adds 1 to `conditionCount` and 1 to the `levelHits` entry of every candidate
// that meets the row (never more than 1 per entry). Each row reads its
// controls through ConditionInputs when it is applied.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include "twostar/conditions.h"
#include "twostar/inputs.h"
#include "twostar/types.h"

namespace twostar {

// The engine's data, alive from start-up to exit. Nothing in it is read
// between runs: each run and each level resets what it uses.
struct EngineData {
  CandidatePool pool;
  LevelHits levelHits{};
  PassCounts passCounts{};
  std::int32_t levelCount = 0;
  std::int32_t conditionCount = 0;
};

// The LevelHits a candidate needs to pass a level, both bounds included.
struct HitWindow {
  int lowHits = 0;
  int highHits = 0;
  constexpr bool contains(int hits) const { return hits >= lowHits && hits <= highHits; }
};

// Sees a run as it goes, for analysis; a run without an observer is unchanged.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // After `row` was applied in its level. `before` is LevelHits just before the
  // row; `data.levelHits` now holds what it added. `tookPart` tells whether it
  // added to conditionCount.
  virtual void rowApplied(RowRef row, bool tolerantLevel, bool tookPart, const LevelHits& before,
                          const EngineData& data) = 0;
  // After a level's rows were applied and its outcome decided, before its
  // passes are added. `window` is empty when the level does not count: no row
  // took part, or its tolerance range is empty.
  virtual void levelEvaluated(ConditionGroup group, bool tolerantLevel, const EngineData& data,
                              std::optional<HitWindow> window) = 0;
};

// Fills the pool with "00".."99"; calls `yield` once per candidate.
void buildCandidatePool(EngineData& data, const std::function<void()>& yield = {});

// One complete run: clears the shown result, evaluates the ten levels
// (each group strict, then tolerant, groups in order) and writes the result.
// Builds the pool first if it is not complete.
FilterResult runFilter(EngineData& data, ConditionInputs& inputs);
// The same run, reporting each row and level to `observer` as it goes.
FilterResult runFilter(EngineData& data, ConditionInputs& inputs, RunObserver& observer);

void evaluateStrictLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group);
void evaluateTolerantLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group);
void evaluateStrictLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, RunObserver& observer);
void evaluateTolerantLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, RunObserver& observer);

// Turns passCounts and levelCount into the result and shows it.
FilterResult writeResult(EngineData& data, ConditionInputs& inputs);
// The result writeResult gives for these survivors after `levelCount` levels counted.
FilterResult resultOf(const NumberSet& survivors, int levelCount);

// One run of plain conditions, given the last draw of a history (null: none,
// and the rows that read it take no part).
FilterResult runConditions(const Conditions& conditions, const LastDraw* lastDraw = nullptr);

// Applies one row under the row contract, dispatching on its group and place.
void applyRow(EngineData& data, ConditionInputs& inputs, RowRef row);

// Reads, in order: "留", "重复算1个", the edit box, then (only when it holds a
// digit) the count boxes from "0" up.
void applyDanGroupRow(EngineData& data, ConditionInputs& inputs, int row);
void applyDanSumSpanProductRow(EngineData& data, ConditionInputs& inputs, int row);
// Reads "留", then each of the ten digit boxes: ticked, and the caption of
// those that go into the row's digit set.
void applyPositionDigitRow(EngineData& data, ConditionInputs& inputs, DigitPosition position);
// Reads "留", then each of the four pattern boxes like the position rows.
void applyPatternRow(EngineData& data, ConditionInputs& inputs, PatternKind kind);
// Reads the edit box.
void applyKillListRow(EngineData& data, ConditionInputs& inputs, KillListKind kind);

// An extra row's controls as read: ValueBoxes rows "留", then each box;
// LastDrawCount rows "留", then the count boxes from "0" up; 和值振幅 the edit
// box; 遗漏 "留", then min and max.
struct ExtraSelection {
  ExtraRow row = ExtraRow::Route;
  bool keep = true;
  bool hasValue = false;  // the row has something to test (no last draw asked yet)
  unsigned boxes = 0;     // ValueBoxes: the values listed; LastDrawCount: the counts allowed
  std::bitset<19> killed;  // 和值振幅: the swings killed
  std::optional<int> min, max;
};
ExtraSelection readExtraRow(ConditionInputs& inputs, ExtraRow row);
// The candidates meeting it, or nothing when the row takes no part: no value,
// or a row that reads the last draw without one.
std::optional<NumberSet> extraRowKeeps(const ExtraSelection& selection, const LastDraw* lastDraw);
// The same as one mark (0 or 1) per candidate; false when the row takes no part.
bool extraRowMarks(const ExtraSelection& selection, const LastDraw* lastDraw,
                   std::array<std::uint8_t, kCandidateCount>& marks);
// Reads the selection, then (for the rows that read it) the last draw.
void applyExtraRow(EngineData& data, ConditionInputs& inputs, ExtraRow row);

}  // namespace twostar
