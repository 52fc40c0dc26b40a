#pragma once
// Running a combination of condition sets: each set runs as a condition file
// does; a number's misses are the taking-part sets whose result lacks it; it
// survives when its misses lie in the combination's range. And the back-test
// of a combination on past draws.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/combination_file.h"
#include "twostar/history.h"
#include "twostar/types.h"

namespace twostar {

// One set's run on its own.
struct SetRun {
  bool takesPart = false;  // some level of the set counts
  NumberSet survivors;     // its result; empty when it takes no part
  FilterResult result;     // what a run of the set shows
};

// Runs `set` as a condition file runs, with the draws known before the run
// (`earlier`, oldest first). Every run of a set, for the current result or
// for one draw of a back-test, goes through here.
SetRun runSet(const Conditions& set, std::span<const Draw> earlier);
// Whether runSet's outcome for `set` can change with `earlier`; when not, one
// run serves every draw of a back-test.
bool setReadsDraws(const Conditions& set);

// How a combination runs its sets: runSet and setReadsDraws, or stand-ins.
struct SetRunner {
  std::function<SetRun(const Conditions&, std::span<const Draw>)> run = runSet;
  std::function<bool(const Conditions&)> readsDraws = setReadsDraws;
};

struct CombinedResult {
  // Some set takes part and minMisses <= maxMisses; otherwise nothing
  // survives and the caption is "0条件参与缩水".
  bool counts = false;
  int setsTakingPart = 0;
  std::array<int, kCandidateCount> misses{};  // taking-part sets whose result lacks each number
  NumberSet survivors;
  FilterResult result;  // as a run shows it: "共N注" or "0条件参与缩水"
};
// The rule over runs already made, one per set.
CombinedResult combineSetRuns(std::span<const SetRun> sets, ToleranceRange range);

struct CombinationRun {
  CombinedResult combined;
  std::vector<SetRun> sets;  // one per set of the combination, in its order
};
// Runs every set with the draws `earlier` and combines them.
CombinationRun runCombination(const Combination& combination, std::span<const Draw> earlier = {},
                              const SetRunner& runner = {});

struct CombinationDraw {
  std::string issue;
  std::string digits;
  int number = 0;
  bool counted = false;  // the combination counted for this draw
  bool kept = false;
  int misses = 0;         // taking-part sets whose result lacked the number
  int survivorCount = 0;  // numbers the combination kept for this draw
};

struct SetRemovals {
  std::size_t set = 0;     // index in the combination
  int drawsTakingPart = 0; // tested draws in which the set took part
  int removed = 0;         // tested draws whose number the set's own result lacked
};

struct CombinationBacktest {
  // The combination after the whole history (what a run now shows).
  bool nothingTakesPart = false;
  int survivorCount = 0;
  int drawCount = 0;
  int keptCount = 0;
  double keptRate = 0.0;      // keptCount / drawCount; 0 without draws
  double expectedKept = 0.0;  // draws a random pick of as many numbers would have kept
  std::vector<CombinationDraw> draws;  // the tested draws, oldest first
  std::vector<SetRemovals> sets;       // every set, most removals first, ties in set order
};

// Tests `combination` on the last `lastN` draws of `history` (all when nothing
// or more than there are); each draw is judged with the draws before it only.
CombinationBacktest backtestCombination(const Combination& combination, std::span<const Draw> history,
                                        std::optional<int> lastN = std::nullopt, const SetRunner& runner = {});

}  // namespace twostar
