// The back-test agrees with running the filter once per draw.

#include "twostar/backtest.h"

#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "random_panel.h"
#include "twostar/filter.h"
#include "twostar/plain_inputs.h"
#include "twostar/rows.h"

namespace twostar {
namespace {

struct FilterRun {
  std::set<int> survivors;
  bool nothingTookPart = false;
};

FilterRun runOnce(const Conditions& c) {
  EngineData engine;
  buildCandidatePool(engine);
  PlainInputs inputs(c);
  const FilterResult result = runFilter(engine, inputs);
  FilterRun run;
  run.nothingTookPart = result.countCaption == "0条件参与缩水";
  std::istringstream numbers(result.numbersText);
  for (int n; numbers >> n;) run.survivors.insert(n);
  return run;
}

// `c` with every row but `row` cleared; the row strict.
Conditions onlyRow(const Conditions& c, RowRef row) {
  Conditions one;
  const ConstRowView from = rowView(c, row);
  const RowView to = rowView(one, row);
  *to.tolerant = false;
  if (from.mode) *to.mode = *from.mode;
  if (from.text) *to.text = *from.text;
  std::copy(from.boxes.begin(), from.boxes.end(), to.boxes.begin());
  if (const bool* once = countRepeatsOnceOf(c, row.group)) *countRepeatsOnceOf(one, row.group) = *once;
  return one;
}

std::vector<Draw> randomHistory(std::mt19937& rng, int size) {
  std::vector<Draw> draws;
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < size; ++i) {
    std::string digits;
    for (int k = 0; k < 3; ++k) digits += static_cast<char>('0' + digit(rng));
    draws.push_back(*makeDraw(std::to_string(2026001 + i), digits));
  }
  return draws;
}

TEST(Backtest, AgreesWithARunPerDrawOnRandomPanels) {
  test::RandomPanel panels(20261212);
  std::mt19937 rng(7);
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    const Conditions c = panels.next();
    const std::vector<Draw> history = randomHistory(rng, 40);
    const int lastN = trial % 3 == 0 ? 25 : 40;
    const Backtest b = backtest(c, history, lastN);
    const FilterRun run = runOnce(c);
    const std::set<int>& survivors = run.survivors;
    EXPECT_EQ(b.nothingTakesPart, run.nothingTookPart);
    ASSERT_EQ(b.drawCount, lastN);
    ASSERT_EQ(b.draws.size(), static_cast<std::size_t>(lastN));
    EXPECT_EQ(b.survivorCount, static_cast<int>(survivors.size()));
    int kept = 0;
    for (std::size_t i = 0; i < b.draws.size(); ++i) {
      const BacktestDraw& d = b.draws[i];
      const Draw& source = history[history.size() - static_cast<std::size_t>(lastN) + i];
      EXPECT_EQ(d.issue, source.issue);
      EXPECT_EQ(d.number, source.number);
      EXPECT_EQ(d.kept, survivors.count(d.number) == 1) << d.issue;
      // Removed exactly when a taking-part level is named.
      EXPECT_EQ(d.removedBy.has_value(), !d.kept && !b.nothingTakesPart);
      kept += d.kept;
    }
    EXPECT_EQ(b.keptCount, kept);
    EXPECT_DOUBLE_EQ(b.keptRate, static_cast<double>(kept) / lastN);

    // Every row taking part, with what it alone would have removed.
    std::size_t taking = 0;
    for (RowRef row : kAllRows) {
      const FilterRun alone = runOnce(onlyRow(c, row));
      const auto entry = std::find_if(b.rows.begin(), b.rows.end(), [&](const RowRemovals& r) { return r.row == row; });
      if (alone.nothingTookPart) {
        EXPECT_EQ(entry, b.rows.end()) << rowName(row);
        continue;
      }
      ASSERT_NE(entry, b.rows.end()) << rowName(row);
      ++taking;
      int removed = 0;
      for (const BacktestDraw& d : b.draws) removed += alone.survivors.count(d.number) == 0;
      EXPECT_EQ(entry->removed, removed) << rowName(row);
    }
    EXPECT_EQ(b.rows.size(), taking);
    EXPECT_TRUE(std::is_sorted(b.rows.begin(), b.rows.end(),
                               [](const RowRemovals& x, const RowRemovals& y) { return x.removed > y.removed; }));
    EXPECT_EQ(rowsTakingPart(c), static_cast<int>(taking));
  }
}

TEST(Backtest, NamesTheFirstLevelThatRemovedTheDraw) {
  Conditions c;
  c.positionDigits.tens.digitBoxes[1] = true;                  // 定胆 strict: tens digit 1
  c.shape.twoDigit = {"12 34", false};                         // 型态 strict: kill 12 and 34
  c.danGroup.rows[0] = {"9", {false, true, true}, KeepMode::Kill, true};  // 后二胆 tolerant: no 9
  c.danGroup.range = {0, 0};
  const std::vector<Draw> history = {*makeDraw("1", "312"), *makeDraw("2", "534"), *makeDraw("3", "019"),
                                     *makeDraw("4", "115"), *makeDraw("5", "291")};
  const Backtest b = backtest(c, history);
  ASSERT_EQ(b.draws.size(), 5u);
  EXPECT_EQ(b.draws[0].removedBy, 6);  // 12: 型态 strict
  EXPECT_EQ(b.draws[1].removedBy, 4);      // 34: 定胆 strict comes first
  EXPECT_EQ(b.draws[2].removedBy, 1);      // 19: 后二胆 tolerant
  EXPECT_TRUE(b.draws[3].kept);            // 15
  EXPECT_EQ(b.draws[4].removedBy, 1);      // 91
  EXPECT_EQ(levelName(1), "后二胆 容错级");
  EXPECT_EQ(levelName(4), "定胆 严格级");
  EXPECT_EQ(levelName(6), "型态 严格级");
  EXPECT_EQ(b.keptCount, 1);
  EXPECT_DOUBLE_EQ(b.keptRate, 0.2);
  // 后二胆1 removes 19 and 91, 十位 34 and 91, 二码 12 and 34.
  ASSERT_EQ(b.rows.size(), 3u);
  for (const RowRemovals& r : b.rows) EXPECT_EQ(r.removed, 2) << rowName(r.row);
  EXPECT_EQ(b.rows[0].row, (RowRef{ConditionGroup::DanGroup, 0}));  // ties keep row order
}

TEST(Backtest, NothingTakingPartKeepsNoDraw) {
  const std::vector<Draw> history = {*makeDraw("1", "312"), *makeDraw("2", "534")};
  const Backtest b = backtest(Conditions{}, history, std::nullopt);
  EXPECT_TRUE(b.nothingTakesPart);
  EXPECT_EQ(b.keptCount, 0);
  EXPECT_TRUE(b.rows.empty());
  EXPECT_FALSE(b.draws[0].removedBy);
  EXPECT_EQ(backtest(Conditions{}, {}, 30).drawCount, 0);
  EXPECT_EQ(backtest(Conditions{}, {}, 30).keptRate, 0.0);
}

TEST(BacktestTexts, VerdictsPercentagesAndSummary) {
  const struct {
    int part, whole;
    const char* text;
  } shares[] = {{0, 0, "-"}, {0, 3, "0.0%"}, {1, 3, "33.3%"}, {2, 3, "66.7%"}, {3, 3, "100.0%"}, {1, 8, "12.5%"},
                {83, 100, "83.0%"}, {1, 10000, "0.0%"}, {5, 10000, "0.1%"}};
  for (const auto& s : shares) EXPECT_EQ(percentText(s.part, s.whole), s.text) << s.part << "/" << s.whole;

  Conditions c;
  c.danGroup.rows[0].danText = "5";
  const std::vector<Draw> draws = {*makeDraw("1", "105"), *makeDraw("2", "123"), *makeDraw("3", "555")};
  const Backtest b = backtest(c, draws);
  ASSERT_EQ(b.draws.size(), 3u);
  EXPECT_EQ(drawVerdictText(b.draws[0]), "保留");
  EXPECT_EQ(drawVerdictText(b.draws[1]), "淘汰：" + levelName(levelIndexOf(ConditionGroup::DanGroup, LevelKind::Strict)));
  EXPECT_EQ(backtestSummary(b, "当前面板", true),
            "当前面板回测3期：保留2期（随机期望 0.6 期），淘汰1期，保留率66.7%；本组条件保留" +
                std::to_string(b.survivorCount) + "注。");
  EXPECT_EQ(backtestSummary(b, "x", false), "还没有开奖历史：先粘贴或导入。");

  const Backtest none = backtest(Conditions{}, draws);
  EXPECT_EQ(drawVerdictText(none.draws[0]), "淘汰：无条件参与");
  EXPECT_EQ(backtestSummary(none, "方案「空」", true), "方案「空」：没有条件参与缩水，每期都不会保留。");
}

TEST(BacktestTexts, TheRowsRemovingMostAreMarked) {
  Backtest b;
  b.rows = {{kAllRows[3], 5}, {kAllRows[0], 5}, {kAllRows[1], 4}, {kAllRows[2], 0}};
  const bool marked[] = {true, true, false, false};
  for (std::size_t i = 0; i < b.rows.size(); ++i) EXPECT_EQ(removesMost(b, b.rows[i]), marked[i]) << i;
  // Rows that removed nothing are never marked.
  b.rows = {{kAllRows[0], 0}, {kAllRows[1], 0}};
  for (const RowRemovals& r : b.rows) EXPECT_FALSE(removesMost(b, r));
}

TEST(BacktestRange, ChoicesAndDrawsMapBothWays) {
  const struct {
    std::optional<int> lastN;
    int choice;
  } cases[] = {{30, 0}, {50, 1}, {100, 2}, {std::nullopt, 3}, {17, 4}, {1000, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(rangeChoiceOf(c.lastN), c.choice);
    EXPECT_EQ(lastDrawsOf(c.choice, c.lastN.value_or(0)), c.lastN);
    EXPECT_EQ(kRangeChoices[static_cast<std::size_t>(c.choice)].starts_with(c.lastN ? "最近" : "全部"), true);
  }
  EXPECT_EQ(lastDrawsOf(-1, 5), std::nullopt);  // nothing chosen
}

}  // namespace
}  // namespace twostar
