/*
 * Runs each set of a combination, counts for every number the taking-part sets whose result lacks
 * it, and keeps the numbers whose count lies in the combination's range. backtestCombination
 * splits the sets into those that read the draws, which are rerun for each tested draw with only
 * the draws before it, and the rest, which are run once with no draws. When no set reads draws,
 * the combined result itself is worked out once. Every run goes through the SetRunner.
 */
#include "twostar/combination.h"
#include "twostar/last_draw.h"

#include <algorithm>

#include "twostar/candidate.h"

namespace twostar {

SetRun runSet(const Conditions& set, std::span<const Draw> earlier) {
  // An empty span has no last draw, so the set is analysed with null.
  const std::optional<LastDraw> last = lastDrawOf(earlier);
  const Analysis a = analyse(set, last ? &*last : nullptr);
  return {a.levelCount > 0, a.survivors, a.result};
}

bool setReadsDraws(const Conditions& set) { return LastDrawAnalyser(set).changesByLastDraw(); }

CombinedResult combineSetRuns(std::span<const SetRun> sets, ToleranceRange range) {
  CombinedResult c;
  for (const SetRun& s : sets) {
    if (!s.takesPart) continue;
    ++c.setsTakingPart;
    for (std::size_t n = 0; n < kCandidateCount; ++n) c.misses[n] += !s.survivors[n];
  }
  // For example, with 3 taking-part sets and range 1..2, a number lacking from one or two sets
  // survives. When minMisses exceeds maxMisses, nothing survives, though misses are still filled.
  c.counts = c.setsTakingPart > 0 && range.minMisses <= range.maxMisses;
  if (!c.counts) {
    c.result.countCaption = "0条件参与缩水";
    return c;
  }
  c.result.numbersText.reserve(3 * kCandidateCount);
  for (std::size_t n = 0; n < kCandidateCount; ++n) {
    if (c.misses[n] < range.minMisses || c.misses[n] > range.maxMisses) continue;
    // The separator goes before every number except the first.
    if (c.survivors.any()) c.result.numbersText += ' ';
    c.survivors.set(n);
    c.result.numbersText += candidateText(static_cast<int>(n));
  }
  c.result.countCaption = "共" + std::to_string(c.survivors.count()) + "注";
  return c;
}

CombinationRun runCombination(const Combination& combination, std::span<const Draw> earlier, const SetRunner& runner) {
  CombinationRun r;
  r.sets.reserve(combination.sets.size());
  for (const Conditions& set : combination.sets) r.sets.push_back(runner.run(set, earlier));
  r.combined = combineSetRuns(r.sets, combination.range);
  return r;
}

CombinationBacktest backtestCombination(const Combination& combination, std::span<const Draw> history,
                                        std::optional<int> lastN, const SetRunner& runner) {
  CombinationBacktest b;
  const std::size_t setCount = combination.sets.size();
  // A set that does not read the draws has one result for every draw.
  std::vector<SetRun> runs(setCount);
  std::vector<std::size_t> reading;
  for (std::size_t i = 0; i < setCount; ++i) {
    if (runner.readsDraws(combination.sets[i])) {
      reading.push_back(i);
    } else {
      // This single run with no draws stays in runs for every tested draw.
      runs[i] = runner.run(combination.sets[i], {});
    }
  }
  std::optional<CombinedResult> fixed;
  if (reading.empty()) fixed = combineSetRuns(runs, combination.range);

  // The current result uses the whole history; in the fixed case it is the same result every draw
  // sees.
  const CombinedResult now = fixed ? *fixed : runCombination(combination, history, runner).combined;
  b.nothingTakesPart = !now.counts;
  b.survivorCount = static_cast<int>(now.survivors.count());

  std::size_t first = 0;
  if (lastN && *lastN >= 0 && static_cast<std::size_t>(*lastN) < history.size())
    first = history.size() - static_cast<std::size_t>(*lastN);
  b.drawCount = static_cast<int>(history.size() - first);
  b.draws.reserve(history.size() - first);
  b.sets.resize(setCount);
  for (std::size_t i = 0; i < setCount; ++i) b.sets[i].set = i;

  long long survivorsSummed = 0;
  CombinedResult perDraw;
  for (std::size_t k = first; k < history.size(); ++k) {
    const Draw& d = history[k];
    if (!fixed) {
      // history.first(k) is exactly the draws before draw k; non-reading sets keep their single
      // run.
      for (std::size_t i : reading) runs[i] = runner.run(combination.sets[i], history.first(k));
      perDraw = combineSetRuns(runs, combination.range);
    }
    const CombinedResult& c = fixed ? *fixed : perDraw;
    const auto n = static_cast<std::size_t>(d.number);
    // When the combination does not count, survivors is empty, so kept is false and survivorCount
    // is 0, while misses are still reported.
    CombinationDraw row{d.issue, d.digits, d.number, c.counts, c.survivors[n], c.misses[n],
                        static_cast<int>(c.survivors.count())};
    b.keptCount += row.kept;
    survivorsSummed += row.survivorCount;
    // Sets taking no part in this draw add neither to drawsTakingPart nor to removed.
    for (std::size_t i = 0; i < setCount; ++i) {
      if (!runs[i].takesPart) continue;
      ++b.sets[i].drawsTakingPart;
      b.sets[i].removed += !runs[i].survivors[n];
    }
    b.draws.push_back(std::move(row));
  }
  b.keptRate = b.drawCount ? static_cast<double>(b.keptCount) / b.drawCount : 0.0;
  // For example, 50 draws with 20 survivors each sum to 1000, giving expectedKept 10.0.
  b.expectedKept = static_cast<double>(survivorsSummed) / kCandidateCount;
  // The set field keeps each set's index through the sort; stable_sort keeps set order among equal
  // counts.
  std::stable_sort(b.sets.begin(), b.sets.end(),
                   [](const SetRemovals& x, const SetRemovals& y) { return x.removed > y.removed; });
  return b;
}

}  // namespace twostar
