// The back-test agrees with running the filter once per draw.

#include "twostar/backtest.h"

#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "page_fixtures.h"
#include "random_panel.h"
#include "twostar/filter.h"
#include "twostar/plain_inputs.h"
#include "twostar/rows.h"

namespace twostar {
namespace {

// `c` with every row but `row` cleared; the row strict.
Conditions onlyRow(const Conditions& c, RowRef row) {
  // Starts from a default panel and copies in only the chosen row.
  Conditions one;
  const ConstRowView from = rowView(c, row);
  const RowView to = rowView(one, row);
  *to.tolerant = false;
  if (from.mode) *to.mode = *from.mode;
  if (from.text) *to.text = *from.text;
  std::copy(from.boxes.begin(), from.boxes.end(), to.boxes.begin());
  // Some groups carry a repeats-once flag that changes how their rows count, so it is copied
  // whenever the group has one.
  if (const bool* once = countRepeatsOnceOf(c, row.group)) *countRepeatsOnceOf(one, row.group) = *once;
  return one;
}

using test::randomHistory;

TEST(Backtest, AgreesWithARunPerDrawOnRandomPanels) {
  test::RandomPanel panels(20261212);
  std::mt19937 rng(7);
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    const Conditions c = panels.next();
    const std::vector<Draw> history = randomHistory(rng, 40);
    // Every third trial tests only the last 25 of the 40 draws.
    const int lastN = trial % 3 == 0 ? 25 : 40;
    const Backtest b = backtest(c, history, lastN);
    const test::EngineSurvivors run = test::engineSurvivors(c);
    const std::set<int>& survivors = run.survivors;
    EXPECT_EQ(b.nothingTakesPart, !run.tookPart);
    ASSERT_EQ(b.drawCount, lastN);
    ASSERT_EQ(b.draws.size(), static_cast<std::size_t>(lastN));
    EXPECT_EQ(b.survivorCount, static_cast<int>(survivors.size()));
    int kept = 0;
    for (std::size_t i = 0; i < b.draws.size(); ++i) {
      const BacktestDraw& d = b.draws[i];
      // The tested draws are the last lastN entries of the history, in their original order.
      const Draw& source = history[history.size() - static_cast<std::size_t>(lastN) + i];
      EXPECT_EQ(d.issue, source.issue);
      EXPECT_EQ(d.number, source.number);
      // A draw is kept exactly when the panel's single run keeps its number.
      EXPECT_EQ(d.kept, survivors.count(d.number) == 1) << d.issue;
      // Removed exactly when a taking-part level is named.
      EXPECT_EQ(d.removedBy.has_value(), !d.kept && !b.nothingTakesPart);
      kept += d.kept;
    }
    EXPECT_EQ(b.keptCount, kept);
    // The kept rate is kept / lastN, so for example 10 kept out of 25 gives 0.4.
    EXPECT_DOUBLE_EQ(b.keptRate, static_cast<double>(kept) / lastN);

    // Every row taking part, with what it alone would have removed.
    std::size_t taking = 0;
    // Every row that would take part alone appears once in b.rows, with the number of tested draws
    // its strict solo run removes.
    for (RowRef row : kAllRows) {
      const test::EngineSurvivors alone = test::engineSurvivors(onlyRow(c, row));
      const auto entry = std::find_if(b.rows.begin(), b.rows.end(), [&](const RowRemovals& r) { return r.row == row; });
      if (!alone.tookPart) {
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
    // Rows are ordered from most removals to fewest.
    EXPECT_TRUE(std::is_sorted(b.rows.begin(), b.rows.end(),
                               [](const RowRemovals& x, const RowRemovals& y) { return x.removed > y.removed; }));
    EXPECT_EQ(rowsTakingPart(c), static_cast<int>(taking));

    // From the numbers alone, without the table: the same summary.
    const Analysis analysis = analyse(c);
    std::vector<std::uint8_t> numbers;
    for (const BacktestDraw& d : b.draws) numbers.push_back(static_cast<std::uint8_t>(d.number));
    // The summary from the numbers alone matches the full back-test but lists no draws.
    const Backtest fromNumbers = backtestNumbers(analysis, numbers);
    EXPECT_TRUE(fromNumbers.draws.empty());
    EXPECT_EQ(fromNumbers.drawCount, b.drawCount);
    EXPECT_EQ(fromNumbers.keptCount, b.keptCount);
    EXPECT_EQ(fromNumbers.survivorCount, b.survivorCount);
    EXPECT_EQ(fromNumbers.nothingTakesPart, b.nothingTakesPart);
    ASSERT_EQ(fromNumbers.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < b.rows.size(); ++i) {
      EXPECT_EQ(fromNumbers.rows[i].row, b.rows[i].row);
      EXPECT_EQ(fromNumbers.rows[i].removed, b.rows[i].removed);
    }
    const Draw& last = history.back();
    // Testing just the newest draw gives the same verdict as the last entry of the back-test.
    const BacktestDraw one = testedDraw(analysis, last);
    EXPECT_EQ(one.kept, b.draws.back().kept);
    EXPECT_EQ(one.removedBy, b.draws.back().removedBy);
    EXPECT_EQ(one.issue, last.issue);
  }
}

TEST(Backtest, NamesTheFirstLevelThatRemovedTheDraw) {
  Conditions c;
  c.positionDigits.tens.digitBoxes[1] = true;                  // 定胆 strict: tens digit 1
  c.shape.twoDigit = {"12 34", false};                         // 型态 strict: kill 12 and 34
  c.danGroup.rows[0] = {"9", {false, true, true}, KeepMode::Kill, true};  // 后二胆 tolerant: no 9
  c.danGroup.range = {0, 0};
  // Each draw's number is the last two digits of its text, so the draws are 12, 34, 19, 15 and 91.
  const std::vector<Draw> history = {*makeDraw("1", "312"), *makeDraw("2", "534"), *makeDraw("3", "019"),
                                     *makeDraw("4", "115"), *makeDraw("5", "291")};
  const Backtest b = backtest(c, history);
  ASSERT_EQ(b.draws.size(), 5u);
  // 12 has a tens digit of 1 and no 9, so only the two-digit kill removes it, at level 6.
  EXPECT_EQ(b.draws[0].removedBy, 6);  // 12: 型态 strict
  EXPECT_EQ(b.draws[1].removedBy, 4);      // 34: 定胆 strict comes first
  // 19 and 91 contain a 9, which is one miss against the allowed 0–0. Level 1 comes before the
  // other levels, so it is named even for 91, whose tens digit is 9.
  EXPECT_EQ(b.draws[2].removedBy, 1);      // 19: 后二胆 tolerant
  EXPECT_TRUE(b.draws[3].kept);            // 15
  EXPECT_EQ(b.draws[4].removedBy, 1);      // 91
  EXPECT_EQ(levelName(1), "后二胆 容错级");
  EXPECT_EQ(levelName(4), "定胆 严格级");
  EXPECT_EQ(levelName(6), "型态 严格级");
  EXPECT_EQ(b.keptCount, 1);
  // 1 kept out of 5 draws gives 0.2.
  EXPECT_DOUBLE_EQ(b.keptRate, 0.2);
  // 后二胆1 removes 19 and 91, 十位 34 and 91, 二码 12 and 34.
  ASSERT_EQ(b.rows.size(), 3u);
  for (const RowRemovals& r : b.rows) EXPECT_EQ(r.removed, 2) << rowName(r.row);
  // All three rows remove 2 draws. With that tie, row order puts the 后二胆 row first.
  EXPECT_EQ(b.rows[0].row, (RowRef{ConditionGroup::DanGroup, 0}));  // ties keep row order
}

TEST(Backtest, NothingTakingPartKeepsNoDraw) {
  const std::vector<Draw> history = {*makeDraw("1", "312"), *makeDraw("2", "534")};
  const Backtest b = backtest(Conditions{}, history, std::nullopt);
  EXPECT_TRUE(b.nothingTakesPart);
  EXPECT_EQ(b.keptCount, 0);
  EXPECT_TRUE(b.rows.empty());
  // With nothing taking part, no draw is kept and none names a level.
  EXPECT_FALSE(b.draws[0].removedBy);
  EXPECT_EQ(backtest(Conditions{}, {}, 30).drawCount, 0);
  // An empty history gives 0 draws and a rate of 0.0 rather than a division by zero.
  EXPECT_EQ(backtest(Conditions{}, {}, 30).keptRate, 0.0);
}

}  // namespace
}  // namespace twostar
