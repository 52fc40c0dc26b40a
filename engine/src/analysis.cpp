/*
 * Turns one set of conditions into an Analysis: the filter is run over plain inputs while an
 * observer records, for every row, its level, what it keeps or why it sat idle, and, for every
 * level, its per-number misses and passes. LastDrawAnalyser runs that analysis once with no
 * history, then for each new last draw redoes only the rows that read it and the levels they
 * belong to, adding their marks onto the stored counts instead of rerunning the filter.
 * removedByLevel and levelName read an Analysis afterwards.
 */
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
    // A dan row is idle either because its text holds no digit or, with digits present, because no
    // count box is ticked.
    case RowKind::DanSumSpanProduct: return digitMaskOf(*view.text) == 0 ? RowIdle::NoDigits : RowIdle::NoCountBox;
    case RowKind::PositionDigits:
    case RowKind::Pattern:
    case RowKind::ValueBoxes: return RowIdle::NothingTicked;
    case RowKind::KillList: return RowIdle::NoDigits;
    // The rows that read the last draw: their own reason first, else the history.
    case RowKind::LastDrawCount:
      // With a count box ticked, a LastDrawCount row's own settings are complete, so the only
      // cause left is the missing history.
      for (bool box : view.boxes) {
        if (box) return RowIdle::NoHistory;
      }
      return RowIdle::NoCountBox;
    case RowKind::SumSwing: return digitMaskOf(*view.text) == 0 ? RowIdle::NoDigits : RowIdle::NoHistory;
    case RowKind::Omission: break;
  }
  // Omission rows: no bound at all, then min above max (e.g. 5 and 3), are named before the
  // history, matching the order in which the row's own settings are checked.
  const std::optional<int>& min = view.bounds[0];
  const std::optional<int>& max = view.bounds[1];
  if (!min && !max) return RowIdle::NoBounds;
  if (min && max && *min > *max) return RowIdle::BoundsReversed;
  return RowIdle::NoHistory;
}

class Recorder : public RunObserver {
 public:
  Recorder(const Conditions& conditions, Analysis& analysis) : conditions_(conditions), a_(analysis) {}

  // `before` is the level's hit array just before this row was applied, so the candidates whose
  // count changed are exactly those the row meets; those become the row's keeps.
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
    // A tolerant level with conditions but no hit window has a range its conditions cannot
    // satisfy; it is flagged but does not count.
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

Analysis analyse(const Conditions& conditions, const LastDraw* lastDraw) {
  Analysis a{};
  for (std::size_t r = 0; r < kAllRows.size(); ++r) {
    const RowRef row = kAllRows[r];
    const ConstRowView view = rowView(conditions, row);
    // Kill lists have no mode, so their mode is recorded as Keep; idle and keeps are filled in
    // later by the Recorder.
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
  // PlainInputs holds its own copy of the conditions and of the last draw, so the run reads the
  // values exactly as passed in.
  PlainInputs inputs(conditions, lastDraw ? std::optional<LastDraw>(*lastDraw) : std::nullopt);
  Recorder recorder(conditions, a);
  a.result = runFilter(data, inputs, recorder);
  a.levelCount = data.levelCount;
  // With no counting level nothing survives, even though every passCounts entry then equals zero.
  if (data.levelCount > 0) {
    for (std::size_t i = 0; i < kCandidateCount; ++i) {
      if (data.passCounts[i] == data.levelCount) a.survivors.set(i);
    }
  }
  return a;
}

// The first analysis has no history, so every row that reads the last draw is idle in it; base_
// therefore holds each level's counts without those rows, ready for their marks to be added on
// top. Hits are rebuilt as conditionCount minus misses.
LastDrawAnalyser::LastDrawAnalyser(const Conditions& conditions) : current_(twostar::analyse(conditions)) {
  PlainInputs inputs(conditions);
  for (std::size_t l = 0; l < base_.size(); ++l) {
    const LevelAnalysis& level = current_.levels[l];
    base_[l].conditionCount = level.conditionCount;
    for (std::size_t i = 0; i < kCandidateCount; ++i) base_[l].hits[i] = level.conditionCount - level.misses[i];
  }
  for (std::size_t r = 0; r < kAllRows.size(); ++r) {
    const RowRef row = kAllRows[r];
    if (!readsLastDraw(row)) continue;
    ExtraSelection selection = readExtraRow(inputs, static_cast<ExtraRow>(row.index));
    if (!selection.hasValue) continue;  // idle whatever the last draw
    const auto level = static_cast<std::size_t>(levelIndexOf(row.group, current_.rows[r].level));
    base_[level].reread = true;
    rows_.push_back({r, level, selection, {}});
    // Rows that read only the last draw's number get a 100-entry cache keyed by that number;
    // omission rows depend on the whole omission array and are recomputed on each call.
    if (!readsOmission(row)) rows_.back().byNumber.resize(kCandidateCount);
  }
}

const Analysis& LastDrawAnalyser::analyse(const LastDraw* lastDraw) {
  if (rows_.empty()) return current_;
  Analysis& a = current_;
  for (std::size_t l = 0; l < base_.size(); ++l) {
    // Only levels holding a rereadable row start again from their base; the other levels keep the
    // Analysis from the constructor.
    if (base_[l].reread) levels_[l] = base_[l];
  }
  std::array<LevelBase, kLevelCount>& levels = levels_;
  Marks made;
  for (ReadRow& r : rows_) {
    RowAnalysis& row = a.rows[r.ordinal];
    const Marks* found = &made;
    bool takesPart = false;
    // A cached row always takes part once a last draw is given; its marks are computed on first
    // use for that number and reused afterwards.
    if (lastDraw && !r.byNumber.empty()) {
      std::optional<Marks>& cached = r.byNumber[static_cast<std::size_t>(lastDraw->number)];
      if (!cached) {
        cached.emplace();
        extraRowMarks(r.selection, lastDraw, *cached);
      }
      found = &*cached;
      takesPart = true;
    } else {
      takesPart = extraRowMarks(r.selection, lastDraw, made);
    }
    const Marks& marks = *found;
    row.idle = takesPart ? RowIdle::None : RowIdle::NoHistory;
    row.keeps.reset();
    if (!takesPart) continue;
    LevelBase& level = levels[r.level];
    ++level.conditionCount;
    for (std::size_t i = 0; i < kCandidateCount; ++i) level.hits[i] += marks[i];
    for (std::size_t i = 0; i < kCandidateCount; ++i) {
      if (marks[i]) row.keeps.set(i);
    }
  }
  a.levelCount = 0;
  a.survivors.set();
  for (std::size_t l = 0; l < levels.size(); ++l) {
    LevelAnalysis& level = a.levels[l];
    const LevelBase& hits = levels[l];
    if (hits.reread) {
      level.conditionCount = hits.conditionCount;
      std::optional<HitWindow> window;
      // Same windows as the filter: strict needs every condition; tolerant with n=5, min 1, max 2
      // passes hits 3..4.
      if (level.conditionCount > 0 && level.kind == LevelKind::Strict) {
        window = HitWindow{level.conditionCount, level.conditionCount};
      } else if (level.conditionCount > 0 && level.range.maxMisses >= level.range.minMisses) {
        window = HitWindow{level.conditionCount - level.range.maxMisses, level.conditionCount - level.range.minMisses};
      }
      level.counts = window.has_value();
      level.rangeEmpty = level.kind == LevelKind::Tolerant && level.conditionCount > 0 && !window;
      level.passes.reset();
      for (std::size_t i = 0; i < kCandidateCount; ++i) {
        level.misses[i] = level.conditionCount - hits.hits[i];
        if (window && window->contains(hits.hits[i])) level.passes.set(i);
      }
    }
    // Every counting level, whether reread or not, narrows the survivors.
    if (level.counts) {
      ++a.levelCount;
      a.survivors &= level.passes;
    }
  }
  if (a.levelCount == 0) a.survivors.reset();
  a.result = resultOf(a.survivors, a.levelCount);
  return a;
}

// Levels are scanned in index order, so the first counting level the number fails is reported;
// nothing for a kept number or one outside 0..99.
std::optional<int> removedByLevel(const Analysis& a, int number) {
  if (number < 0 || number >= kCandidateCount) return std::nullopt;
  for (int level = 0; level < kLevelCount; ++level) {
    const LevelAnalysis& l = a.levels[static_cast<std::size_t>(level)];
    if (l.counts && !l.passes.test(static_cast<std::size_t>(number))) return level;
  }
  return std::nullopt;
}

std::string levelName(int level) {
  // The level index is read as group times two, plus one for the tolerant level: index 1 is "后二胆
  // 容错级".
  const auto group = static_cast<ConditionGroup>(level / 2);
  return std::string(groupName(group)) + (level % 2 ? " 容错级" : " 严格级");
}

}  // namespace twostar
