/*
 * Presents the page that combines several condition sets into one result. The entry list shows the
 * sets of the last opened or imported combination first, then the saved sets. Each ticked name is
 * resolved by tickedCombination, which tries the opened sets before the store. That resolved
 * combination feeds run, backtest, save and export. State carries between calls: opened_ holds the
 * opened sets, and entries_ holds the list last shown. ran_ and run_ keep the last run, so
 * copyResult, useResultAsBase and exportResult report an error until run has succeeded once.
 */
#include "twostar/pages/combination_presenter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>

#include "twostar/backtest.h"
#include "twostar/pages/combination_texts.h"
#include "twostar/pages/history_texts.h"

namespace twostar::pages {

namespace c = combination;
namespace fs = std::filesystem;

namespace {

// Turns the string_view text constants into std::string so they can be joined with operator+.
std::string text(std::string_view s) { return std::string(s); }
std::string cornered(const std::string& name) { return "「" + name + "」"; }

FileFilter combinationFilter() { return {{text(c::kCombinationFiles), {"*.json"}}}; }
FileFilter textFilter() { return {{text(c::kTextFiles), {"*.txt"}}}; }

// Rounds to the nearest tenth through llround, then splits into whole and tenth digits; for
// example 12.34 becomes 123 tenths, giving "12.3".
std::string oneDecimal(double value) {
  const long long tenths = std::llround(value * 10.0);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// When no condition takes part, only the fixed message is returned and the counts are ignored.
// Otherwise the removed count is derived as drawCount - keptCount.
std::string summaryOf(const CombinationBacktest& b) {
  const std::string what = text(c::kWhat);
  if (b.nothingTakesPart) return what + "：没有条件参与缩水，每期都不会保留。";
  return what + "回测" + std::to_string(b.drawCount) + "期：保留" + std::to_string(b.keptCount) + "期，淘汰" +
         std::to_string(b.drawCount - b.keptCount) + "期，保留率" + percentText(b.keptCount, b.drawCount) +
         "，随机期望" + oneDecimal(b.expectedKept) + "期；本组条件保留" + std::to_string(b.survivorCount) + "注。";
}

}  // namespace

// Saved sets are read from the data folder itself, and saved combinations from the folder that
// CombinationStore::folderIn derives from it.
CombinationPresenter::CombinationPresenter(CombinationView& view, Dialogs& dialogs, const fs::path& dataFolder)
    : view_(view),
      dialogs_(dialogs),
      dataFolder_(dataFolder),
      sets_(dataFolder),
      combinations_(CombinationStore::folderIn(dataFolder)) {}

// Errors go both to the status line, marked as an error, and to a dialog; status() below only
// updates the status line.
void CombinationPresenter::fail(const std::string& message) {
  view_.showStatus(message, true);
  dialogs_.message(message, false);
}

void CombinationPresenter::status(const std::string& message) { view_.showStatus(message, false); }

void CombinationPresenter::refresh() {
  // Ticks are read back from the view only when a list has been shown before, so a first refresh
  // starts with nothing ticked. The miss range is then re-clamped to the new tick count.
  const std::vector<std::string> ticked = entries_.empty() ? std::vector<std::string>{} : view_.tickedEntries();
  showEntries(std::set<std::string>(ticked.begin(), ticked.end()));
  ticksChanged();
}

// Opened sets come first, and a saved set whose name matches an opened entry is left out, so each
// name is listed once. Ticks are carried over by name, and an unreadable saved set shows its
// problem instead of its count of rows.
void CombinationPresenter::showEntries(const std::set<std::string>& ticked) {
  std::vector<CombinationEntry> entries;
  std::set<std::string> shown;
  for (const auto& [name, conditions] : opened_) {
    entries.push_back({name, text(c::kFromOpened), ticked.contains(name)});
    shown.insert(name);
  }
  for (const ConditionSetStore::Entry& e : sets_.list()) {
    if (shown.contains(e.name)) continue;
    const std::string note = e.problem.empty() ? std::to_string(e.rowsTakingPart) + text(c::kConditionsSuffix)
                                               : text(c::kUnreadable) + "：" + e.problem;
    entries.push_back({e.name, note, ticked.contains(e.name)});
  }
  entries_ = std::move(entries);
  view_.showEntries(entries_);
}

// Both bounds are clamped into 0..number ticked; for example, with 3 entries ticked, a saved range
// of 1..5 misses becomes 1..3.
void CombinationPresenter::ticksChanged() {
  const int highest = static_cast<int>(view_.tickedEntries().size());
  ToleranceRange range = view_.missRange();
  range.minMisses = std::clamp(range.minMisses, 0, highest);
  range.maxMisses = std::clamp(range.maxMisses, 0, highest);
  view_.showMissRange(highest, range);
}

// Resolves ticked names in order, looking in opened_ before the store, so an opened set shadows a
// saved set of the same name. Names that cannot be resolved are gathered into one message for a
// single dialog, rather than one dialog per name. The result is nullopt only when nothing is
// ticked or nothing resolves.
std::optional<Combination> CombinationPresenter::tickedCombination() {
  const std::vector<std::string> ticked = view_.tickedEntries();
  if (ticked.empty()) {
    fail(text(c::kTickSets));
    return std::nullopt;
  }
  Combination combination;
  std::vector<std::string> savedNames;
  std::string gone;
  for (const std::string& name : ticked) {
    const auto inOpened = std::find_if(opened_.begin(), opened_.end(), [&](const auto& o) { return o.first == name; });
    if (inOpened != opened_.end()) {
      combination.sets.push_back(inOpened->second);
      combination.names.push_back(name);
      continue;
    }
    LoadedConditions loaded = sets_.load(name);
    if (loaded.conditions) {
      combination.sets.push_back(std::move(*loaded.conditions));
      combination.names.push_back(name);
      continue;
    }
    std::error_code ec;
    // The error_code form is used, so a failing filesystem query yields false, and the name is
    // reported as deleted instead of throwing.
    const bool exists = fs::exists(dataFolder_ / pathFromUtf8(ConditionSetStore::fileNameOf(name)), ec);
    gone += (gone.empty() ? "" : "；") + ("方案" + cornered(name)) + (exists ? "无法读取（" + loaded.error + "）" : "已被删除");
  }
  if (!gone.empty()) {
    dialogs_.message(gone + "。" + (combination.sets.empty() ? "没有方案可以综合。" : "它没有参与综合。"), false);
  }
  if (combination.sets.empty()) {
    view_.showStatus(gone + "。", true);
    return std::nullopt;
  }
  const ToleranceRange chosen = view_.missRange();
  // Only the upper bound is capped to the sets actually resolved; for example, a chosen maximum of
  // 4 with 3 sets loaded becomes 3.
  combination.range = {chosen.minMisses, std::min(chosen.maxMisses, static_cast<int>(combination.sets.size()))};
  // Rebuilds the list so that names which failed to resolve lose their stale entries; this happens
  // after the combination is complete.
  if (!gone.empty()) refresh();
  return combination;
}

bool CombinationPresenter::run() {
  std::optional<Combination> combination = tickedCombination();
  if (!combination) return false;
  // A refused history is not an error here: the run goes ahead over an empty span of draws.
  const HistoryParse kept = HistoryStore(dataFolder_).load();
  // ran_ is stored beside run_ so that setLabel indexes line up with run_->sets when labels are
  // built later.
  ran_ = std::move(*combination);
  run_ = runCombination(ran_, kept.refused() ? std::span<const Draw>() : std::span<const Draw>(kept.draws));
  std::vector<SetCountRow> rows;
  for (std::size_t i = 0; i < run_->sets.size(); ++i) {
    const SetRun& s = run_->sets[i];
    // The per-set count is how many of that set's survivors are also in the combined survivors,
    // taken as the count of their bitwise intersection.
    rows.push_back({setLabel(ran_, i), s.result.countCaption,
                    static_cast<int>((s.survivors & run_->combined.survivors).count())});
  }
  const FilterResult& result = run_->combined.result;
  view_.showResult(result.numbersText, result.countCaption, rows);
  status("综合" + std::to_string(ran_.sets.size()) + "个方案：" + result.countCaption);
  return true;
}

bool CombinationPresenter::copyResult() {
  if (!run_) {
    fail(text(c::kNoResult));
    return false;
  }
  if (!dialogs_.putOnClipboard(run_->combined.result.numbersText)) {
    fail(text(c::kClipboardFailed));
    return false;
  }
  status(text(c::kCopied));
  return true;
}

bool CombinationPresenter::useResultAsBase() {
  // Besides needing a run, this also needs combined.counts to be set. The useAsBase callback is
  // optional, but the status message is shown even when no callback is set.
  if (!run_ || !run_->combined.counts) {
    fail(text(c::kNoResult));
    return false;
  }
  if (useAsBase) useAsBase(run_->combined.result.numbersText);
  status(text(c::kHandedToBase));
  return true;
}

void CombinationPresenter::exportResultClicked() {
  if (!run_) {
    fail(text(c::kNoResult));
    return;
  }
  // An empty path from the save dialog means it was cancelled, so nothing is written.
  const std::string file = dialogs_.saveFile(text(c::kExportResultCaption), "综合结果.txt", textFilter());
  if (!file.empty()) exportResult(pathFromUtf8(file));
}

bool CombinationPresenter::exportResult(const fs::path& file) {
  if (!run_) {
    fail(text(c::kNoResult));
    return false;
  }
  const Outcome written = atomicWriteFile(file, run_->combined.result.numbersText + "\n");
  if (!written.ok()) {
    fail("结果没有导出：" + written.error);
    return false;
  }
  status("已导出结果到 " + pathToUtf8(file) + "。");
  return true;
}

// The history is checked before the ticked sets are resolved, so a missing or unreadable history
// is reported without any set-loading dialogs.
bool CombinationPresenter::backtest(std::optional<int> lastN) {
  const HistoryParse kept = HistoryStore(dataFolder_).load();
  if (kept.refused()) {
    fail("开奖历史无法读取：" + kept.refusal);
    return false;
  }
  if (kept.draws.empty()) {
    fail("还没有开奖历史：先粘贴或导入。");
    return false;
  }
  std::optional<Combination> combination = tickedCombination();
  if (!combination) return false;
  const CombinationBacktest b = backtestCombination(*combination, kept.draws, lastN);
  std::vector<SetRemovalRow> rows;
  for (const SetRemovals& s : b.sets) {
    // A set that took part in no draw shows "-" rather than a removal count of zero.
    rows.push_back({setLabel(*combination, s.set), s.drawsTakingPart > 0 ? std::to_string(s.removed) : "-",
                    s.drawsTakingPart});
  }
  const std::string summary = summaryOf(b);
  view_.showBacktest(summary, b.draws, rows);
  status(summary);
  return true;
}

void CombinationPresenter::saveAsked() {
  const std::optional<std::string> name = dialogs_.askText(text(c::kAskName), "组合1");
  if (name) save(*name);
}

// Validates the name with the same rule that condition sets use, and asks about replacing an
// existing name before resolving the ticked sets. Declining the replacement therefore raises no
// load dialogs.
bool CombinationPresenter::save(const std::string& rawName) {
  // Only ASCII spaces are trimmed, from both ends, before the name is checked.
  std::string name = rawName;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (const auto problem = ConditionSetStore::nameProblem(name)) {
    fail("组合没有保存：" + *problem);
    return false;
  }
  const std::vector<CombinationStore::Entry> kept = combinations_.list();
  const bool exists =
      std::any_of(kept.begin(), kept.end(), [&](const CombinationStore::Entry& e) { return e.name == name; });
  if (exists && !dialogs_.confirm("已有名为" + cornered(name) + "的组合，替换它吗？")) return false;
  const std::optional<Combination> combination = tickedCombination();
  if (!combination) return false;
  const Outcome saved = combinations_.save(name, *combination, true);
  if (!saved.ok()) {
    fail("组合没有保存：" + saved.error);
    return false;
  }
  status("已保存组合" + cornered(name) + "。");
  return true;
}

void CombinationPresenter::openAsked() {
  std::vector<std::string> names;
  for (const CombinationStore::Entry& e : combinations_.list()) names.push_back(e.name);
  // With nothing saved, a message is shown and the choice dialog is never opened.
  if (names.empty()) {
    dialogs_.message(text(c::kNoSaved), true);
    return;
  }
  const std::optional<std::string> name = dialogs_.askItem(text(c::kAskOpen), names);
  if (name) open(*name);
}

bool CombinationPresenter::open(const std::string& name) {
  // A successful open discards the previously opened sets through showOpened.
  const LoadedCombination loaded = combinations_.load(name);
  if (!loaded.combination) {
    fail("组合" + cornered(name) + "无法打开：" + loaded.error);
    return false;
  }
  showOpened(*loaded.combination);
  status("已打开组合" + cornered(name) + "。");
  return true;
}

void CombinationPresenter::importClicked() {
  const std::string file = dialogs_.openFile(text(c::kImportCaption), combinationFilter());
  if (!file.empty()) importFile(pathFromUtf8(file));
}

bool CombinationPresenter::importFile(const fs::path& file) {
  const LoadedCombination loaded = loadCombinationFile(file);
  if (!loaded.combination) {
    fail("没有导入：" + loaded.error);
    return false;
  }
  showOpened(*loaded.combination);
  status("已导入 " + pathToUtf8(file) + "。");
  return true;
}

void CombinationPresenter::exportClicked() {
  const std::string file = dialogs_.saveFile(text(c::kExportCaption), "组合.json", combinationFilter());
  if (!file.empty()) exportTo(pathFromUtf8(file));
}

bool CombinationPresenter::exportTo(const fs::path& file) {
  const std::optional<Combination> combination = tickedCombination();
  if (!combination) return false;
  const Outcome written = saveCombinationFile(file, *combination);
  if (!written.ok()) {
    fail("组合没有导出：" + written.error);
    return false;
  }
  status("已导出组合到 " + pathToUtf8(file) + "。");
  return true;
}

// Replaces opened_ entirely with the combination's sets, labelled by setLabel. A repeated label
// gets its 1-based position appended; for example, two sets both labelled A at positions 0 and 2
// become A and A（3）. The miss range is shown with the opened set count as its highest value.
void CombinationPresenter::showOpened(const Combination& combination) {
  opened_.clear();
  std::set<std::string> used;
  for (std::size_t i = 0; i < combination.sets.size(); ++i) {
    std::string name = setLabel(combination, i);
    // Two sets of one name stay two entries.
    if (used.contains(name)) name += "（" + std::to_string(i + 1) + "）";
    used.insert(name);
    opened_.emplace_back(name, combination.sets[i]);
  }
  showEntries(used);  // only the opened sets are ticked
  view_.showMissRange(static_cast<int>(opened_.size()), combination.range);
}

}  // namespace twostar::pages
