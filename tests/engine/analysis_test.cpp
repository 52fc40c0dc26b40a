// The analysis of a panel agrees with runFilter: survivors, result, what each
// row keeps on its own and what each level passes.

#include "twostar/analysis.h"

#include <gtest/gtest.h>

#include "random_panel.h"
#include "run_helpers.h"
#include "twostar/report.h"
#include "twostar/rows.h"

namespace twostar {
namespace {

using test::run;

// Copies one row's values, and its group's "重复算1个" box, from `from` into `to`.
void copyRow(const Conditions& from, Conditions& to, RowRef row, bool tolerant) {
  // The source is read through a const view and the destination through a writable view of the
  // same row, so both views have the same layout. A row's mode or text pointer is null when the
  // row has no such control, so each is copied only when the source has it.
  const ConstRowView src = rowView(from, row);
  const RowView dst = rowView(to, row);
  if (src.mode) *dst.mode = *src.mode;
  if (src.text) *dst.text = *src.text;
  std::copy(src.boxes.begin(), src.boxes.end(), dst.boxes.begin());
  *dst.tolerant = tolerant;
  // countRepeatsOnceOf gives a pointer only for groups that have the 重复算1个 box. The second call
  // relies on the same group in `to` having it too, which holds because both panels share the row
  // layout.
  if (const bool* once = countRepeatsOnceOf(from, row.group)) *countRepeatsOnceOf(to, row.group) = *once;
}

// A panel holding only `row` of `from`, in its group's strict level.
Conditions onlyRow(const Conditions& from, RowRef row) {
  // A default panel with only this row set, and the row forced strict, lets the row take part on
  // its own without any miss range.
  Conditions c;
  copyRow(from, c, row, false);
  return c;
}

// A panel holding only the rows of one level of `from`, with the group's range.
Conditions onlyLevel(const Conditions& from, ConditionGroup group, LevelKind kind) {
  // Rows of the other level are left at their defaults in the new panel, so they take no part.
  const bool tolerant = kind == LevelKind::Tolerant;
  Conditions c;
  for (int r = 0; r < rowCountOf(group); ++r) {
    if (*rowView(from, RowRef{group, r}).tolerant == tolerant) copyRow(from, c, {group, r}, tolerant);
  }
  // The range is copied for either kind, so a tolerant level keeps the bounds it had in the full
  // panel.
  rangeOf(c, group) = rangeOf(from, group);
  return c;
}

TEST(Analysis, AgreesWithRunFilterOnRandomPanels) {
  // A fixed seed makes the 3000 panels the same on every run, so a failing panel number can be
  // reproduced.
  test::RandomPanel panels(20261212);
  for (int n = 0; n < 3000; ++n) {
    const Conditions c = panels.next();
    const Analysis a = analyse(c);
    const FilterResult expected = run(c);
    ASSERT_EQ(a.result, expected) << "panel " << n;
    // The survivors' text is compared only when some level counted. Otherwise runFilter reports
    // that nothing took part, and the analysis must keep no number at all.
    if (a.levelCount > 0) {
      ASSERT_EQ(formatNumbers(a.survivors), expected.numbersText) << "panel " << n;
    } else {
      ASSERT_TRUE(a.survivors.none());
    }
    for (int i = 0; i < kCandidateCount; ++i) {
      // A number survives exactly when no counted level removes it.
      ASSERT_EQ(a.survivors.test(static_cast<std::size_t>(i)), a.levelCount > 0 && !removedByLevel(a, i))
          << "panel " << n << " number " << i;
    }

    // Each row's level must match its tolerant flag, and its own keeps must equal running that row
    // alone.
    for (const RowAnalysis& r : a.rows) {
      ASSERT_EQ(r.level == LevelKind::Tolerant, *rowView(c, r.row).tolerant);
      const FilterResult alone = run(onlyRow(c, r.row));
      // A row that takes part must produce a real count caption when run alone, and an idle row
      // must produce the nothing-took-part caption and keep nothing.
      if (r.idle == RowIdle::None) {
        ASSERT_EQ(formatNumbers(r.keeps), alone.numbersText) << "panel " << n << " row " << rowName(r.row);
        ASSERT_NE(alone.countCaption, test::kNothingTookPart);
      } else {
        ASSERT_EQ(alone.countCaption, test::kNothingTookPart) << "panel " << n << " row " << rowName(r.row);
        ASSERT_TRUE(r.keeps.none());
      }
    }

    // This tallies the levels that count, and at the end it must equal levelCount.
    int counted = 0;
    for (int level = 0; level < kLevelCount; ++level) {
      const LevelAnalysis& l = a.levels[static_cast<std::size_t>(level)];
      // The levels array is indexed in evaluation order, so level i must map back to index i.
      ASSERT_EQ(levelIndexOf(l.group, l.kind), level);
      // The level's hits are the sum of its rows' keeps.
      int rows = 0;
      std::array<int, kCandidateCount> hits{};
      for (const RowAnalysis& r : a.rows) {
        // Only rows of this level's group and kind that take part are summed; idle rows add
        // neither to the row count nor to the misses.
        if (r.row.group != l.group || r.level != l.kind || r.idle != RowIdle::None) continue;
        ++rows;
        for (std::size_t i = 0; i < kCandidateCount; ++i) hits[i] += r.keeps.test(i);
      }
      ASSERT_EQ(l.conditionCount, rows) << "panel " << n << " level " << level;
      // Misses are the rows that did not keep the number. For example, with 3 rows of which 2 keep
      // number 5, misses[5] is 1.
      for (std::size_t i = 0; i < kCandidateCount; ++i) ASSERT_EQ(l.misses[i], rows - hits[i]);
      // rangeEmpty is set only for a tolerant level that has rows and whose minimum misses exceed
      // its maximum; a strict level never reports it.
      ASSERT_EQ(l.rangeEmpty, l.kind == LevelKind::Tolerant && rows > 0 && l.range.minMisses > l.range.maxMisses);
      const FilterResult levelAlone = run(onlyLevel(c, l.group, l.kind));
      // A level that counts must pass exactly what runFilter passes for that level alone. A level
      // that does not count must make that run report nothing taking part.
      if (l.counts) {
        ++counted;
        ASSERT_EQ(formatNumbers(l.passes), levelAlone.numbersText) << "panel " << n << " level " << level;
      } else {
        ASSERT_EQ(levelAlone.countCaption, test::kNothingTookPart) << "panel " << n << " level " << level;
      }
    }
    ASSERT_EQ(counted, a.levelCount);
  }
}

// Each case names a setup, the row it affects, the expected idle reason, and the reason text shown
// in the report.
TEST(Analysis, WhyARowTakesNoPart) {
  struct Case {
    const char* what;
    void (*set)(Conditions&);
    RowRef row;
    RowIdle idle;
    const char* reason;
  } cases[] = {
      {"dan text without digits", [](Conditions& c) { c.danGroup.rows[2].danText = "胆ab"; },
       {ConditionGroup::DanGroup, 2}, RowIdle::NoDigits, "没有数字"},
      {"full-width digits are no digits", [](Conditions& c) { c.danSumSpanProduct.rows[1].danText = "５"; },
       {ConditionGroup::DanSumSpanProduct, 1}, RowIdle::NoDigits, "没有数字"},
      {"every count box clear",
       [](Conditions& c) { c.danGroup.rows[0] = {"5", {false, false, false}, KeepMode::Keep, false}; },
       {ConditionGroup::DanGroup, 0}, RowIdle::NoCountBox, "计数框全未勾选"},
      {"dan sum/span/product count boxes clear",
       [](Conditions& c) { c.danSumSpanProduct.rows[3] = {"1", {}, KeepMode::Kill, true}; },
       {ConditionGroup::DanSumSpanProduct, 3}, RowIdle::NoCountBox, "计数框全未勾选"},
      {"keep with no digit box ticked", [](Conditions&) {},
       {ConditionGroup::PositionDigits, 0}, RowIdle::NothingTicked, "没有勾选"},
      {"kill with every digit box ticked",
       [](Conditions& c) { c.positionDigits.units = {test::digits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), KeepMode::Kill, false}; },
       {ConditionGroup::PositionDigits, 1}, RowIdle::NothingTicked, "全部勾选（删）"},
      {"kill with every pattern box ticked",
       [](Conditions& c) { c.shape.oddEven = {{true, true, true, true}, KeepMode::Kill, false}; },
       {ConditionGroup::Shape, 1}, RowIdle::NothingTicked, "全部勾选（删）"},
      {"empty kill list", [](Conditions&) {}, {ConditionGroup::Shape, 6}, RowIdle::NoDigits, "没有数字"},
      {"kill list of separators only", [](Conditions& c) { c.shape.sum.text = " ,/和 "; },
       {ConditionGroup::Shape, 5}, RowIdle::NoDigits, "没有数字"},
  };
  // Every case starts from a default panel, so only the row the case sets up differs from the
  // defaults.
  for (const Case& k : cases) {
    Conditions c;
    k.set(c);
    const Analysis a = analyse(c);
    // rowOrdinal gives the same index into the analysis rows and into the report rows, and column
    // 4 of a report row holds the reason text.
    const RowAnalysis& r = a.rows[static_cast<std::size_t>(rowOrdinal(k.row))];
    EXPECT_EQ(r.idle, k.idle) << k.what;
    EXPECT_TRUE(r.keeps.none()) << k.what;
    EXPECT_EQ(conditionReport(a).rows[static_cast<std::size_t>(rowOrdinal(k.row))].cells[4], k.reason) << k.what;
  }
}

TEST(Analysis, RowsThatTakePartKeepWhatTheyMeet) {
  Conditions c;
  // Numbers holding a 5 are 05..95 (10) plus 50..59 (10), minus 55 counted twice, which gives 19.
  c.danGroup.rows[0].danText = "5";                                              // 19 numbers hold a 5
  // Killing tens 0, 1 and 2 leaves tens 3..9, which is 7 × 10 = 70 numbers.
  c.positionDigits.tens = {test::digits({0, 1, 2}), KeepMode::Kill, true};     // tens 3..9: 70
  c.shape.sum.text = "123";  // no sum is spelled "123": the row takes part and kills nothing
  const Analysis a = analyse(c);
  const auto& rows = a.rows;
  EXPECT_EQ(rows[0].keeps.count(), 19u);
  EXPECT_EQ(rows[0].level, LevelKind::Strict);
  // Index 10 is the tens position row set above: 29 has tens 2 and is dropped, while 30 is kept.
  EXPECT_EQ(rows[10].keeps.count(), 70u);
  EXPECT_EQ(rows[10].level, LevelKind::Tolerant);
  EXPECT_FALSE(rows[10].keeps.test(29));
  EXPECT_TRUE(rows[10].keeps.test(30));
  // A kill list that matches no number still takes part, so the row keeps all 100 numbers.
  EXPECT_EQ(rows[17].idle, RowIdle::None);
  EXPECT_EQ(rows[17].keeps.count(), 100u);
}

TEST(Analysis, LevelsThatDoNotCount) {
  Conditions c;
  c.danGroup.rows[0] = {"5", {false, true, true}, KeepMode::Keep, true};
  // With one tolerant row and min 2 > max 1, the level is skipped. Since no other level exists,
  // levelCount is 0 and no number is marked as removed.
  c.danGroup.range = {2, 1};  // 小 > 大: the tolerant level is skipped
  Analysis a = analyse(c);
  const LevelAnalysis& g1 = a.levels[1];
  EXPECT_EQ(g1.conditionCount, 1);
  EXPECT_FALSE(g1.counts);
  EXPECT_TRUE(g1.rangeEmpty);
  EXPECT_EQ(a.levelCount, 0);
  EXPECT_EQ(a.result.countCaption, test::kNothingTookPart);
  EXPECT_FALSE(removedByLevel(a, 37));
  EXPECT_FALSE(a.levels[0].counts);  // no strict rows
  EXPECT_FALSE(a.levels[0].rangeEmpty);

  // One row can miss at most once, so a minimum of 3 misses is never reached. The level counts but
  // passes nothing, giving an empty list and "共0注".
  c.danGroup.range = {3, 3};  // more misses than rows: the level counts and passes nothing
  a = analyse(c);
  EXPECT_TRUE(a.levels[1].counts);
  EXPECT_FALSE(a.levels[1].rangeEmpty);
  EXPECT_TRUE(a.levels[1].passes.none());
  EXPECT_EQ(a.result, (FilterResult{"", "共0注"}));
  // Number 5 is removed by level index 1, the dan group's tolerant level. Numbers outside 0..99
  // give no level.
  EXPECT_EQ(removedByLevel(a, 5), 1);
  EXPECT_EQ(removedByLevel(a, 100), std::nullopt);
  EXPECT_EQ(removedByLevel(a, -1), std::nullopt);
}

TEST(Analysis, LevelNamesFollowEvaluationOrder) {
  // Levels come two per group, strict first and then tolerant, so index 3 is the second group's
  // tolerant level and index 4 is the third group's strict level.
  EXPECT_EQ(levelName(0), "后二胆 严格级");
  EXPECT_EQ(levelName(3), "胆合跨积 容错级");
  EXPECT_EQ(levelName(levelIndexOf(ConditionGroup::Shape, LevelKind::Tolerant)), "型态 容错级");
  EXPECT_EQ(levelIndexOf(ConditionGroup::PositionDigits, LevelKind::Strict), 4);
}

}  // namespace
}  // namespace twostar
