// The extra group through the whole chain on random panels and histories:
// the run, the analysis (also draw by draw), the condition file, the command
// line and the back-test all agree with the literal reference filter given
// the same draws. The back-test never sees a draw at or after the one it judges.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_driver.h"
#include "random_panel.h"
#include "reference_filter.h"
#include "twostar/analysis.h"
#include "twostar/backtest.h"
#include "twostar/condition_file.h"
#include "twostar/filter.h"
#include "twostar/last_draw.h"

namespace twostar {
namespace {

std::vector<Draw> drawsOf(const std::vector<int>& numbers) {
  std::vector<Draw> draws;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    draws.push_back(*makeDraw(std::to_string(2026001 + k), "3" + numberText(numbers[k])));
  }
  return draws;
}

std::string historyText(const std::vector<Draw>& draws) { return exportHistory(draws); }

std::vector<int> prefix(const std::vector<int>& numbers, std::size_t n) { return {numbers.begin(), numbers.begin() + static_cast<long>(n)}; }

void expectSameAnalysis(const Analysis& x, const Analysis& y) {
  for (std::size_t r = 0; r < x.rows.size(); ++r) {
    EXPECT_EQ(x.rows[r].idle, y.rows[r].idle) << r;
    EXPECT_EQ(x.rows[r].keeps, y.rows[r].keeps) << r;
    EXPECT_EQ(x.rows[r].level, y.rows[r].level) << r;
  }
  for (std::size_t l = 0; l < x.levels.size(); ++l) {
    EXPECT_EQ(x.levels[l].conditionCount, y.levels[l].conditionCount) << l;
    EXPECT_EQ(x.levels[l].counts, y.levels[l].counts) << l;
    EXPECT_EQ(x.levels[l].rangeEmpty, y.levels[l].rangeEmpty) << l;
    EXPECT_EQ(x.levels[l].passes, y.levels[l].passes) << l;
    EXPECT_EQ(x.levels[l].misses, y.levels[l].misses) << l;
  }
  EXPECT_EQ(x.levelCount, y.levelCount);
  EXPECT_EQ(x.survivors, y.survivors);
  EXPECT_EQ(x.result, y.result);
}

TEST(ExtraChain, RandomPanelsAgreeWithTheReferenceEverywhere) {
  test::RandomPanel random(20261213);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    const Conditions c = random.nextAll();
    const std::vector<int> numbers = random.history(round % 7 == 0 ? 0 : 1 + round % 40);
    const std::vector<Draw> draws = drawsOf(numbers);
    const std::optional<LastDraw> last = lastDrawOf(draws);
    const LastDraw* lastPtr = last ? &*last : nullptr;
    const FilterResult expected = test::ReferenceFilter(c, numbers).run();

    ASSERT_EQ(runConditions(c, lastPtr), expected);
    const Analysis a = analyse(c, lastPtr);
    ASSERT_EQ(a.result, expected);
    LastDrawAnalyser byDraw(c);
    byDraw.analyse(nullptr);  // an earlier state must not linger
    expectSameAnalysis(byDraw.analyse(lastPtr), a);

    const ConditionFileResult read = parseConditionFile(writeConditionFile(c));
    ASSERT_TRUE(read.conditions) << read.error.keyPath << ": " << read.error.problem;
    ASSERT_EQ(*read.conditions, c);

    if (round % 5 == 0) {
      const std::string file = test::writeFile("chain.json", writeConditionFile(c));
      std::vector<std::string> args = {"--json", file};
      if (!numbers.empty()) args = {"--json", "--history", test::writeFile("chain.txt", historyText(draws)), file};
      const test::CliOutcome o = test::runCli(args);
      ASSERT_EQ(o.status, 0) << o.err;
      const auto j = nlohmann::json::parse(o.out);
      EXPECT_EQ(j["numbersText"], expected.numbersText);
      EXPECT_EQ(j["countCaption"], expected.countCaption);
    }

    // Each tested draw is judged by the reference given the draws before it.
    const Backtest b = backtest(c, draws, round % 3 == 0 ? std::optional<int>(5) : std::nullopt);
    const std::size_t first = draws.size() - b.draws.size();
    int total = 0;
    for (std::size_t k = 0; k < b.draws.size(); ++k) {
      const std::size_t at = first + k;
      const FilterResult then = test::ReferenceFilter(c, prefix(numbers, at)).run();
      const bool counted = then.countCaption != "0条件参与缩水";
      ASSERT_EQ(b.draws[k].kept, counted && then.numbersText.find(numberText(numbers[at])) != std::string::npos &&
                                     then.numbersText.find(numberText(numbers[at])) % 3 == 0)
          << "draw " << at;
      ASSERT_EQ(b.draws[k].survivors.has_value(), counted);
      if (counted) {
        ASSERT_EQ("共" + std::to_string(*b.draws[k].survivors) + "注", then.countCaption);
        total += *b.draws[k].survivors;
      }
    }
    EXPECT_EQ(b.survivorTotal, total);
    EXPECT_DOUBLE_EQ(b.expectedKept, total / 100.0);
    EXPECT_EQ(b.survivorCount, static_cast<int>(a.survivors.count()));
  }
}

// 遗漏 0..0 keeps only 上期's number. No draw repeats the one before it, so a
// back-test that sees each draw's own number keeps every draw.
TEST(ExtraChain, BacktestSeesOnlyTheDrawsBeforeEachDraw) {
  Conditions c;
  c.extra.omission.bounds = {0, 0};
  const std::vector<Draw> draws = drawsOf({11, 22, 33, 22, 44});
  const Backtest b = backtest(c, draws);
  ASSERT_EQ(b.draws.size(), 5u);
  EXPECT_FALSE(b.draws[0].survivors);  // no draw before the first: nothing counts
  EXPECT_FALSE(b.draws[0].kept);
  for (std::size_t k = 1; k < 5; ++k) {
    EXPECT_EQ(b.draws[k].survivors, 1) << k;
    EXPECT_FALSE(b.draws[k].kept) << k;
    EXPECT_EQ(b.draws[k].removedBy, levelIndexOf(ConditionGroup::Extra, LevelKind::Strict));
  }
  EXPECT_EQ(b.keptCount, 0);
  EXPECT_EQ(b.survivorTotal, 4);
  EXPECT_EQ(expectedKeptText(b), "0.0");
  EXPECT_EQ(b.survivors.count(), 1u);
  EXPECT_TRUE(b.survivors.test(44));  // what it keeps for the next draw
  ASSERT_EQ(b.rows.size(), 1u);
  EXPECT_EQ(b.rows[0].removed, 4);

  // 遗漏 1..1: before the fourth draw 22 came one draw ago; before the second
  // it never came in a history of one draw. Both are kept.
  c.extra.omission.bounds = {1, 1};
  const Backtest one = backtest(c, draws);
  EXPECT_TRUE(one.draws[1].kept);
  EXPECT_TRUE(one.draws[3].kept);
  EXPECT_EQ(one.keptCount, 2);
  // The draws before a range tested with --last still make up its 上期.
  const Backtest lastTwo = backtest(c, draws, 2);
  EXPECT_TRUE(lastTwo.draws[0].kept);
  EXPECT_EQ(lastTwo.draws[0].survivors, 1);

  // Later draws never change how an earlier draw was judged.
  c = test::RandomPanel(5).nextAll();
  c.extra.repeat.countBoxes = {true, false, true};
  const std::vector<Draw> more = drawsOf(test::RandomPanel(6).history(60));
  const Backtest whole = backtest(c, more);
  const Backtest part = backtest(c, std::span<const Draw>(more).first(30));
  for (std::size_t k = 0; k < 30; ++k) {
    EXPECT_EQ(part.draws[k].kept, whole.draws[k].kept) << k;
    EXPECT_EQ(part.draws[k].survivors, whole.draws[k].survivors) << k;
  }
}

TEST(ExtraChain, ExpectationIsRoundedHalfUpFromTheExactSum) {
  Backtest b;
  const struct {
    int total;
    const char* text;
  } cases[] = {{0, "0.0"}, {4, "0.0"}, {5, "0.1"}, {35, "0.4"}, {725, "7.3"}, {734, "7.3"}, {10000, "100.0"}};
  for (const auto& k : cases) {
    b.survivorTotal = k.total;
    EXPECT_EQ(expectedKeptText(b), k.text) << k.total;
  }
}

}  // namespace
}  // namespace twostar
