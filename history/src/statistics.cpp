/*
 * Computes value statistics per attribute over a draw history and builds a trend chart on demand.
 * historyStatistics maps each draw's number through the value table once per attribute and tracks,
 * for every value, its last draw, its longest gap and its count within the last-N window.
 * TrendChart answers a range of rows by copying a cached checkpoint of last-seen indices taken
 * every kStride draws and replaying forward from it, so a request need not start at draw 0.
 */
#include "twostar/statistics.h"

#include <algorithm>

namespace twostar {

namespace {

// Numbers are clamped into 0 to 99 so that table lookups stay in range.
int numberOf(const Draw& d) { return std::clamp(d.number, 0, 99); }

}  // namespace

HistoryStatistics historyStatistics(std::span<const Draw> draws, std::optional<int> lastN,
                                    std::span<const Attribute> attributes) {
  HistoryStatistics s;
  const int size = static_cast<int>(draws.size());
  s.drawCount = size;
  s.window = lastN && *lastN >= 0 && *lastN < size ? *lastN : size;
  // Example: a lastN of 30 over 100 draws gives a window of 30 starting at draw 70.
  const int windowStart = size - s.window;

  const ValueTable& table = valueTable();
  const std::size_t n = attributes.size();
  // One pass over the draws for every attribute: per value its last draw and longest gap so far.
  std::vector<std::vector<int>> last(n), longest(n), count(n);
  for (std::size_t a = 0; a < n; ++a) {
    const auto values = static_cast<std::size_t>(valueCountOf(attributes[a]));
    last[a].assign(values, -1);
    longest[a].assign(values, 0);
    count[a].assign(values, 0);
  }
  for (int i = 0; i < size; ++i) {
    const auto number = static_cast<std::size_t>(numberOf(draws[static_cast<std::size_t>(i)]));
    const bool counted = i >= windowStart;
    for (std::size_t a = 0; a < n; ++a) {
      const std::size_t v = table[static_cast<std::size_t>(attributes[a])][number];
      // Missing for draws last+1..i-1; the omission after draw i-1 was i-1-last.
      longest[a][v] = std::max(longest[a][v], i - 1 - last[a][v]);
      last[a][v] = i;
      if (counted) ++count[a][v];
    }
  }
  s.attributes.reserve(n);
  for (std::size_t a = 0; a < n; ++a) {
    AttributeStats& out = s.attributes.emplace_back(AttributeStats{attributes[a], {}});
    out.values.resize(last[a].size());
    for (std::size_t v = 0; v < last[a].size(); ++v) {
      ValueStats& value = out.values[v];
      value.count = count[a][v];
      // A value last seen at index `last` has been missing for size - 1 - last draws, so a value
      // never seen gives size. The current gap also counts toward the longest one.
      value.omission = size - 1 - last[a][v];
      value.maxOmission = std::max(longest[a][v], value.omission);
    }
  }
  return s;
}

AttributeStats attributeStatistics(std::span<const Draw> draws, Attribute attribute, std::optional<int> lastN) {
  const Attribute one[] = {attribute};
  return std::move(historyStatistics(draws, lastN, one).attributes.front());
}

TrendChart::TrendChart(std::span<const Draw> draws, Attribute attribute)
    : draws_(draws), attribute_(attribute), valueCount_(valueCountOf(attribute)) {}

std::vector<int> TrendChart::stateBefore(int index) {
  const auto& table = valueTable()[static_cast<std::size_t>(attribute_)];
  // Checkpoint k holds each value's last index among the draws before k × kStride, and checkpoint
  // 0 has every value at -1.
  if (checkpoints_.empty()) checkpoints_.emplace_back(static_cast<std::size_t>(valueCount_), -1);
  // Checkpoints are made once, only as far as rows have been asked for.
  while (static_cast<int>(checkpoints_.size()) <= index / kStride) {
    std::vector<int> next = checkpoints_.back();
    const int from = (static_cast<int>(checkpoints_.size()) - 1) * kStride;
    for (int i = from; i < from + kStride; ++i) {
      next[table[static_cast<std::size_t>(numberOf(draws_[static_cast<std::size_t>(i)]))]] = i;
    }
    checkpoints_.push_back(std::move(next));
  }
  // Copies the nearest checkpoint and replays the draws from it up to index - 1.
  std::vector<int> last = checkpoints_[static_cast<std::size_t>(index / kStride)];
  for (int i = index / kStride * kStride; i < index; ++i) {
    last[table[static_cast<std::size_t>(numberOf(draws_[static_cast<std::size_t>(i)]))]] = i;
  }
  return last;
}

std::vector<TrendRow> TrendChart::rows(int first, int count) {
  std::vector<TrendRow> out;
  // The range is clamped to the rows: a negative first becomes 0, and a count that runs past the
  // end is cut.
  first = std::clamp(first, 0, rowCount());
  const int end = std::clamp(first + std::max(count, 0), first, rowCount());
  if (first == end) return out;
  const auto& table = valueTable()[static_cast<std::size_t>(attribute_)];
  std::vector<int> last = stateBefore(first);
  out.reserve(static_cast<std::size_t>(end - first));
  for (int i = first; i < end; ++i) {
    TrendRow& row = out.emplace_back();
    row.index = i;
    row.value = table[static_cast<std::size_t>(numberOf(draws_[static_cast<std::size_t>(i)]))];
    last[static_cast<std::size_t>(row.value)] = i;
    row.cells.resize(last.size());
    for (std::size_t v = 0; v < last.size(); ++v) row.cells[v] = i - last[v];  // never came: i + 1
  }
  return out;
}

TrendRow TrendChart::row(int index) {
  std::vector<TrendRow> one = rows(index, 1);
  return one.empty() ? TrendRow{} : std::move(one.front());
}

}  // namespace twostar
