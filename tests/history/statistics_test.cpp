// Statistics of the drawn numbers' attributes, the trend chart's rows and
// each condition row's record beside chance.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "random_panel.h"
#include "twostar/analysis.h"
#include "twostar/condition_record.h"
#include "twostar/pages/history_texts.h"
#include "twostar/rows.h"
#include "twostar/statistics.h"

namespace twostar {
namespace {

// Builds draws with consecutive 期号 from 2026001 and digits "1" plus the two-digit text, so each
// draw's number is the given one.
std::vector<Draw> drawsOf(const std::vector<int>& numbers) {
  std::vector<Draw> draws;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string two = numberText(numbers[i]);
    draws.push_back(*makeDraw(std::to_string(2026001 + i), "1" + two));
  }
  return draws;
}

std::vector<Draw> randomDraws(std::mt19937& rng, int count) {
  std::vector<int> numbers;
  // A narrow range now and then, so that some values never come.
  const int top = rng() % 3 == 0 ? 30 : 100;
  for (int i = 0; i < count; ++i) numbers.push_back(static_cast<int>(rng() % static_cast<unsigned>(top)));
  return drawsOf(numbers);
}

// Finds one value's stats by its text, using the value's position in valueTextsOf as the index
// into the attribute's values. An unknown text or attribute records a failure, and the static
// empty stats returned then let the caller's comparison still run.
const ValueStats& statsOf(const HistoryStatistics& s, Attribute a, std::string_view value) {
  for (const AttributeStats& as : s.attributes) {
    if (as.attribute != a) continue;
    const auto& texts = valueTextsOf(a);
    const auto it = std::find(texts.begin(), texts.end(), value);
    EXPECT_NE(it, texts.end()) << value;
    return as.values[static_cast<std::size_t>(it - texts.begin())];
  }
  ADD_FAILURE() << attributeKey(a);
  static const ValueStats none;
  return none;
}

// The definitions counted plainly: after every draw k, a value's omission is
// k minus the last draw up to k that had it, or k + 1 when none had.
std::vector<ValueStats> plainCount(const std::vector<Draw>& draws, Attribute a, int window) {
  // Each prefix is rescanned backward from draw k, with no state carried between draws.
  const int size = static_cast<int>(draws.size());
  std::vector<ValueStats> out(static_cast<std::size_t>(valueCountOf(a)));
  for (int v = 0; v < valueCountOf(a); ++v) {
    ValueStats& s = out[static_cast<std::size_t>(v)];
    for (int k = 0; k < size; ++k) {
      // With no draw up to k holding v, the omission is k + 1: 1 after the first draw.
      int omission = k + 1;
      for (int j = k; j >= 0; --j) {
        if (valueOf(a, draws[static_cast<std::size_t>(j)].number) == v) {
          omission = k - j;
          break;
        }
      }
      // maxOmission is the largest omission after any draw, so a gap still open at the end counts
      // too.
      s.maxOmission = std::max(s.maxOmission, omission);
      if (k == size - 1) s.omission = omission;
      // Only the last window draws are counted: with size 5 and window 2, k = 3 and 4.
      if (k >= size - window && valueOf(a, draws[static_cast<std::size_t>(k)].number) == v) ++s.count;
    }
  }
  return out;
}

TEST(Attributes, ValuesOfNumbersInTheirOrder) {
  // The sum of two digits runs 0 to 18, hence 19 values.
  EXPECT_EQ(valueCountOf(Attribute::Sum), 19);
  EXPECT_EQ(valueCountOf(Attribute::Number), 100);
  EXPECT_EQ(valueTextsOf(Attribute::Route).front(), "00");
  EXPECT_EQ(valueTextsOf(Attribute::Route).back(), "22");
  EXPECT_EQ(valueTextsOf(Attribute::BigSmall), (std::vector<std::string>{"大大", "大小", "小大", "小小"}));
  EXPECT_EQ(valueTextsOf(Attribute::PrimeComposite), (std::vector<std::string>{"质质", "质合", "合质", "合合"}));
  struct Case {
    int number;
    Attribute attribute;
    std::string value;
  };
  // 37 sums to 10, which gives tail 0 and span 4. 路 is each digit modulo 3: 3 and 7 give "01", and
  // 5 and 8 give "22". Both 45 and 98 are 连号, and 1 reads 偶奇 as 0 and 1. 19 is 质合, so the digit 1
  // counts as 质 here.
  const Case cases[] = {
      {37, Attribute::Tens, "3"},        {37, Attribute::Units, "7"},         {37, Attribute::SumTail, "0"},
      {37, Attribute::Span, "4"},        {99, Attribute::Sum, "18"},          {37, Attribute::Route, "01"},
      {58, Attribute::Route, "22"},      {37, Attribute::SizeClass, "中大"},  {70, Attribute::SizeClass, "大小"},
      {26, Attribute::SizeClass, "小中"}, {44, Attribute::Form, "对子"},        {45, Attribute::Form, "连号"},
      {98, Attribute::Form, "连号"},      {9, Attribute::Form, "杂号"},         {16, Attribute::Form, "对码"},
      {50, Attribute::BigSmall, "大小"},  {1, Attribute::OddEven, "偶奇"},      {19, Attribute::PrimeComposite, "质合"},
      {49, Attribute::PrimeComposite, "合合"}, {7, Attribute::Number, "07"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valueTextsOf(c.attribute)[static_cast<std::size_t>(valueOf(c.attribute, c.number))], c.value)
        << c.number << " " << attributeKey(c.attribute);
  }
  // Every attribute's key reads back to that attribute; "Sum" is not a key.
  for (Attribute a : kAllAttributes) EXPECT_EQ(attributeFromKey(attributeKey(a)), a);
  EXPECT_FALSE(attributeFromKey("Sum"));
}

// Numbers 37, 73, 00, 37, 19, oldest first.
TEST(HistoryStatistics, HandHistory) {
  const std::vector<Draw> draws = drawsOf({37, 73, 0, 37, 19});
  const HistoryStatistics s = historyStatistics(draws);
  EXPECT_EQ(s.drawCount, 5);
  EXPECT_EQ(s.window, 5);
  ASSERT_EQ(s.attributes.size(), kAllAttributes.size());
  struct Case {
    Attribute attribute;
    std::string value;
    ValueStats expected;  // count, omission, maxOmission
  };
  // Trace of 和值 10: the sums are 10, 10, 0, 10, 10, so it came 4 times, is at 0 now, and its
  // longest gap is the single draw of 00. 路 10 comes only from 73 and 19, so its omissions after
  // each draw run 1, 0, 1, 2, 0, which gives maxOmission 2.
  const Case cases[] = {
      {Attribute::Tens, "0", {1, 2, 2}},        // 2 draws before it came, 2 since
      {Attribute::Tens, "1", {1, 0, 4}},        // came last, after 4 draws without it
      {Attribute::Tens, "3", {2, 1, 2}},        // gaps 0, 2, 1
      {Attribute::Tens, "7", {1, 3, 3}},        // the current gap is the longest
      {Attribute::Tens, "2", {0, 5, 5}},        // never came
      {Attribute::Sum, "10", {4, 0, 1}},
      {Attribute::Sum, "0", {1, 2, 2}},
      {Attribute::Form, "杂号", {4, 0, 1}},
      {Attribute::Form, "对子", {1, 2, 2}},
      {Attribute::Form, "连号", {0, 5, 5}},
      {Attribute::Route, "10", {2, 0, 2}},
      {Attribute::Route, "01", {2, 1, 2}},
      {Attribute::SizeClass, "小大", {1, 0, 4}},
      {Attribute::BigSmall, "小大", {3, 0, 2}},
      {Attribute::BigSmall, "大大", {0, 5, 5}},
      {Attribute::Number, "37", {2, 1, 2}},
      {Attribute::Number, "00", {1, 2, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statsOf(s, c.attribute, c.value), c.expected) << attributeKey(c.attribute) << " " << c.value;
  }

  // The window limits the count only.
  const HistoryStatistics last2 = historyStatistics(draws, 2);
  EXPECT_EQ(last2.window, 2);
  EXPECT_EQ(statsOf(last2, Attribute::Tens, "3"), (ValueStats{1, 1, 2}));
  EXPECT_EQ(statsOf(last2, Attribute::Tens, "0"), (ValueStats{0, 2, 2}));
  // A window longer than the history is cut to its 5 draws.
  EXPECT_EQ(historyStatistics(draws, 50).window, 5);

  // With no draws every value's stats are zero: count, omission and maxOmission alike.
  const HistoryStatistics none = historyStatistics({});
  EXPECT_EQ(none.drawCount, 0);
  for (const AttributeStats& a : none.attributes) {
    for (const ValueStats& v : a.values) EXPECT_EQ(v, ValueStats{});
  }
}

TEST(HistoryStatistics, AgreesWithAPlainCountOnRandomHistories) {
  std::mt19937 rng(20);
  for (int round = 0; round < 40; ++round) {
    const std::vector<Draw> draws = randomDraws(rng, static_cast<int>(rng() % 160));
    const int size = static_cast<int>(draws.size());
    // lastN is absent or 0 to 199. 0 gives an empty window, and anything at or past the size falls
    // back to the size.
    const std::optional<int> lastN = rng() % 2 ? std::optional<int>(static_cast<int>(rng() % 200)) : std::nullopt;
    const HistoryStatistics s = historyStatistics(draws, lastN);
    const int window = lastN && *lastN < size ? *lastN : size;
    ASSERT_EQ(s.window, window);
    for (const AttributeStats& a : s.attributes) {
      EXPECT_EQ(a.values, plainCount(draws, a.attribute, window)) << attributeKey(a.attribute) << " round " << round;
      // attributeStatistics for one attribute must match that attribute's part of the full
      // statistics.
      EXPECT_EQ(attributeStatistics(draws, a.attribute, lastN).values, a.values);
    }
  }
}

// Every cell against the definition, rows asked in any order and across the
// chart's checkpoints; the last row is the statistics' omission, a column's
// largest cell its maxOmission.
TEST(TrendChart, RowsAgreeWithTheDefinitionAndTheStatistics) {
  std::mt19937 rng(7);
  std::vector<int> numbers;
  // Numbers are drawn from 0 to 59 only, leaving 60 to 99 free for the planted ones.
  for (int i = 0; i < 1300; ++i) numbers.push_back(static_cast<int>(rng() % 60));
  // Numbers that come once, at the ends of the chart's blocks of rows.
  for (int i : {0, 255, 256, 257, 511, 512, 1023}) numbers[static_cast<std::size_t>(i)] = 60 + i % 40;
  // The planted values 60 + i % 40 are 60, 75, 76, 77, 91, 92 and 83, all distinct, so each comes
  // exactly once.
  const std::vector<Draw> draws = drawsOf(numbers);
  for (Attribute a : {Attribute::Sum, Attribute::Form, Attribute::Number, Attribute::Tens}) {
    TrendChart chart(draws, a);
    EXPECT_EQ(chart.rowCount(), 1300);
    EXPECT_EQ(chart.valueCount(), valueCountOf(a));
    // The first rows come unsorted and on both sides of 256 and 512, so a request may start inside
    // a block or right at its edge.
    for (int first : {1250, 3, 700, 255, 256, 511, 0}) {
      const std::vector<TrendRow> rows = chart.rows(first, 40);
      // A request is cut at the last row; from 1250, all 40 rows fit.
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::min(40, 1300 - first)));
      for (const TrendRow& row : rows) {
        const Draw& d = draws[static_cast<std::size_t>(row.index)];
        EXPECT_EQ(row.value, valueOf(a, d.number));
        // Each cell is checked against the statistics of the draws up to and including its row,
        // computed for this attribute alone through a one-element span.
        const std::vector<Draw> upTo(draws.begin(), draws.begin() + row.index + 1);
        const HistoryStatistics s = historyStatistics(upTo, std::nullopt, std::span(&a, 1));
        for (int v = 0; v < chart.valueCount(); ++v) {
          ASSERT_EQ(row.cells[static_cast<std::size_t>(v)], s.attributes[0].values[static_cast<std::size_t>(v)].omission)
              << attributeKey(a) << " row " << row.index << " value " << v;
        }
      }
    }
    const AttributeStats whole = attributeStatistics(draws, a);
    const std::vector<TrendRow> all = chart.rows(0, chart.rowCount());
    // Over all rows, a value's largest cell is its maxOmission and its last cell its omission.
    for (int v = 0; v < chart.valueCount(); ++v) {
      int longest = 0;
      for (const TrendRow& row : all) longest = std::max(longest, row.cells[static_cast<std::size_t>(v)]);
      EXPECT_EQ(longest, whole.values[static_cast<std::size_t>(v)].maxOmission);
      EXPECT_EQ(all.back().cells[static_cast<std::size_t>(v)], whole.values[static_cast<std::size_t>(v)].omission);
    }
  }
  TrendChart chart(draws, Attribute::Sum);
  // Asking from the row count gives nothing, a request near the end is cut to the rows left (1298
  // gives 2), and a negative first row starts at 0.
  EXPECT_TRUE(chart.rows(1300, 5).empty());
  EXPECT_EQ(chart.rows(1298, 5).size(), 2u);
  EXPECT_EQ(chart.rows(-3, 2).front().index, 0);
  // An empty history gives no rows.
  TrendChart empty(std::span<const Draw>{}, Attribute::Sum);
  EXPECT_TRUE(empty.rows(0, 30).empty());
}

TEST(ConditionRecord, RowsAndSetBesideChance) {
  // 十位 keeps 1 or 3 (20 numbers); 和值 kills sums 4 and 10.
  Conditions c;
  c.positionDigits.tens.digitBoxes[1] = true;
  c.positionDigits.tens.digitBoxes[3] = true;
  c.shape.sum.text = "4 10";
  // Untested: 37 (sum 10). Tested: 13 (sum 4), 37, 15, 90, 31 (sum 4).
  const std::vector<Draw> draws = drawsOf({37, 13, 37, 15, 90, 31});
  const Analysis a = analyse(c);
  // The record tests the last 5 of the 6 draws, which leaves out the first 37.
  const ConditionRecord r = conditionRecord(a, draws, 5);
  EXPECT_EQ(r.draws, 5);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].row, (RowRef{ConditionGroup::PositionDigits, 0}));
  EXPECT_EQ(r.rows[0].keeps, 20);
  EXPECT_EQ(r.rows[0].hits, 4);  // all but 90
  EXPECT_EQ(r.rows[1].row, (RowRef{ConditionGroup::Shape, 5}));
  // 和值 4 takes 04, 13, 22, 31 and 40, and 和值 10 takes the nine numbers from 19 to 91 in steps of
  // 9, so 100 − 5 − 9 = 86.
  EXPECT_EQ(r.rows[1].keeps, 100 - 5 - 9);
  EXPECT_EQ(r.rows[1].hits, 2);  // 15, 90
  EXPECT_TRUE(r.setCounts);
  EXPECT_EQ(r.setKeeps, 20 - 2 - 2);  // 13, 31, 19, 37 killed by 和值
  EXPECT_EQ(r.setHits, 1);            // 15

  EXPECT_EQ(recordOf(r, {ConditionGroup::Shape, 5}), &r.rows[1]);
  EXPECT_EQ(recordOf(r, {ConditionGroup::Shape, 4}), nullptr);
  // 16 of the 100 numbers survive, which is 16.0%; 5 draws × 0.16 gives 0.8 expected, against 1
  // hit in 5, or 20.0%.
  EXPECT_EQ(pages::setRecordLine(r), "整组：最近5期命中1期（20.0%），随机16.0%（期望0.8期）");
  EXPECT_EQ(pages::setRecordLine(conditionRecord(a, {})), "整组：没有开奖历史，无从比较。");
  EXPECT_EQ(pages::hitText(4, 5), "4/5期（80.0%）");
  EXPECT_EQ(pages::hitText(0, 0), "-");
  EXPECT_EQ(pages::chanceText(20), "20.0%");
  // Expected hits are keeps / 100 × draws: 20 / 100 × 5 = 1.0.
  EXPECT_DOUBLE_EQ(expectedHits(20, 5), 1.0);
  // 4 hits against 1.0 expected beat chance, while 1 against 1.0 does not, nor does 2 against 86 /
  // 100 × 5 = 4.3.
  EXPECT_FALSE(noBetterThanChance(4, 20, 5));
  EXPECT_TRUE(noBetterThanChance(1, 20, 5));
  EXPECT_TRUE(noBetterThanChance(2, 86, 5));

  // A tolerant level with an empty range does not count: its rows are not listed.
  Conditions idle = c;
  idle.positionDigits.tens.tolerant = true;
  // Range {2, 1} has its minimum above its maximum, so the tens level is empty and only the 和值 row
  // stays listed.
  idle.positionDigits.range = {2, 1};
  EXPECT_EQ(conditionRecord(analyse(idle), draws).rows.size(), 1u);
  // With no conditions nothing counts; without a lastN, all 6 draws are tested.
  const ConditionRecord nothing = conditionRecord(analyse(Conditions{}), draws);
  EXPECT_FALSE(nothing.setCounts);
  EXPECT_TRUE(nothing.rows.empty());
  EXPECT_EQ(nothing.setHits, 0);
  EXPECT_EQ(nothing.draws, 6);
  EXPECT_EQ(pages::setRecordLine(nothing), "整组：没有条件参与缩水，每期都不会保留。");
}

// On random panels and histories: each row's and the set's hits are the
// tested draws whose number the row keeps on its own, or the result holds.
TEST(ConditionRecord, AgreesWithThePlainCountOnRandomPanels) {
  test::RandomPanel panels(21);
  std::mt19937 rng(21);
  for (int round = 0; round < 60; ++round) {
    const Analysis a = analyse(panels.next());
    const std::vector<Draw> draws = randomDraws(rng, 80);
    const int lastN = 1 + static_cast<int>(rng() % 100);
    const ConditionRecord r = conditionRecord(a, draws, lastN);
    // The history holds 80 draws, so at most 80 are tested.
    const int tested = std::min(lastN, 80);
    std::size_t k = 0;
    // The record lists rows in analysis order, skipping idle rows and rows whose level does not
    // count.
    for (const RowAnalysis& row : a.rows) {
      const bool counts = a.levels[static_cast<std::size_t>(levelIndexOf(row.row.group, row.level))].counts;
      if (row.idle != RowIdle::None || !counts) continue;
      ASSERT_LT(k, r.rows.size());
      EXPECT_EQ(r.rows[k].row, row.row);
      int hits = 0;
      // A hit is a tested draw whose number this row keeps on its own.
      for (int i = 80 - tested; i < 80; ++i) hits += row.keeps[static_cast<std::size_t>(draws[static_cast<std::size_t>(i)].number)];
      EXPECT_EQ(r.rows[k].hits, hits);
      EXPECT_EQ(r.rows[k].keeps, static_cast<int>(row.keeps.count()));
      ++k;
    }
    EXPECT_EQ(k, r.rows.size());
    int setHits = 0;
    // The set's hits use the combined survivors instead of any single row.
    for (int i = 80 - tested; i < 80; ++i) setHits += a.survivors[static_cast<std::size_t>(draws[static_cast<std::size_t>(i)].number)];
    EXPECT_EQ(r.setHits, setHits);
  }
}

}  // namespace
}  // namespace twostar
