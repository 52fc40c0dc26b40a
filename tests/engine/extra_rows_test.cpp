// The extra group's rows, each against its rule written out as a predicate
// over the two digits, and its two levels.

#include <gtest/gtest.h>

#include <cstdlib>

#include "run_helpers.h"
#include "twostar/analysis.h"
#include "twostar/report.h"
#include "twostar/rows.h"

namespace twostar {
namespace {

using test::numbersWhere;

// A null last draw means there is no draw history.
FilterResult runWith(const Conditions& c, const LastDraw* last) { return runConditions(c, last); }

// 上期 94; 遗漏 of 94 is 0, of 07 is 3, of 50 is 12, every other number 20.
LastDraw lastDraw94() {
  // The omission array is indexed by the number 0..99.
  LastDraw last{94, {}};
  last.omission.fill(20);
  last.omission[94] = 0;
  last.omission[7] = 3;
  last.omission[50] = 12;
  return last;
}

// Digits 7..9 map to 0 (大), 3..6 to 1 (中), and 0..2 to 2 (小), matching the box order the cases
// use.
int size(int d) { return d >= 7 ? 0 : d >= 3 ? 1 : 2; }  // 大 中 小
bool near94(int d) { return d == 8 || d == 0 || d == 3 || d == 5; }

// The last-draw predicates work against 94. 重号 counts digits equal to 9 or 4, 邻号 counts ring
// neighbours, 和值振幅 is |t+u−13| with 13 = 9+4, and 遗漏 reads lastDraw94's table.
TEST(ExtraRows, EachRowKeepsWhatItsRuleSays) {
  const LastDraw last = lastDraw94();
  const struct Case {
    const char* name;
    void (*set)(ExtraConditions&);
    bool (*meets)(int t, int u);
  } cases[] = {
      {"012路 留 01 and 22", [](ExtraConditions& x) { x.route.boxes[1] = x.route.boxes[8] = true; },
       [](int t, int u) { return (t % 3 == 0 && u % 3 == 1) || (t % 3 == 2 && u % 3 == 2); }},
      {"012路 删 00", [](ExtraConditions& x) { x.route.boxes[0] = true, x.route.mode = KeepMode::Kill; },
       [](int t, int u) { return t % 3 != 0 || u % 3 != 0; }},
      {"大中小 留 大小 and 中中", [](ExtraConditions& x) { x.sizeClass.boxes[2] = x.sizeClass.boxes[4] = true; },
       [](int t, int u) { return (size(t) == 0 && size(u) == 2) || (size(t) == 1 && size(u) == 1); }},
      {"形态 留 连号", [](ExtraConditions& x) { x.form.boxes[1] = true; },
       [](int t, int u) { return std::abs(t - u) == 1; }},
      {"形态 留 对子 对码", [](ExtraConditions& x) { x.form.boxes[0] = x.form.boxes[2] = true; },
       [](int t, int u) { return t == u || std::abs(t - u) == 5; }},
      {"形态 删 杂号", [](ExtraConditions& x) { x.form.boxes[3] = true, x.form.mode = KeepMode::Kill; },
       [](int t, int u) { const int d = std::abs(t - u); return d == 0 || d == 1 || d == 5; }},
      {"重号 留 2", [](ExtraConditions& x) { x.repeat.countBoxes[2] = true; },
       [](int t, int u) { return (t == 9 || t == 4) && (u == 9 || u == 4); }},
      {"重号 删 0", [](ExtraConditions& x) { x.repeat.countBoxes[0] = true, x.repeat.mode = KeepMode::Kill; },
       [](int t, int u) { return t == 9 || t == 4 || u == 9 || u == 4; }},
      // Next to 9 on the ring are 8 and 0, next to 4 are 3 and 5.
      {"邻号 留 1", [](ExtraConditions& x) { x.neighbour.countBoxes[1] = true; },
       [](int t, int u) { return near94(t) + near94(u) == 1; }},
      {"邻号 删 0 2", [](ExtraConditions& x) { x.neighbour.countBoxes[0] = x.neighbour.countBoxes[2] = true, x.neighbour.mode = KeepMode::Kill; },
       [](int t, int u) { return near94(t) + near94(u) == 1; }},
      {"和值振幅 杀 0 5 05", [](ExtraConditions& x) { x.sumSwing.text = "0,5 05"; },
       [](int t, int u) { const int s = std::abs(t + u - 13); return s != 0 && s != 5; }},
      {"和值振幅 杀 13", [](ExtraConditions& x) { x.sumSwing.text = "和13"; },
       [](int t, int u) { return std::abs(t + u - 13) != 13; }},
      {"遗漏 留 0..3", [](ExtraConditions& x) { x.omission.bounds = {0, 3}; },
       [](int t, int u) { return 10 * t + u == 94 || 10 * t + u == 7; }},
      {"遗漏 留 ≥ 12 (max open)", [](ExtraConditions& x) { x.omission.bounds = {12, std::nullopt}; },
       [](int t, int u) { return 10 * t + u != 94 && 10 * t + u != 7; }},
      {"遗漏 删 ≤ 12 (min open)", [](ExtraConditions& x) { x.omission.bounds = {std::nullopt, 12}, x.omission.mode = KeepMode::Kill; },
       [](int t, int u) { return 10 * t + u != 94 && 10 * t + u != 7 && 10 * t + u != 50; }},
  };
  for (const Case& k : cases) {
    // SCOPED_TRACE attaches the case name to every failure inside the loop.
    SCOPED_TRACE(k.name);
    Conditions c;
    k.set(c.extra);
    const FilterResult r = runWith(c, &last);
    // The surviving list must equal every number 00..99 whose digits meet the rule.
    EXPECT_EQ(r.numbersText, numbersWhere(k.meets));
    EXPECT_EQ(r.countCaption, test::countOf(r.numbersText));
    // As a tolerant row allowing one miss the row keeps everything.
    c.extra.range = {0, 1};
    for (RowRef row : kAllRows) {
      if (row.group == ConditionGroup::Extra) *rowView(c, row).tolerant = true;
    }
    EXPECT_EQ(runWith(c, &last).countCaption, "共100注");
  }
}

TEST(ExtraRows, RowsWithNothingToTestTakeNoPart) {
  const LastDraw last = lastDraw94();
  const struct {
    const char* name;
    void (*set)(ExtraConditions&);
  } idle[] = {
      {"untouched", [](ExtraConditions&) {}},
      {"删 with every box ticked", [](ExtraConditions& x) { x.form.boxes = {true, true, true, true}, x.form.mode = KeepMode::Kill; }},
      {"no count box (删 too)", [](ExtraConditions& x) { x.repeat.mode = KeepMode::Kill; }},
      {"swing text without a digit", [](ExtraConditions& x) { x.sumSwing.text = "abc，"; }},
      {"both bounds empty", [](ExtraConditions& x) { x.omission.mode = KeepMode::Kill; }},
      {"min above max", [](ExtraConditions& x) { x.omission.bounds = {5, 4}; }},
  };
  // Each case leaves the extra group with nothing to test, so running it must report that nothing
  // took part.
  for (const auto& k : idle) {
    SCOPED_TRACE(k.name);
    Conditions c;
    k.set(c.extra);
    EXPECT_EQ(runWith(c, &last).countCaption, test::kNothingTookPart);
  }
}

TEST(ExtraRows, LastDrawRowsNeedAHistoryAndSayWhy) {
  // The four rows set up here all depend on the last draw.
  Conditions c;
  c.extra.repeat.countBoxes[1] = true;
  c.extra.neighbour.countBoxes[0] = true;
  c.extra.sumSwing.text = "3";
  c.extra.omission.bounds = {1, std::nullopt};
  // Without a history these rows take no part in the run, and the analysis gives each of them the
  // NoHistory reason.
  EXPECT_EQ(runWith(c, nullptr).countCaption, test::kNothingTookPart);
  const Analysis a = analyse(c);
  const ConditionReport report = conditionReport(a);
  for (ExtraRow r : {ExtraRow::Repeat, ExtraRow::Neighbour, ExtraRow::SumSwing, ExtraRow::Omission}) {
    const auto ordinal = static_cast<std::size_t>(rowOrdinal(extraRow(r)));
    EXPECT_EQ(a.rows[ordinal].idle, RowIdle::NoHistory);
    EXPECT_EQ(report.rows[ordinal].cells[4], "没有开奖历史");
  }
  // Without a history the value rows still work, and only they take part.
  c.extra.route.boxes[0] = true;
  EXPECT_EQ(runWith(c, nullptr).numbersText, numbersWhere([](int t, int u) { return t % 3 == 0 && u % 3 == 0; }));
  // A row's own reason comes before the missing history.
  Conditions untouched;
  // Bounds 3 > 2 make the row idle on their own, and the report names that reason instead of the
  // missing history.
  untouched.extra.omission.bounds = {3, 2};
  EXPECT_EQ(conditionReport(analyse(untouched)).rows[static_cast<std::size_t>(rowOrdinal(extraRow(ExtraRow::Omission)))].cells[4],
            "最小大于最大");
}

TEST(ExtraRows, LevelsNineAndTenFollowTheLevelRules) {
  const LastDraw last = lastDraw94();
  Conditions c;
  c.extra.form.boxes[0] = true;            // 对子
  c.extra.repeat.countBoxes[2] = true;     // both digits from 94
  c.extra.form.tolerant = c.extra.repeat.tolerant = true;
  // With two tolerant rows and at most one miss allowed, a number passes if it meets either row.
  c.extra.range = {0, 1};
  const auto pair = [](int t, int u) { return t == u; };
  const auto both = [](int t, int u) { return (t == 9 || t == 4) && (u == 9 || u == 4); };
  EXPECT_EQ(runWith(c, &last).numbersText, numbersWhere([&](int t, int u) { return pair(t, u) || both(t, u); }));
  // Exactly one miss means a number meets one row but not the other.
  c.extra.range = {1, 1};  // exactly one missed
  EXPECT_EQ(runWith(c, &last).numbersText, numbersWhere([&](int t, int u) { return pair(t, u) != both(t, u); }));
  c.extra.range = {2, 1};  // empty range: the level does not count
  EXPECT_EQ(runWith(c, &last).countCaption, test::kNothingTookPart);
  // A group-5 level combines with the panel's levels like any other.
  c.extra.range = {0, 0};
  c.danGroup.rows[0].danText = "4";
  EXPECT_EQ(runWith(c, &last).numbersText, "44");

  const Analysis a = analyse(c, &last);
  EXPECT_EQ(levelName(levelIndexOf(ConditionGroup::Extra, LevelKind::Tolerant)), "扩展 容错级");
  // The dan group's strict level and the extra group's tolerant level both count.
  EXPECT_EQ(a.levelCount, 2);
  // 47 holds a 4, so it passes the dan level, but it is no pair, so the extra tolerant level
  // removes it.
  EXPECT_EQ(removedByLevel(a, 47), levelIndexOf(ConditionGroup::Extra, LevelKind::Tolerant));
  EXPECT_EQ(verdictLine(explainNumber(a, 47)), "结论：被「扩展 容错级」淘汰");
}

}  // namespace
}  // namespace twostar
