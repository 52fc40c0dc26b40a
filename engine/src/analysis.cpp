#include "twostar/analysis.h"

#include "twostar/filter.h"
#include "twostar/plain_inputs.h"
#include "twostar/rows.h"
#include "twostar/text.h"

namespace twostar {

namespace {

LevelKind kindOf(bool tolerantLevel) { return tolerantLevel ? LevelKind::Tolerant : LevelKind::Strict; }

// Why a row that added nothing to conditionCount took no part. Only names the
// cause; whether the row takes part is decided by the row's own code.
RowIdle idleReason(const Conditions& conditions, RowRef row) {
  const ConstRowView view = rowView(conditions, row);
  switch (rowKindOf(row)) {
    case RowKind::Dan:
    case RowKind::DanSumSpanProduct: return digitMaskOf(*view.text) == 0 ? RowIdle::NoDigits : RowIdle::NoCountBox;
    case RowKind::PositionDigits:
    case RowKind::Pattern: return RowIdle::NothingTicked;
    case RowKind::KillList: break;
  }
  return RowIdle::NoDigits;
}

class Recorder : public RunObserver {
 public:
  Recorder(const Conditions& conditions, Analysis& analysis) : conditions_(conditions), a_(analysis) {}

  void rowApplied(RowRef row, bool tolerantLevel, bool tookPart, const LevelHits& before,
                  const EngineData& data) override {
    RowAnalysis& r = a_.rows[static_cast<std::size_t>(rowOrdinal(row))];
    r.level = kindOf(tolerantLevel);
    if (!tookPart) {
      r.idle = idleReason(conditions_, row);
      return;
    }
    r.idle = RowIdle::None;
    for (std::size_t i = 0; i < kCandidateCount; ++i) {
      if (data.levelHits[i] != before[i]) r.keeps.set(i);
    }
  }

  void levelEvaluated(ConditionGroup group, bool tolerantLevel, const EngineData& data,
                      std::optional<HitWindow> window) override {
    LevelAnalysis& l = a_.levels[static_cast<std::size_t>(levelIndexOf(group, kindOf(tolerantLevel)))];
    l.conditionCount = data.conditionCount;
    l.counts = window.has_value();
    l.rangeEmpty = tolerantLevel && data.conditionCount > 0 && !window;
    for (std::size_t i = 0; i < kCandidateCount; ++i) {
      l.misses[i] = data.conditionCount - data.levelHits[i];
      if (window && window->contains(data.levelHits[i])) l.passes.set(i);
    }
  }

 private:
  const Conditions& conditions_;
  Analysis& a_;
};

}  // namespace

Analysis analyse(const Conditions& conditions) {
  Analysis a{};
  for (std::size_t r = 0; r < kAllRows.size(); ++r) {
    const RowRef row = kAllRows[r];
    const ConstRowView view = rowView(conditions, row);
    a.rows[r] = {row, kindOf(*view.tolerant), RowIdle::None, {}, view.mode ? *view.mode : KeepMode::Keep};
  }
  for (ConditionGroup group : kAllGroups) {
    for (LevelKind kind : {LevelKind::Strict, LevelKind::Tolerant}) {
      LevelAnalysis& l = a.levels[static_cast<std::size_t>(levelIndexOf(group, kind))];
      l.group = group;
      l.kind = kind;
      l.range = rangeOf(conditions, group);
    }
  }

  EngineData data;
  buildCandidatePool(data);
  PlainInputs inputs(conditions);
  Recorder recorder(conditions, a);
  a.result = runFilter(data, inputs, recorder);
  a.levelCount = data.levelCount;
  if (data.levelCount > 0) {
    for (std::size_t i = 0; i < kCandidateCount; ++i) {
      if (data.passCounts[i] == data.levelCount) a.survivors.set(i);
    }
  }
  return a;
}

std::optional<int> removedByLevel(const Analysis& a, int number) {
  if (number < 0 || number >= kCandidateCount) return std::nullopt;
  for (int level = 0; level < kLevelCount; ++level) {
    const LevelAnalysis& l = a.levels[static_cast<std::size_t>(level)];
    if (l.counts && !l.passes.test(static_cast<std::size_t>(number))) return level;
  }
  return std::nullopt;
}

std::string levelName(int level) {
  const auto group = static_cast<ConditionGroup>(level / 2);
  return std::string(groupName(group)) + (level % 2 ? " 容错级" : " 严格级");
}

}  // namespace twostar
