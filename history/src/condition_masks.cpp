/*
 * Runs each row alone, then each level alone, on counters zeroed before every run, to find which
 * numbers each row keeps and which numbers pass every level that takes part. Levels run strict
 * then tolerant within each group, numbered 0, 1, 2 in that order.
 */
#include "condition_masks.h"

#include "twostar/filter.h"
#include "twostar/plain_inputs.h"

namespace twostar {

ConditionMasks conditionMasks(const Conditions& conditions) {
  ConditionMasks m;
  EngineData data;
  buildCandidatePool(data);
  PlainInputs inputs(conditions);

  // Each row on its own: the numbers it keeps.
  for (std::size_t r = 0; r < kAllRows.size(); ++r) {
    data.levelHits.fill(0);
    data.conditionCount = 0;
    applyRow(data, inputs, kAllRows[r]);
    m.rowTakesPart[r] = data.conditionCount > 0;
    for (std::size_t i = 0; i < kCandidateCount; ++i) m.rowKeeps[r][i] = data.levelHits[i] > 0;
  }

  // Each level on its own, in run order.
  m.survivors.set();
  int level = 0;
  for (ConditionGroup group : kAllGroups) {
    for (bool tolerant : {false, true}) {
      data.passCounts.fill(0);
      data.levelCount = 0;
      if (tolerant) {
        evaluateTolerantLevel(data, inputs, group);
      } else {
        evaluateStrictLevel(data, inputs, group);
      }
      if (data.levelCount > 0) {
        m.nothingTakesPart = false;
        for (std::size_t i = 0; i < kCandidateCount; ++i) {
          if (data.passCounts[i] > 0) continue;
          m.survivors.reset(i);
          // Only the first failing level is recorded, so a number that fails levels 2 and 5 keeps
          // 2.
          if (!m.removedBy[i]) m.removedBy[i] = level;
        }
      }
      ++level;
    }
  }
  // Survivors start all set, so without this a set where no level took part would keep every
  // number.
  if (m.nothingTakesPart) m.survivors.reset();
  return m;
}

}  // namespace twostar
