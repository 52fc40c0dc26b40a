#include "twostar/condition_record.h"

#include "twostar/backtest.h"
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
    if (!a.levels[static_cast<std::size_t>(levelIndexOf(row.row.group, row.level))].counts) continue;
    taking.push_back(i);
    r.rows.push_back({row.row, static_cast<int>(row.keeps.count()), 0});
  }
  for (const Draw& d : tested) {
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

std::string setRecordLine(const ConditionRecord& r) {
  if (r.draws == 0) return "整组：没有开奖历史，无从比较。";
  if (!r.setCounts) return "整组：没有条件参与缩水，每期都不会保留。";
  // Tenths of a draw, rounded half up.
  const long long tenths = (static_cast<long long>(r.setKeeps) * r.draws + 5) / 10;
  return "整组：最近" + std::to_string(r.draws) + "期命中" + std::to_string(r.setHits) + "期（" +
         percentText(r.setHits, r.draws) + "），随机" + chanceText(r.setKeeps) + "（期望" + std::to_string(tenths / 10) +
         "." + std::to_string(tenths % 10) + "期）";
}

double expectedHits(int keeps, int draws) { return static_cast<double>(keeps) * draws / kCandidateCount; }

std::string hitText(int hits, int draws) {
  if (draws == 0) return "-";
  return std::to_string(hits) + "/" + std::to_string(draws) + "期（" + percentText(hits, draws) + "）";
}

std::string chanceText(int keeps) { return percentText(keeps, kCandidateCount); }

bool noBetterThanChance(int hits, int keeps, int draws) {
  // Integer form of hits <= draws * keeps / 100.
  return static_cast<long long>(hits) * kCandidateCount <= static_cast<long long>(draws) * keeps;
}

}  // namespace twostar
