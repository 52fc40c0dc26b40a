#pragma once
// Random panel inputs that reach every kind of row, for comparison tests.

#include <random>
#include <string>

#include "twostar/conditions.h"
#include "twostar/rows.h"

namespace twostar::test {

class RandomPanel {
 public:
  explicit RandomPanel(unsigned seed) : rng_(seed) {}

  Conditions next() {
    Conditions c;
    for (RowRef r : kAllRows) {
      if (!chance(3)) continue;
      const RowView row = rowView(c, r);
      if (row.text) *row.text = rowKindOf(r) == RowKind::KillList ? listText() : digitText();
      for (bool& box : row.boxes) box = chance(2);
      if (row.mode) *row.mode = mode();
      *row.tolerant = chance(3);
    }
    for (ConditionGroup g : kAllGroups) {
      if (bool* repeats = countRepeatsOnceOf(c, g)) *repeats = chance(2);
      rangeOf(c, g) = range(rowCountOf(g));
    }
    return c;
  }

 private:
  bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }
  int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(rng_); }
  KeepMode mode() { return chance(2) ? KeepMode::Keep : KeepMode::Kill; }
  ToleranceRange range(int rows) { return {upTo(rows), upTo(rows)}; }
  std::string digitText() {
    static const char* separators[] = {"", " ", ",", "胆", "a", "１"};
    std::string t;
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
