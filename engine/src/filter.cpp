/*
 * Shrinks the 100 candidates by condition levels. For each group in kAllGroups, a strict level and
 * then a tolerant level reset the per-level hits and condition count. Each level feeds its rows
 * through applyRow, which updates data.levelHits and data.conditionCount. A level with at least
 * one condition becomes a window of allowed hit counts; each candidate inside the window gets its
 * passCount raised, and levelCount grows. writeResult keeps candidates that passed every counted
 * level and pushes the text and caption back to the inputs. An optional RunObserver is told about
 * each row and each level's outcome.
 */
#include "twostar/filter.h"

#include "twostar/candidate.h"
#include "twostar/plain_inputs.h"

namespace twostar {

namespace {

constexpr std::string_view kRunningCaption = "共  注";
constexpr std::string_view kNothingTookPart = "0条件参与缩水";

// This must run at the start of every level, because hits and condition count are per level.
// passCounts and levelCount, by contrast, accumulate over the whole run.
void resetLevel(EngineData& data) {
  data.levelHits.fill(0);
  data.conditionCount = 0;
}

// Adds the level to the run and passes every candidate whose hits lie in the window.
void passLevel(EngineData& data, ConditionInputs& inputs, HitWindow window) {
  // levelCount counts only levels that produced a window; writeResult compares each candidate's
  // passCount against it.
  ++data.levelCount;
  for (int i = 0; i < kCandidateCount; ++i) {
    inputs.yield();
    if (window.contains(data.levelHits[static_cast<std::size_t>(i)])) ++data.passCounts[static_cast<std::size_t>(i)];
  }
}

void applyRowsOfLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, bool tolerantLevel,
                      RunObserver* observer) {
  resetLevel(data);
  for (int r = 0; r < rowCountOf(group); ++r) {
    const RowRef row{group, r};
    // inputs.tolerant decides whether a row belongs to the strict or the tolerant level of its
    // group. Rows of the other level are skipped here and applied by the other call.
    if (inputs.tolerant(row) != tolerantLevel) continue;
    if (!observer) {
      applyRow(data, inputs, row);
      continue;
    }
    // The snapshot is taken only when an observer exists. The observer then receives the hits
    // before the row, and whether the row raised conditionCount, i.e. took part.
    const LevelHits before = data.levelHits;
    const std::int32_t conditionsBefore = data.conditionCount;
    applyRow(data, inputs, row);
    observer->rowApplied(row, tolerantLevel, data.conditionCount != conditionsBefore, before, data);
  }
}

// Hands the level's outcome to the observer, then passes its candidates.
void finishLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, bool tolerantLevel,
                 std::optional<HitWindow> window, RunObserver* observer) {
  // The observer is told even when there is no window, so it also sees levels that do not count.
  if (observer) observer->levelEvaluated(group, tolerantLevel, data, window);
  if (window) passLevel(data, inputs, *window);
}

void strictLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, RunObserver* observer) {
  applyRowsOfLevel(data, inputs, group, false, observer);
  std::optional<HitWindow> window;
  // A strict level requires every condition: with 3 conditions the window is [3, 3]. With no
  // conditions there is no window, and the level is not counted.
  if (data.conditionCount > 0) window = HitWindow{data.conditionCount, data.conditionCount};
  finishLevel(data, inputs, group, false, window, observer);
}

void tolerantLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, RunObserver* observer) {
  applyRowsOfLevel(data, inputs, group, true, observer);
  std::optional<HitWindow> window;
  // Allowed misses become allowed hits: 5 conditions with minMisses 1 and maxMisses 2 give the
  // window [3, 4]. If minMisses exceeds maxMisses, highHits < lowHits, no window is made and the
  // level does not count.
  if (data.conditionCount > 0) {
    const int maxMisses = inputs.maxMisses(group);
    const int minMisses = inputs.minMisses(group);
    const int lowHits = data.conditionCount - maxMisses;
    const int highHits = data.conditionCount - minMisses;
    if (highHits >= lowHits) window = HitWindow{lowHits, highHits};
  }
  finishLevel(data, inputs, group, true, window, observer);
}

FilterResult run(EngineData& data, ConditionInputs& inputs, RunObserver* observer) {
  // The pool is rebuilt only when it does not already hold all 100 texts; writeResult reads the
  // result text from it.
  if (data.pool.size() != kCandidateCount) buildCandidatePool(data);
  inputs.setResultText("");
  inputs.setCountCaption(kRunningCaption);
  // Resetting here lets repeated runs on the same data start from zero.
  data.passCounts.fill(0);
  data.levelCount = 0;
  for (ConditionGroup group : kAllGroups) {
    strictLevel(data, inputs, group, observer);
    tolerantLevel(data, inputs, group, observer);
  }
  return writeResult(data, inputs);
}

}  // namespace

// These run a single level without the reset that run performs, so passCounts and levelCount keep
// adding to whatever earlier calls left.
void evaluateStrictLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group) {
  strictLevel(data, inputs, group, nullptr);
}
void evaluateTolerantLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group) {
  tolerantLevel(data, inputs, group, nullptr);
}
void evaluateStrictLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, RunObserver& observer) {
  strictLevel(data, inputs, group, &observer);
}
void evaluateTolerantLevel(EngineData& data, ConditionInputs& inputs, ConditionGroup group, RunObserver& observer) {
  tolerantLevel(data, inputs, group, &observer);
}

// An empty yield function is simply skipped.
void buildCandidatePool(EngineData& data, const std::function<void()>& yield) {
  data.pool.clear();
  data.pool.reserve(kCandidateCount);
  for (int n = 0; n < kCandidateCount; ++n) {
    if (yield) yield();
    data.pool.push_back(candidateText(n));
  }
}

FilterResult writeResult(EngineData& data, ConditionInputs& inputs) {
  FilterResult result;
  // When no level counted, only the caption is set; the numbers text stays empty and is not pushed
  // to the inputs.
  if (data.levelCount == 0) {
    result.countCaption = kNothingTookPart;
    inputs.setCountCaption(result.countCaption);
    return result;
  }
  int count = 0;
  result.numbersText.reserve(3 * kCandidateCount);
  for (int i = 0; i < kCandidateCount; ++i) {
    inputs.yield();
    // A candidate survives only if it passed every counted level, i.e. its passCount equals
    // levelCount.
    if (data.passCounts[static_cast<std::size_t>(i)] != data.levelCount) continue;
    if (count++ > 0) result.numbersText += ' ';
    result.numbersText += data.pool[static_cast<std::size_t>(i)];
  }
  result.countCaption = "共" + std::to_string(count) + "注";
  inputs.setResultText(result.numbersText);
  inputs.setCountCaption(result.countCaption);
  return result;
}

// This builds the same text and caption from a ready survivor set without touching any inputs. A
// levelCount of 0 gives the "nothing took part" caption even when survivors is non-empty.
FilterResult resultOf(const NumberSet& survivors, int levelCount) {
  FilterResult result;
  if (levelCount == 0) {
    result.countCaption = kNothingTookPart;
    return result;
  }
  result.numbersText.reserve(3 * kCandidateCount);
  for (int i = 0; i < kCandidateCount; ++i) {
    if (!survivors.test(static_cast<std::size_t>(i))) continue;
    if (!result.numbersText.empty()) result.numbersText += ' ';
    result.numbersText += candidateText(i);
  }
  result.countCaption = "共" + std::to_string(survivors.count()) + "注";
  return result;
}

FilterResult runConditions(const Conditions& conditions, const LastDraw* lastDraw) {
  EngineData data;
  buildCandidatePool(data);
  // The last draw, when given, is copied into an optional owned by PlainInputs.
  PlainInputs inputs(conditions, lastDraw ? std::optional<LastDraw>(*lastDraw) : std::nullopt);
  return runFilter(data, inputs);
}

FilterResult runFilter(EngineData& data, ConditionInputs& inputs) { return run(data, inputs, nullptr); }
FilterResult runFilter(EngineData& data, ConditionInputs& inputs, RunObserver& observer) {
  return run(data, inputs, &observer);
}

// For PositionDigits, row 0 is the tens digit and any other index is the units digit. For Shape,
// rows before kFirstKillListRow are pattern rows and the rest are kill lists. Extra row indexes
// are cast straight to ExtraRow.
void applyRow(EngineData& data, ConditionInputs& inputs, RowRef row) {
  switch (row.group) {
    case ConditionGroup::DanGroup: applyDanGroupRow(data, inputs, row.index); return;
    case ConditionGroup::DanSumSpanProduct: applyDanSumSpanProductRow(data, inputs, row.index); return;
    case ConditionGroup::PositionDigits:
      applyPositionDigitRow(data, inputs, row.index == 0 ? DigitPosition::Tens : DigitPosition::Units);
      return;
    case ConditionGroup::Shape:
      if (row.index < kFirstKillListRow) {
        applyPatternRow(data, inputs, patternKindOf(row.index));
      } else {
        applyKillListRow(data, inputs, killListKindOf(row.index));
      }
      return;
    case ConditionGroup::Extra: applyExtraRow(data, inputs, static_cast<ExtraRow>(row.index)); return;
  }
}

}  // namespace twostar
