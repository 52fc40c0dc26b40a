/*
 * Seeded generator of Conditions for comparison tests; the same seed yields the same sequence, so
 * a failing case can be replayed. make() fills about one row in three with random text, boxes,
 * mode, bounds and tolerance. It then gives each group a random count-once flag and a random miss
 * range. history() supplies draw numbers for tests that need past draws.
 */
#pragma once
// Random panel inputs that reach every kind of row, for comparison tests:
// next() the filter panel's rows, nextAll() every row, the extra group's too.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "twostar/conditions.h"
#include "twostar/rows.h"

namespace twostar::test {

class RandomPanel {
 public:
  explicit RandomPanel(unsigned seed) : rng_(seed) {}

  Conditions next() { return make(kPanelRows, kPanelGroups); }
  Conditions nextAll() { return make(kAllRows, kAllGroups); }

  // `count` numbers 0..99, oldest first; often with repeats of recent numbers.
  std::vector<int> history(int count) {
    std::vector<int> numbers;
    for (int k = 0; k < count; ++k) {
      // With chance 1 in 4 an earlier entry is copied, picked uniformly from all entries before
      // it, so lookups of past draws find matches.
      const bool repeat = !numbers.empty() && chance(4);
      numbers.push_back(repeat ? numbers[static_cast<std::size_t>(upTo(static_cast<int>(numbers.size()) - 1))] : upTo(99));
    }
    return numbers;
  }

 private:
  template <typename Rows, typename Groups>
  Conditions make(const Rows& rows, const Groups& groups) {
    Conditions c;
    for (RowRef r : rows) {
      // Two rows in three keep their defaults, so runs with few or no active conditions also
      // occur.
      if (!chance(3)) continue;
      const RowView row = rowView(c, r);
      // Kill-list and sum-swing rows get lists of multi-digit numbers; the other rows get single
      // digits.
      if (row.text) *row.text = rowKindOf(r) == RowKind::KillList || rowKindOf(r) == RowKind::SumSwing ? listText() : digitText();
      for (bool& box : row.boxes) box = chance(2);
      if (row.mode) *row.mode = mode();
      // Each bound is empty with chance 1 in 3, else 0..30, so one-sided and reversed ranges
      // occur.
      for (std::optional<int>& bound : row.bounds) bound = chance(3) ? std::nullopt : std::optional<int>(upTo(30));
      *row.tolerant = chance(3);
    }
    for (ConditionGroup g : groups) {
      if (bool* repeats = countRepeatsOnceOf(c, g)) *repeats = chance(2);
      rangeOf(c, g) = range(rowCountOf(g));
    }
    return c;
  }

  bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }
  int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(rng_); }
  KeepMode mode() { return chance(2) ? KeepMode::Keep : KeepMode::Kill; }
  // Both bounds are drawn independently from 0..rows, so the minimum can exceed the maximum, for
  // example {3, 1}.
  ToleranceRange range(int rows) { return {upTo(rows), upTo(rows)}; }
  std::string digitText() {
    // The separators mix none, a space, a comma, a CJK character, a letter and a full-width digit,
    // so digit parsing meets noise.
    static const char* separators[] = {"", " ", ",", "胆", "a", "１"};
    std::string t;
    // Up to 4 digits, each followed by a random separator; n = 0 gives an empty text.
    for (int n = upTo(4); n > 0; --n) t += std::string(1, char('0' + upTo(9))) + separators[upTo(5)];
    return t;
  }
  std::string listText() {
    static const char* separators[] = {" ", ",", "/", "\n", "和"};
    std::string t;
    for (int n = upTo(12); n > 0; --n) {
      for (int len = 1 + upTo(3); len > 0; --len) t += char('0' + upTo(9));
      t += separators[upTo(4)];
    }
    return t;
  }
  std::mt19937 rng_;
};

}  // namespace twostar::test
