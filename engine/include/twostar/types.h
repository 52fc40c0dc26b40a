#pragma once
// Basic types shared by the whole filter engine.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace twostar {

inline constexpr int kCandidateCount = 100;

// A candidate is a text of two ASCII digits, "00".."99", tens digit first; its
// index in the pool equals its numeric value.
using Candidate = std::string;
using CandidatePool = std::vector<Candidate>;

// Conditions met per candidate in the level being evaluated.
using LevelHits = std::array<std::int32_t, kCandidateCount>;
// Levels passed per candidate in the current run.
using PassCounts = std::array<std::int32_t, kCandidateCount>;

enum class KeepMode { Keep, Kill };
enum class DigitPosition { Tens, Units };
enum class PatternKind { BigSmall, OddEven, PrimeComposite };
enum class KillListKind { SumTail, Span, Sum, TwoDigit };

using NumberSet = std::bitset<kCandidateCount>;  // bit i = candidate i ("07" is bit 7)

// The groups of condition rows, in evaluation order. The first four are the
// filter panel's; Extra (扩展) has its own page and includes the rows that
// read the last draw of a history.
enum class ConditionGroup { DanGroup, DanSumSpanProduct, PositionDigits, Shape, Extra };
inline constexpr std::array kAllGroups = {ConditionGroup::DanGroup, ConditionGroup::DanSumSpanProduct,
                                          ConditionGroup::PositionDigits, ConditionGroup::Shape,
                                          ConditionGroup::Extra};
inline constexpr std::array kPanelGroups = {ConditionGroup::DanGroup, ConditionGroup::DanSumSpanProduct,
                                            ConditionGroup::PositionDigits, ConditionGroup::Shape};

// Number of rows of each group: 6 dan rows, 4 dan sum/span/product rows,
// 2 position rows, 3 pattern rows followed by 4 kill lists, and the 7 extra rows.
constexpr int rowCountOf(ConditionGroup g) {
  switch (g) {
    case ConditionGroup::DanGroup: return 6;
    case ConditionGroup::DanSumSpanProduct: return 4;
    case ConditionGroup::PositionDigits: return 2;
    case ConditionGroup::Shape:
    case ConditionGroup::Extra: return 7;
  }
  return 0;
}

// One condition row: its group and its 0-based place in the group's
// evaluation order. In the shape group, places 0..2 are the pattern rows
// (大小, 奇偶, 质合) and 3..6 the kill lists (和尾, 跨度, 和值, 二码). In the
// extra group: 012路, 大中小, 形态, 重号, 邻号, 和值振幅, 遗漏 (see ExtraRow).
struct RowRef {
  ConditionGroup group;
  int index;
  friend bool operator==(const RowRef&, const RowRef&) = default;
};

inline constexpr int kFirstKillListRow = 3;

// The places of the extra group's rows.
enum class ExtraRow { Route, SizeClass, Form, Repeat, Neighbour, SumSwing, Omission };
constexpr RowRef extraRow(ExtraRow r) { return {ConditionGroup::Extra, static_cast<int>(r)}; }

// What the rows relative to the last draw know of a history: its newest draw
// (上期) and every number's 遗漏. A run without one (no history) leaves those
// rows out.
struct LastDraw {
  int number = 0;  // 上期's number: its last two digits, tens first
  // Per candidate: draws since it last came, 0 for 上期's number, the
  // history's length for a number that never came.
  std::array<int, kCandidateCount> omission{};
  friend bool operator==(const LastDraw&, const LastDraw&) = default;
};

constexpr PatternKind patternKindOf(int shapeRow) { return static_cast<PatternKind>(shapeRow); }
constexpr KillListKind killListKindOf(int shapeRow) {
  return static_cast<KillListKind>(shapeRow - kFirstKillListRow);
}

// Allowed misses of a tolerant level, both bounds included.
struct ToleranceRange {
  int minMisses = 0;
  int maxMisses = 0;
  friend bool operator==(const ToleranceRange&, const ToleranceRange&) = default;
};

// What a run shows: the result box text and the count label caption.
struct FilterResult {
  std::string numbersText;
  std::string countCaption;
  friend bool operator==(const FilterResult&, const FilterResult&) = default;
};

}  // namespace twostar
