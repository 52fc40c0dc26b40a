// The condition report, one number's verdict, and the base-set helpers.

#include "twostar/report.h"

#include <random>

#include <gtest/gtest.h>

#include "run_helpers.h"
#include "twostar/rows.h"

namespace twostar {
namespace {

// Turns a RowRef into an index for `r.rows`, which holds one entry per member of kAllRows in that
// order.
std::size_t at(RowRef row) { return static_cast<std::size_t>(rowOrdinal(row)); }

// 后二胆1 "5" strict (keeps 19); 后二胆2 with its count boxes clear; both
// position rows idle; 和尾 "0" tolerant with range 0..0 (keeps 90); 跨度 without
// digits; 胆合跨积1 tolerant under an empty range. 18 numbers survive: those
// with a 5 but 55.
Conditions fixture() {
  Conditions c;
  // 19 numbers have a 5: ten in the 5x range and ten ending in 5, with 55 counted in both.
  c.danGroup.rows[0].danText = "5";
  // All three count boxes are false, so this row cannot take part even though it has the digit 7;
  // its reason cell later reads "计数框全未勾选" and its kept value is -1.
  c.danGroup.rows[1] = {"7", {false, false, false}, KeepMode::Keep, false};
  // All ten digit boxes are ticked in Kill mode, which the report gives as "全部勾选（删）".
  c.positionDigits.units = {test::digits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), KeepMode::Kill, false};
  // Of the 19 numbers that have a 5, only 55 has a sum tail of 0 (5+5=10), so a miss allowance of
  // 0..0 removes just that one and leaves 18.
  c.shape.sumTail = {"0", true};
  // The text has no ASCII digit, so the row is idle with reason "没有数字".
  c.shape.span.text = "abc";
  c.danSumSpanProduct.rows[0] = {"1", {false, true, true, true, true}, KeepMode::Keep, true};
  // The range is minimum 2 and maximum 1, which is empty, so the 胆合跨积 level is listed but does not
  // count.
  c.danSumSpanProduct.range = {2, 1};
  return c;
}

TEST(Report, RowsLevelsAndFinalLine) {
  const Analysis a = analyse(fixture());
  // The report has a row for every condition row, whether or not that row takes part.
  const ConditionReport r = conditionReport(a);
  ASSERT_EQ(r.rows.size(), kAllRows.size());
  using Cells = std::array<std::string, 5>;
  // The cells follow the column order of the text header: name, level, takes part, kept count,
  // reason.
  EXPECT_EQ(r.rows[0].cells, (Cells{"后二胆1", "严格级", "是", "19", "保留最少"}));
  // A row that takes no part leaves its kept cell empty.
  EXPECT_EQ(r.rows[1].cells, (Cells{"后二胆2", "严格级", "否", "", "计数框全未勾选"}));
  EXPECT_EQ(r.rows[2].cells, (Cells{"后二胆3", "严格级", "否", "", "没有数字"}));
  EXPECT_EQ(r.rows[at({ConditionGroup::PositionDigits, 0})].cells[4], "没有勾选");
  EXPECT_EQ(r.rows[at({ConditionGroup::PositionDigits, 1})].cells[4], "全部勾选（删）");
  // A tolerant row shows its own kept count. An empty reason means nothing kept it out.
  EXPECT_EQ(r.rows[at({ConditionGroup::Shape, 3})].cells, (Cells{"和尾", "容错级", "是", "90", ""}));
  EXPECT_EQ(r.rows[at({ConditionGroup::Shape, 4})].cells[4], "没有数字");
  // The row takes part in its level, but the level does not count.
  const ReportRow& dssp = r.rows[at({ConditionGroup::DanSumSpanProduct, 0})];
  // The row itself is ready, but its level has an empty range, so it is marked as not taking part
  // and cannot be the riskiest.
  EXPECT_FALSE(dssp.takesPart);
  EXPECT_GT(dssp.kept, 0);
  EXPECT_FALSE(dssp.riskiest);
  EXPECT_EQ(dssp.cells[2], "否");
  EXPECT_EQ(dssp.cells[4], "容错范围为空（小2>大1）");

  // Only the row with the fewest kept numbers among the rows that take part is flagged: 19 beats
  // 90, so exactly one flag.
  int riskiest = 0;
  for (const ReportRow& row : r.rows) riskiest += row.riskiest;
  EXPECT_EQ(riskiest, 1);
  EXPECT_TRUE(r.rows[0].riskiest);
  // For a row that takes no part, the kept field holds -1, and the report renders it as an empty
  // cell.
  EXPECT_EQ(r.rows[1].kept, -1);

  // The three levels are listed in the order the report gives them. The non-counting level is
  // still listed, with its reason in place of a pass count.
  ASSERT_EQ(r.levels.size(), 3u);
  EXPECT_EQ(r.levels[0].text, "后二胆 严格级：1个条件，须全部满足，通过19个");
  EXPECT_EQ(r.levels[1].text, "胆合跨积 容错级：1个条件，容错范围为空（小2>大1），本级不计");
  EXPECT_FALSE(r.levels[1].counts);
  EXPECT_EQ(r.levels[2].text, "型态 容错级：1个条件，允许不满足0–0个，通过90个");
  // The final count, 18, is the survivors of the counted levels only.
  EXPECT_EQ(r.survivorCount, 18);
  EXPECT_FALSE(r.nothingCounted);
  EXPECT_EQ(r.finalLine, "结果：共18注");
}

TEST(Report, TiesForFewestAreAllFlaggedAndNothingCountedIsSaid) {
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  // 后二胆4 with "6" also keeps 19 numbers, so it ties with 后二胆1 for the fewest.
  c.danGroup.rows[3].danText = "6";  // also 19
  // A row that keeps 99 is more than 19, so it is not flagged even though it takes part.
  c.shape.twoDigit.text = "00";       // keeps 99
  ConditionReport r = conditionReport(analyse(c));
  EXPECT_TRUE(r.rows[0].riskiest);
  EXPECT_TRUE(r.rows[3].riskiest);
  EXPECT_FALSE(r.rows[at({ConditionGroup::Shape, 6})].riskiest);

  // An empty panel has no level and no row taking part, so nothing is counted.
  r = conditionReport(analyse({}));
  EXPECT_TRUE(r.nothingCounted);
  EXPECT_TRUE(r.levels.empty());
  for (const ReportRow& row : r.rows) EXPECT_FALSE(row.riskiest || row.takesPart);
  EXPECT_EQ(r.finalLine, "结果：0条件参与缩水");
  const std::string text = reportText(r);
  // The text says no condition takes part just before the final line.
  EXPECT_NE(text.find("没有条件参与缩水\n结果：0条件参与缩水\n"), std::string::npos) << text;
  // With no riskiest row, no line carries the "!" marker.
  EXPECT_EQ(text.find("!"), std::string::npos);
}

TEST(Report, TextAlignsWideCharactersAndMarksTheRiskiest) {
  const std::string text = reportText(conditionReport(analyse(fixture())));
  // Columns are padded as if each CJK character were two columns wide: "条件" is 4 columns plus 7
  // spaces and "后二胆1" is 6+1 columns plus 4 spaces, both 11. The riskiest row starts with "! "
  // where the others start with two spaces.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "  条件       级别    参与  保留  原因\n"
            "! 后二胆1    严格级  是    19    保留最少\n");
  // When the reason cell is empty, the line ends right after the kept count, with no padding after
  // it.
  EXPECT_NE(text.find("\n  和尾       容错级  是    90\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n后二胆 严格级：1个条件，须全部满足，通过19个\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n结果：共18注\n"));
}

TEST(Verdict, EveryCountedLevelAndTheFirstThatRemoves) {
  const Analysis a = analyse(fixture());
  // 55 has a 5 and so passes 后二胆. Its sum tail is 0, so it has 1 miss against the allowed 0–0 and
  // is removed by 型态.
  EXPECT_EQ(verdictText(explainNumber(a, 55)),
            "55 的判定\n"
            "后二胆 严格级：1个条件，须全部满足；不满足0个 → 通过\n"
            "  后二胆1  满足\n"
            "型态 容错级：1个条件，允许不满足0–0个；不满足1个 → 淘汰\n"
            "  和尾  不满足\n"
            "结论：被「型态 容错级」淘汰\n");

  // 37 fails both counted levels; the first one removes it.
  NumberVerdict v = explainNumber(a, 37);
  // 37 has no 5 and its sum 10 ends in 0, so both counted levels fail. removedBy names the first
  // of them, 后二胆 严格级, as level 0.
  EXPECT_EQ(v.kind, VerdictKind::Removed);
  EXPECT_EQ(v.removedBy, 0);
  ASSERT_EQ(v.levels.size(), 2u);  // the level that does not count is not listed
  EXPECT_EQ(v.levels[0].misses, 1);
  EXPECT_FALSE(v.levels[0].passed);
  EXPECT_FALSE(v.levels[1].passed);
  EXPECT_EQ(verdictLine(v), "结论：被「后二胆 严格级」淘汰");

  // 56 has a 5 and its sum 11 ends in 1, so every row is met and it is kept with no removedBy.
  v = explainNumber(a, 56);
  EXPECT_EQ(v.kind, VerdictKind::Kept);
  EXPECT_FALSE(v.removedBy);
  for (const LevelVerdict& l : v.levels) {
    EXPECT_TRUE(l.passed);
    for (const RowVerdict& r : l.rows) EXPECT_TRUE(r.met);
  }
  EXPECT_EQ(verdictLine(v), "结论：保留");

  v = explainNumber(analyse({}), 7);
  EXPECT_EQ(v.kind, VerdictKind::NothingCounted);
  EXPECT_TRUE(v.levels.empty());
  // The number is printed as two digits, so 7 appears as "07". An empty panel gives no levels and
  // the NothingCounted verdict.
  EXPECT_EQ(verdictText(v), "07 的判定\n结论：没有条件参与缩水（0条件参与缩水），结果为空\n");
}

TEST(Verdict, TolerantLevelShowsMissesAgainstItsRange) {
  Conditions c;
  // Rows 1, 2 and 3 get the digits 1, 2 and 3, all tolerant, in Keep mode, with the first count
  // box clear and the other two ticked.
  for (int r = 0; r < 3; ++r) c.danGroup.rows[r] = {std::string(1, char('1' + r)), {false, true, true}, KeepMode::Keep, true};
  c.danGroup.range = {1, 2};
  const Analysis a = analyse(c);
  // 12: meets 后二胆1 and 后二胆2, misses 后二胆3: one miss, within 1–2.
  const NumberVerdict v = explainNumber(a, 12);
  ASSERT_EQ(v.levels.size(), 1u);
  EXPECT_EQ(v.levels[0].allowed, (ToleranceRange{1, 2}));
  EXPECT_EQ(v.levels[0].misses, 1);
  EXPECT_EQ(verdictText(v),
            "12 的判定\n"
            "后二胆 容错级：3个条件，允许不满足1–2个；不满足1个 → 通过\n"
            "  后二胆1  满足\n"
            "  后二胆2  满足\n"
            "  后二胆3  不满足\n"
            "结论：保留\n");
  // 45 misses all three: above the range.
  EXPECT_EQ(explainNumber(a, 45).removedBy, 1);
  // 45 contains none of 1, 2 or 3, so it has 3 misses, which is above the maximum of 2. The
  // tolerant 后二胆 level, numbered 1, removes it.
  EXPECT_EQ(explainNumber(a, 45).levels[0].misses, 3);
}

TEST(Verdict, TypedNumbers) {
  const struct {
    const char* typed;
    std::optional<int> number;
  } cases[] = {
      {"37", 37}, {"7", 7}, {"07", 7}, {"00", 0}, {" 99\n", 99}, {"0", 0},
      {"", std::nullopt}, {"  ", std::nullopt}, {"123", std::nullopt}, {"007", std::nullopt},
      {"3 7", std::nullopt}, {"-1", std::nullopt}, {"a", std::nullopt}, {"７", std::nullopt}, {"1a", std::nullopt},
  };
  // A typed value is accepted only as one or two ASCII digits with optional whitespace around
  // them. Three digits, even "007", an inner space, a sign, a letter or a full-width digit all
  // give nothing.
  for (const auto& c : cases) EXPECT_EQ(parseTypedNumber(c.typed), c.number) << '"' << c.typed << '"';
}

// The number a click in the result box points to.
TEST(Verdict, NumberAtAPlaceInTheResult) {
  const struct {
    const char* text;
    std::size_t offset;
    std::optional<int> number;
  } cases[] = {
      {"05 15 25", 0, 5},  {"05 15 25", 1, 5},  {"05 15 25", 2, 5},  {"05 15 25", 3, 15},
      {"05 15 25", 8, 25}, {"05 15 25", 9, std::nullopt},  {"05\n15", 3, 15}, {"", 0, std::nullopt},
      {"  ", 1, std::nullopt}, {"123 45", 1, std::nullopt}, {"7 45", 0, std::nullopt},
      {"共2注", 0, std::nullopt}, {"99", 2, 99},
  };
  // Only runs of exactly two ASCII digits are numbers here. An offset inside a run, at its start
  // or just past its end points to that run, and when two runs touch the offset, the run starting
  // there wins ("05 15 25" at 3 gives 15). An offset past the text gives nothing.
  for (const auto& c : cases) EXPECT_EQ(numberAt(c.text, c.offset), c.number) << '"' << c.text << "\" @" << c.offset;
}

// The same in a window's UTF-16 text: offsets count units, and no unit but an
// ASCII digit is part of a number (full-width digits, surrogates and CJK separate).
TEST(Verdict, NumberAtAPlaceInAUtf16Text) {
  const struct {
    std::u16string_view text;
    std::size_t offset;
    std::optional<int> number;
  } cases[] = {
      {u"号码：05 15", 3, 5},       {u"号码：05 15", 5, 5},  {u"号码：05 15", 6, 15}, {u"号码：05 15", 1, std::nullopt},
      {u"😀05", 2, 5},             {u"😀05", 1, std::nullopt}, {u"０５ 12", 1, std::nullopt}, {u"０５ 12", 4, 12},
      {u"\u0660\u0665 33", 0, std::nullopt}, {u"33", 3, std::nullopt}, {u"7３", 0, std::nullopt},
      {u"3\u30007", 0, std::nullopt}, {u"共99注", 2, 99},
  };
  // Offsets count UTF-16 units, so the emoji takes units 0 and 1 and the 05 after it starts at 2.
  // Full-width and Arabic-Indic digits, an ideographic space and CJK never join a run.
  for (const auto& c : cases) EXPECT_EQ(numberAt(c.text, c.offset), c.number) << "@" << c.offset;
}

// Builds the expected NumberSet by setting the bit of each given value.
NumberSet setOf(std::initializer_list<int> values) {
  NumberSet s;
  for (int v : values) s.set(static_cast<std::size_t>(v));
  return s;
}

TEST(BaseSet, ReadingPastedLists) {
  const struct {
    const char* text;
    NumberSet numbers;
    int ignored;
  } cases[] = {
      {"07 18", setOf({7, 18}), 0},
      {"7 8", setOf({7, 8}), 0},                       // one digit d is 0d
      {"0718 99", setOf({7, 18, 99}), 0},              // even runs split in pairs
      {"05,15，25\n35\t45/55", setOf({5, 15, 25, 35, 45, 55}), 0},
      {"00 00 99", setOf({0, 99}), 0},
      {"123 45 12345", setOf({45}), 2},                // odd runs above one digit are no numbers
      {"１２ 34", setOf({34}), 0},                     // only ASCII digits count
      {"", {}, 0},
      {"共19注", setOf({19}), 0},
  };
  // Each run of ASCII digits is read on its own: one digit d gives 0d, even runs split into pairs,
  // odd runs longer than one are counted as ignored, and duplicates collapse into one entry.
  for (const auto& c : cases) {
    const NumberListReading r = readNumberList(c.text);
    EXPECT_EQ(r.numbers, c.numbers) << c.text;
    EXPECT_EQ(r.ignoredCount, c.ignored) << c.text;
  }
  // The ignored runs are kept as text in the order they appear.
  EXPECT_EQ(readNumberList("123 45 12345").ignoredSample, (std::vector<std::string>{"123", "12345"}));
  std::string many;
  for (int i = 0; i < 50; ++i) many += "100 ";
  EXPECT_EQ(readNumberList(many).ignoredCount, 50);
  // With 50 ignored runs, the count stays exact while the sample is capped at ten entries.
  EXPECT_LE(readNumberList(many).ignoredSample.size(), 10u);
}

TEST(BaseSet, FormatsAndReadsBack) {
  EXPECT_EQ(formatNumbers({}), "");
  EXPECT_EQ(formatNumbers({}, NumberLayout::Lines), "");
  EXPECT_EQ(formatNumbers(setOf({5, 15, 99})), "05 15 99");
  // The Lines layout puts a newline after every number, including the last. The default layout
  // separates numbers with single spaces and has no trailing separator.
  EXPECT_EQ(formatNumbers(setOf({0, 7}), NumberLayout::Lines), "00\n07\n");
  std::mt19937 rng(7);
  for (int n = 0; n < 200; ++n) {
    NumberSet s;
    // Each of the kCandidateCount numbers is put in the set with a chance of about one in three,
    // over 200 seeded rounds.
    for (std::size_t i = 0; i < kCandidateCount; ++i) s.set(i, rng() % 3 == 0);
    // Reading the formatted text back must give the same set in both layouts.
    EXPECT_EQ(readNumberList(formatNumbers(s)).numbers, s);
    EXPECT_EQ(readNumberList(formatNumbers(s, NumberLayout::Lines)).numbers, s);
  }
  // A run's result text is a base for the next round.
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  const Analysis a = analyse(c);
  // The numbersText of a filter result reads back exactly to its survivors, so the text can serve
  // as the base set for the next round.
  EXPECT_EQ(readNumberList(a.result.numbersText).numbers, a.survivors);
}

TEST(BaseSet, OneLineAboutBaseAndSurvivors) {
  EXPECT_EQ(baseSetLine(readNumberList(""), setOf({1, 2})), "大底为空：面板结果不受大底限制。");
  // The base {01, 05, 07} and the survivors {1, 2, 7} share 1 and 7, which gives "共有2注".
  EXPECT_EQ(baseSetLine(readNumberList("01 05 7"), setOf({1, 2, 7})), "大底3注，面板结果3注，两者共有2注");
  // 123 and 999 are odd runs and are ignored. The base keeps 01 and 45, and the line ends by
  // noting the 2 ignored places.
  EXPECT_EQ(baseSetLine(readNumberList("01 123 45 999"), setOf({})), "大底2注，面板结果0注，两者共有0注（2处不是号码，已忽略）");
}

}  // namespace
}  // namespace twostar
