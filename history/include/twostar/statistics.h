#pragma once
// How each attribute of the drawn numbers has behaved over a history: how
// often each value came, how long it has been missing, its longest gap, and
// the rows of a trend chart (走势图).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "twostar/attributes.h"
#include "twostar/history.h"

namespace twostar {

// One value of an attribute over a history of D draws.
struct ValueStats {
  int count = 0;        // draws of the window whose number has the value
  int omission = 0;     // draws since it last came (0: the newest draw has it; D: never came)
  int maxOmission = 0;  // the largest omission after any draw: every gap, the one before it
                        // first came and the current one included
  friend bool operator==(const ValueStats&, const ValueStats&) = default;
};

struct AttributeStats {
  Attribute attribute;
  std::vector<ValueStats> values;  // in valueTextsOf(attribute) order
};

struct HistoryStatistics {
  int drawCount = 0;
  int window = 0;  // the newest draws counted for `count`
  std::vector<AttributeStats> attributes;
};

// The window is the last `lastN` draws (all when nothing, or more than there are).
// omission and maxOmission are always over the whole history.
HistoryStatistics historyStatistics(std::span<const Draw> draws, std::optional<int> lastN = std::nullopt,
                                    std::span<const Attribute> attributes = kAllAttributes);
AttributeStats attributeStatistics(std::span<const Draw> draws, Attribute attribute,
                                   std::optional<int> lastN = std::nullopt);

// One row of a trend chart: the draw and, per value, 0 for the value it
// drew and the omission after this draw for every other value.
struct TrendRow {
  int index = 0;       // the draw's place in the history, oldest 0
  int value = 0;       // the drawn value's index
  std::vector<int> cells;
};

// The trend chart of one attribute over a history. It keeps a reference to
// the draws, which must outlive it. Rows are made on request: asking for a
// few rows anywhere costs a few rows, not the history; the state before a
// row is found from checkpoints made once, as far as rows have been asked.
class TrendChart {
 public:
  TrendChart(std::span<const Draw> draws, Attribute attribute);

  Attribute attribute() const { return attribute_; }
  int rowCount() const { return static_cast<int>(draws_.size()); }
  int valueCount() const { return valueCount_; }

  // Rows first..first+count-1, clipped to the history.
  std::vector<TrendRow> rows(int first, int count);
  TrendRow row(int index);

 private:
  static constexpr int kStride = 256;
  // Per value the last draw before draw `index` that had it, -1 for none.
  std::vector<int> stateBefore(int index);

  std::span<const Draw> draws_;
  Attribute attribute_;
  int valueCount_;
  // checkpoints_[k]: for each value, the last draw before draw k * kStride that had it.
  std::vector<std::vector<int>> checkpoints_;
};

// The chart's choices of draws, in the order of the windows' lists: the last
// 30, 50, 100 or 200 draws, or the last N typed in a box.
inline constexpr int kTrendRangeChoices[] = {30, 50, 100, 200};

}  // namespace twostar
