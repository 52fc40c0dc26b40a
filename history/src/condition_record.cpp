/*
 * Scores a set of conditions against past draws. It uses the last lastN draws, or all of them when
 * lastN is absent, negative or not smaller than the history. For each drawn number it counts
 * whether the set's survivors held it and whether each taking-part row kept it, so the hits can be
 * set against expectedHits.
 */
#include "twostar/condition_record.h"

#include "twostar/rows.h"

namespace twostar {

ConditionRecord conditionRecord(const Analysis& a, std::span<const Draw> history, std::optional<int> lastN) {
  ConditionRecord r;
  std::size_t first = 0;
  if (lastN && *lastN >= 0 && static_cast<std::size_t>(*lastN) < history.size())
    first = history.size() - static_cast<std::size_t>(*lastN);
  const std::span<const Draw> tested = history.subspan(first);
  r.draws = static_cast<int>(tested.size());
  r.setCounts = a.levelCount > 0;
  r.setKeeps = static_cast<int>(a.survivors.count());

  std::vector<std::size_t> taking;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const RowAnalysis& row = a.rows[i];
    if (row.idle != RowIdle::None) continue;
    // A row counts only when it is not idle and its level takes part, so r.rows and `taking` stay
    // aligned index by index.
    if (!a.levels[static_cast<std::size_t>(levelIndexOf(row.row.group, row.level))].counts) continue;
    taking.push_back(i);
    r.rows.push_back({row.row, static_cast<int>(row.keeps.count()), 0});
  }
  for (const Draw& d : tested) {
    // A drawn number outside the candidate range is skipped so the bitset lookups stay in bounds.
    if (d.number < 0 || d.number >= kCandidateCount) continue;
    const auto n = static_cast<std::size_t>(d.number);
    r.setHits += a.survivors[n];
    for (std::size_t k = 0; k < taking.size(); ++k) r.rows[k].hits += a.rows[taking[k]].keeps[n];
  }
  return r;
}

const RowRecord* recordOf(const ConditionRecord& record, RowRef row) {
  for (const RowRecord& r : record.rows) {
    if (r.row == row) return &r;
  }
  return nullptr;
}

double expectedHits(int keeps, int draws) { return static_cast<double>(keeps) * draws / kCandidateCount; }

bool noBetterThanChance(int hits, int keeps, int draws) {
  // Integer form of hits <= draws * keeps / 100.
  return static_cast<long long>(hits) * kCandidateCount <= static_cast<long long>(draws) * keeps;
}

}  // namespace twostar
