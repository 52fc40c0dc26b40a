// Combinations of condition sets agree with running each set on its own and
// counting misses; their back-test agrees with one combination run per draw.

#include "twostar/combination.h"

#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "page_fixtures.h"
#include "random_panel.h"
#include "twostar/candidate.h"
#include "twostar/filter.h"
#include "twostar/plain_inputs.h"

namespace twostar {
namespace {

// Sets of which some take no part, and ranges of which some are empty.
Combination randomCombination(std::mt19937& rng, test::RandomPanel& panels) {
  Combination c;
  // From 1 to 8 sets, each with a one-in-five chance of being an empty panel.
  const int sets = std::uniform_int_distribution<int>(1, 8)(rng);
  for (int i = 0; i < sets; ++i) {
    c.sets.push_back(std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? Conditions{} : panels.next());
  }
  std::uniform_int_distribution<int> bound(0, sets);
  // The minimum is half of one draw from 0..sets and the maximum is a separate draw, so ranges
  // like {2, 1} come out empty.
  c.range = {bound(rng) / 2, bound(rng)};
  return c;
}

using test::randomHistory;

TEST(Combination, RandomCombinationsAgreeWithRunningEachSetAndCountingMisses) {
  std::mt19937 rng(20261212);
  test::RandomPanel panels(7);
  int counted = 0, empty = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const Combination c = randomCombination(rng, panels);
    // misses[n] counts how many sets that take part do not keep the number n.
    std::array<int, kCandidateCount> misses{};
    int takingPart = 0;
    const CombinationRun run = runCombination(c);
    ASSERT_EQ(run.sets.size(), c.sets.size());
    for (std::size_t i = 0; i < c.sets.size(); ++i) {
      const test::EngineSurvivors alone = test::engineSurvivors(c.sets[i]);
      EXPECT_EQ(run.sets[i].result, alone.shown);
      EXPECT_EQ(run.sets[i].takesPart, alone.tookPart);
      // A set that takes no part adds no misses.
      if (!alone.tookPart) continue;
      ++takingPart;
      for (int n = 0; n < kCandidateCount; ++n) misses[static_cast<std::size_t>(n)] += !alone.survivors.contains(n);
    }
    // The no-part result stands when no set takes part or when the range is empty.
    FilterResult expected{"", "0条件参与缩水"};
    if (takingPart > 0 && c.range.minMisses <= c.range.maxMisses) {
      int kept = 0;
      for (int n = 0; n < kCandidateCount; ++n) {
        const int m = misses[static_cast<std::size_t>(n)];
        // A number survives only when its miss count lies within the range, ends included.
        if (m < c.range.minMisses || m > c.range.maxMisses) continue;
        expected.numbersText += (kept++ ? " " : "") + candidateText(n);
      }
      expected.countCaption = "共" + std::to_string(kept) + "注";
      ++counted;
      empty += kept == 0;
    }
    EXPECT_EQ(run.combined.result, expected) << "trial " << trial;
    // counts is true exactly when the caption is not the no-part one.
    EXPECT_EQ(run.combined.counts, expected.countCaption != "0条件参与缩水");
    EXPECT_EQ(run.combined.setsTakingPart, takingPart);
    EXPECT_EQ(run.combined.misses, misses);
  }
  // The trials reach every outcome.
  EXPECT_GT(counted, 50);
  EXPECT_LT(counted, 300);
  EXPECT_GT(empty, 0);
}

TEST(Combination, SetsTakingNoPartAreNoMisses) {
  Combination c;
  c.sets.resize(3);
  c.sets[1].positionDigits.tens.digitBoxes[1] = true;  // keeps 10..19
  c.sets[2].positionDigits.units.digitBoxes[9] = true; // keeps x9
  // With the default range, only 19, kept by both taking-part sets, survives.
  EXPECT_EQ(runCombination(c).combined.result.numbersText, "19");
  c.range.maxMisses = 1;
  // Allowing one miss keeps 10..19 together with every x9: 10+10−1 = 19.
  EXPECT_EQ(runCombination(c).combined.result.countCaption, "共19注");
  c.range.minMisses = 2;  // a number lacking from both taking-part sets: not one misses the empty set
  c.range.maxMisses = 3;
  // Two or three misses keep only the numbers that both sets drop: 100 − 19 = 81.
  EXPECT_EQ(runCombination(c).combined.result.countCaption, "共81注");

  const struct {
    ToleranceRange range;
    bool anySet;
  } nothing[] = {{{2, 1}, true}, {{0, 3}, false}, {{0, 0}, false}};
  for (const auto& n : nothing) {
    Combination d;
    d.sets.resize(3);
    if (n.anySet) d.sets[0] = c.sets[1];
    d.range = n.range;
    const CombinedResult r = runCombination(d).combined;
    EXPECT_EQ(r.result, (FilterResult{"", "0条件参与缩水"}));
    EXPECT_FALSE(r.counts);
    EXPECT_TRUE(r.survivors.none());
  }
}

TEST(Combination, BacktestAgreesWithACombinationRunPerDraw) {
  std::mt19937 rng(4242);
  test::RandomPanel panels(11);
  for (int trial = 0; trial < 40; ++trial) {
    const Combination c = randomCombination(rng, panels);
    const std::vector<Draw> history = randomHistory(rng, std::uniform_int_distribution<int>(0, 60)(rng));
    const std::optional<int> lastN =
        trial % 3 == 0 ? std::nullopt : std::optional<int>(std::uniform_int_distribution<int>(1, 80)(rng));
    const CombinationBacktest b = backtestCombination(c, history, lastN);

    // The index of the first tested draw: 50 draws with lastN 30 gives 20. A missing or too large
    // lastN gives 0.
    const std::size_t first = lastN && static_cast<std::size_t>(*lastN) < history.size() ? history.size() - *lastN : 0;
    ASSERT_EQ(b.draws.size(), history.size() - first);
    EXPECT_EQ(b.drawCount, static_cast<int>(b.draws.size()));
    // The survivor count and nothingTakesPart come from a run over the whole history.
    const CombinedResult now = runCombination(c, history).combined;
    EXPECT_EQ(b.nothingTakesPart, !now.counts);
    EXPECT_EQ(b.survivorCount, static_cast<int>(now.survivors.count()));

    int kept = 0, survivorsSummed = 0;
    std::vector<int> removed(c.sets.size()), takingPart(c.sets.size());
    for (std::size_t k = first; k < history.size(); ++k) {
      // Each draw is judged by a run that sees only the draws before it.
      const CombinationRun run = runCombination(c, std::span(history).first(k));
      const CombinationDraw& d = b.draws[k - first];
      const auto n = static_cast<std::size_t>(history[k].number);
      EXPECT_EQ(d.issue, history[k].issue);
      EXPECT_EQ(d.number, history[k].number);
      EXPECT_EQ(d.counted, run.combined.counts);
      EXPECT_EQ(d.kept, run.combined.survivors[n]);
      EXPECT_EQ(d.misses, run.combined.misses[n]);
      EXPECT_EQ(d.survivorCount, static_cast<int>(run.combined.survivors.count()));
      kept += d.kept;
      survivorsSummed += d.survivorCount;
      for (std::size_t i = 0; i < c.sets.size(); ++i) {
        takingPart[i] += run.sets[i].takesPart;
        removed[i] += run.sets[i].takesPart && !run.sets[i].survivors[n];
      }
    }
    EXPECT_EQ(b.keptCount, kept);
    // expectedKept adds each tested draw's survivor count divided by the 100 candidates.
    EXPECT_DOUBLE_EQ(b.expectedKept, survivorsSummed / 100.0);
    // With no tested draws, the rate is 0.
    EXPECT_DOUBLE_EQ(b.keptRate, b.drawCount ? static_cast<double>(kept) / b.drawCount : 0.0);
    // Every set once, most removals first, ties in set order.
    ASSERT_EQ(b.sets.size(), c.sets.size());
    for (std::size_t i = 0; i < b.sets.size(); ++i) {
      const SetRemovals& s = b.sets[i];
      EXPECT_EQ(s.removed, removed[s.set]);
      EXPECT_EQ(s.drawsTakingPart, takingPart[s.set]);
      if (i > 0) {
        const SetRemovals& before = b.sets[i - 1];
        // Sets are ordered by removals from most to fewest, and ties go in set index order.
        EXPECT_TRUE(before.removed > s.removed || (before.removed == s.removed && before.set < s.set));
      }
    }
  }
}

// A stand-in for sets that read past draws: a set whose 和值 list is "上期"
// keeps only the number of the newest earlier draw, and takes no part before
// the first draw; every other set runs as usual.
SetRunner lastDrawRunner() {
  SetRunner r;
  // Only a set whose sum text is exactly "上期" is reported as reading draws.
  r.readsDraws = [](const Conditions& c) { return c.shape.sum.text == "上期"; };
  r.run = [](const Conditions& c, std::span<const Draw> earlier) {
    if (c.shape.sum.text != "上期") return runSet(c, earlier);
    SetRun s;
    // Before the first draw, the set returns the default SetRun with takesPart left unset and the
    // no-part caption.
    if (earlier.empty()) {
      s.result.countCaption = "0条件参与缩水";
      return s;
    }
    s.takesPart = true;
    // The only survivor is the newest earlier draw's number.
    s.survivors.set(static_cast<std::size_t>(earlier.back().number));
    s.result = {candidateText(earlier.back().number), "共1注"};
    return s;
  };
  return r;
}

TEST(Combination, SetsReadingPastDrawsSeeOnlyTheDrawsBeforeEachTestedDraw) {
  std::mt19937 rng(77);
  test::RandomPanel panels(5);
  Conditions last;
  last.shape.sum.text = "上期";
  const SetRunner runner = lastDrawRunner();

  // Alone, the set keeps a draw only when it repeats the draw before.
  std::vector<Draw> history = randomHistory(rng, 400);
  // The set alone with range 0..0 keeps exactly the numbers it keeps.
  Combination alone{{last}, {}, {0, 0}};
  const CombinationBacktest b = backtestCombination(alone, history, std::nullopt, runner);
  int repeats = 0;
  for (std::size_t k = 1; k < history.size(); ++k) repeats += history[k].number == history[k - 1].number;
  ASSERT_GT(repeats, 0);
  EXPECT_EQ(b.keptCount, repeats);
  // The first draw has no earlier draw, so it is not counted, and 399 of the 400 draws take part.
  EXPECT_FALSE(b.draws[0].counted);
  EXPECT_EQ(b.sets[0].drawsTakingPart, 399);
  EXPECT_EQ(b.sets[0].removed, 399 - repeats);
  EXPECT_EQ(b.survivorCount, 1);  // after the whole history: its newest number

  // Mixed with sets that do not read draws, every draw agrees with its own run.
  for (int trial = 0; trial < 20; ++trial) {
    Combination c = randomCombination(rng, panels);
    // The draw-reading set is placed in the middle, so that it is neither the first nor the last
    // set.
    c.sets.insert(c.sets.begin() + static_cast<std::ptrdiff_t>(c.sets.size() / 2), last);
    // The maximum grows by one, capped at the set count, so that the added set's miss does not
    // always remove a number.
    c.range.maxMisses = std::min(c.range.maxMisses + 1, static_cast<int>(c.sets.size()));
    history = randomHistory(rng, 50);
    // 30 of the 50 draws are tested, so tested draw k sits at index k − 20.
    const CombinationBacktest mixed = backtestCombination(c, history, 30, runner);
    ASSERT_EQ(mixed.draws.size(), 30u);
    int kept = 0;
    for (std::size_t k = 20; k < history.size(); ++k) {
      const CombinedResult run = runCombination(c, std::span(history).first(k), runner).combined;
      const CombinationDraw& d = mixed.draws[k - 20];
      EXPECT_EQ(d.kept, run.survivors[static_cast<std::size_t>(history[k].number)]);
      EXPECT_EQ(d.misses, run.misses[static_cast<std::size_t>(history[k].number)]);
      EXPECT_EQ(d.survivorCount, static_cast<int>(run.survivors.count()));
      kept += d.kept;
    }
    EXPECT_EQ(mixed.keptCount, kept);
  }
}

}  // namespace
}  // namespace twostar
