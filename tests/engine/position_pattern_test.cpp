// Position-digit rows (定胆) and pattern rows (型态 大小 / 奇偶 / 质合).

#include <gtest/gtest.h>

#include "run_helpers.h"

namespace twostar {
namespace {

using test::digits;
using test::numbersWhere;

// This predicate accepts every number.
const auto all = [](int, int) { return true; };

TEST(PositionDigitRow, Cases) {
  struct Case {
    const char* name;
    bool units;
    std::array<bool, 10> boxes;
    KeepMode mode;
    // A keep row with no boxes and a kill row with all ten boxes ticked both take no part; a kill
    // row with no boxes takes part and keeps everything.
    std::string expected;  // "-": takes no part
  } cases[] = {
      {"initial", false, {}, KeepMode::Keep, "-"},
      {"tens keep 3", false, digits({3}), KeepMode::Keep, numbersWhere([](int t, int) { return t == 3; })},
      {"units kill 3", true, digits({3}), KeepMode::Kill, numbersWhere([](int, int u) { return u != 3; })},
      {"keep all ten", false, digits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), KeepMode::Keep, numbersWhere(all)},
      {"kill none", true, {}, KeepMode::Kill, numbersWhere(all)},
      {"kill all ten", true, digits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), KeepMode::Kill, "-"},
  };
  for (const auto& c : cases) {
    Conditions cond;
    (c.units ? cond.positionDigits.units : cond.positionDigits.tens) = {c.boxes, c.mode, false};
    const FilterResult r = test::run(cond);
    if (c.expected == "-") {
      EXPECT_EQ(r.countCaption, test::kNothingTookPart) << c.name;
    } else {
      EXPECT_EQ(r.numbersText, c.expected) << c.name;
    }
  }
}

TEST(PositionDigitRow, BothRowsStrictAndTolerant) {
  Conditions c;
  c.positionDigits.tens = {digits({1, 2}), KeepMode::Keep, false};
  c.positionDigits.units = {digits({3}), KeepMode::Keep, false};
  // Strict rows must all be met: tens 1 or 2 together with units 3.
  EXPECT_EQ(test::run(c).numbersText, "13 23");
  c.positionDigits.tens.tolerant = c.positionDigits.units.tolerant = true;
  // With one miss allowed across the two tolerant rows, meeting either row is enough.
  c.positionDigits.range = {0, 1};
  EXPECT_EQ(test::run(c).numbersText, numbersWhere([](int t, int u) { return t == 1 || t == 2 || u == 3; }));
  // Min 2 above max 1 makes the level take no part.
  c.positionDigits.range = {2, 1};
  EXPECT_EQ(test::run(c).countCaption, test::kNothingTookPart);
}

// Captions come from the inputs, not from the box's place: the digit set is
// whatever the boxes read, and a repeated caption still marks a candidate once.
// Position and pattern rows test the captions they read, not the places of
// their boxes: with the captions shuffled, the ticked boxes mean other values.
TEST(BoxRows, UseTheCaptionsTheyRead) {
  // The captions are reversed: position box b reads 9−b, and pattern box b reads the pattern
  // listed at 3−b.
  struct Shuffled : PlainInputs {
    using PlainInputs::PlainInputs;
    std::string boxCaption(RowRef row, int box) override {
      if (row.group == ConditionGroup::PositionDigits) return std::to_string(9 - box);
      return patternsOf(patternKindOf(row.index)).at(static_cast<std::size_t>(3 - box));
    }
  };
  const auto small = [](int d) { return d < 5; };
  struct Case {
    const char* name;
    Conditions conditions;
    std::string expected;
  } cases[3];
  // Ticked tens boxes 1 and 9 carry the captions 8 and 0, so tens 8 or 0 are kept.
  cases[0].name = "tens boxes 1 and 9 captioned 8 and 0";
  cases[0].conditions.positionDigits.tens.digitBoxes = digits({1, 9});
  cases[0].expected = numbersWhere([](int t, int) { return t == 8 || t == 0; });
  cases[1].name = "units kill box 2 captioned 7";
  cases[1].conditions.positionDigits.units = {digits({2}), KeepMode::Kill, false};
  cases[1].expected = numbersWhere([](int, int u) { return u != 7; });
  // Box 0 reads the last pattern caption, which the expected predicate takes as both digits small.
  cases[2].name = "big/small box 大大 captioned 小小";
  cases[2].conditions.shape.bigSmall.boxes = {true, false, false, false};
  cases[2].expected = numbersWhere([&](int t, int u) { return small(t) && small(u); });
  for (const Case& c : cases) {
    // A fresh EngineData for each case keeps level hits from one case out of the next.
    EngineData engine;
    Shuffled inputs(c.conditions);
    runFilter(engine, inputs);
    EXPECT_EQ(inputs.shown().numbersText, c.expected) << c.name;
    // Each entry of levelHits must stay at most 1.
    for (int hits : engine.levelHits) EXPECT_LE(hits, 1);
  }
}

TEST(PatternRow, Cases) {
  const auto big = [](int d) { return d >= 5; };
  struct Case {
    const char* name;
    int row;
    std::array<bool, 4> boxes;
    KeepMode mode;
    std::string expected;
  } cases[] = {
      {"keep 大小", 0, {false, true, false, false}, KeepMode::Keep,
       numbersWhere([&](int t, int u) { return big(t) && !big(u); })},
      {"keep nothing", 0, {}, KeepMode::Keep, "-"},
      {"kill all four", 1, {true, true, true, true}, KeepMode::Kill, "-"},
      {"kill nothing", 2, {}, KeepMode::Kill, numbersWhere(all)},
      {"kill 大大", 0, {true, false, false, false}, KeepMode::Kill,
       numbersWhere([&](int t, int u) { return !(big(t) && big(u)); })},
      {"keep 偶奇", 1, {false, false, true, false}, KeepMode::Keep,
       numbersWhere([](int t, int u) { return t % 2 == 0 && u % 2 == 1; })},
  };
  for (const auto& c : cases) {
    Conditions cond;
    // Row index 0 is 大小, 1 is 奇偶 and 2 is 质合, and case boxes follow each row's pattern order.
    PatternRow* rows[] = {&cond.shape.bigSmall, &cond.shape.oddEven, &cond.shape.primeComposite};
    *rows[c.row] = {c.boxes, c.mode, false};
    const FilterResult r = test::run(cond);
    if (c.expected == "-") {
      EXPECT_EQ(r.countCaption, test::kNothingTookPart) << c.name;
    } else {
      EXPECT_EQ(r.numbersText, c.expected) << c.name;
    }
  }
}

TEST(PatternRow, ThreeRowsStrictThenTolerant) {
  Conditions c;
  c.shape.bigSmall.boxes = {true, false, false, false};        // 大大
  c.shape.oddEven.boxes = {true, false, false, false};         // 奇奇
  c.shape.primeComposite.boxes = {true, false, false, false};  // 质质
  // Digits that are big, odd and prime at once are 5 and 7, giving 55 57 75 77.
  EXPECT_EQ(test::run(c).numbersText, "55 57 75 77");

  c.shape.bigSmall.tolerant = c.shape.oddEven.tolerant = c.shape.primeComposite.tolerant = true;
  // One miss allowed among three rows means at least two of the three rules must hold.
  c.shape.range = {0, 1};
  const auto meets = [](int t, int u) {
    // The predicate counts 1 as 质 along with 2, 3, 5 and 7.
    const auto prime = [](int d) { return d == 1 || d == 2 || d == 3 || d == 5 || d == 7; };
    return int(t >= 5 && u >= 5) + int(t % 2 && u % 2) + int(prime(t) && prime(u)) >= 2;
  };
  EXPECT_EQ(test::run(c).numbersText, numbersWhere(meets));
  c.shape.range = {2, 1};
  EXPECT_EQ(test::run(c).countCaption, test::kNothingTookPart);
}

}  // namespace
}  // namespace twostar
