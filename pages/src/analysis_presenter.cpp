/*
 * Runs the analysis page's logic apart from any window toolkit. SetsPresenter moves named
 * condition sets between a ConditionSetStore and the panel (save, open, rename, remove, import,
 * export); each failure goes through fail, and successes call the setsChanged or opened callbacks
 * when they are set. AnalysisPresenter re-analyses the panel's conditions to show the condition
 * report, the verdict on a typed number and the base set (大底) intersected with the panel's result.
 * Store and file reasons pass through readableReason before they are shown. Saving, opening and
 * importing sets return early while the panel is running.
 */
#include "twostar/pages/analysis_presenter.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "twostar/condition_file.h"
#include "twostar/pages/analysis_texts.h"
#include "twostar/pages/reasons.h"
#include "twostar/panel/panel.h"
#include "twostar/rows.h"

namespace twostar::pages {

namespace a = analysis;

namespace {

// 16 << 20 = 16,777,216 bytes: the largest base-number text file that importBase will read.
constexpr std::uintmax_t kMaxBaseFileBytes = std::uintmax_t{16} << 20;

std::string text(std::string_view s) { return std::string(s); }

// "yyyy-MM-dd HH:mm" in local time.
std::string localTimeText(std::chrono::system_clock::time_point when) {
  // localtime_s (Windows, arguments reversed) and localtime_r are the reentrant forms. A failed
  // conversion, or text that does not fit the 32-byte buffer, gives an empty string, so the saved
  // column stays blank.
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm = {};
#ifdef _WIN32
  if (localtime_s(&tm, &t) != 0) return {};
#else
  if (!localtime_r(&t, &tm)) return {};
#endif
  char out[32];
  return std::strftime(out, sizeof out, "%Y-%m-%d %H:%M", &tm) ? std::string(out) : std::string();
}

// The blank at the front (`back` false) or end of `text`: its length in bytes, or 0.
std::size_t blankAt(std::string_view text, bool back) {
  constexpr std::string_view kAscii = " \t\r\n\v\f";
  constexpr std::string_view kIdeographic = "\xE3\x80\x80";  // U+3000
  if (text.empty()) return 0;
  // Only one end is examined per call, and the first test looks at a single byte. It yields 1 for
  // ASCII whitespace, or 3 for the UTF-8 bytes of U+3000, so callers can strip a run of mixed
  // blanks.
  if (kAscii.find(back ? text.back() : text.front()) != std::string_view::npos) return 1;
  if (back ? text.ends_with(kIdeographic) : text.starts_with(kIdeographic)) return kIdeographic.size();
  return 0;
}

}  // namespace

// Strips repeatedly from each end, so "\xE3\x80\x80 x\t" becomes "x". A name made only of blanks
// becomes empty.
std::string trimmedName(std::string_view name) {
  while (const std::size_t n = blankAt(name, false)) name.remove_prefix(n);
  while (const std::size_t n = blankAt(name, true)) name.remove_suffix(n);
  return std::string(name);
}

// The JSON filter always comes first. The "*" entry is added only on request; export asks for the
// filter without it.
FileFilter conditionFileFilter(bool withAllFiles) {
  FileFilter f = {{text(a::kConditionFiles), {"*.json"}}};
  if (withAllFiles) f.push_back({text(a::kAllFiles), {"*"}});
  return f;
}

FileFilter textFileFilter(bool withAllFiles) {
  FileFilter f = {{text(a::kTextFiles), {"*.txt"}}};
  if (withAllFiles) f.push_back({text(a::kAllFiles), {"*"}});
  return f;
}

// ---- Condition sets ----------------------------------------------------------

SetsPresenter::SetsPresenter(SetsView& view, Dialogs& dialogs, panel::Panel& panel, const std::filesystem::path& folder)
    : view_(view), dialogs_(dialogs), panel_(panel), store_(folder) {}

// An empty `select` keeps the view's current selection. Each listed set shows its saved time and
// the number of rows taking part, or 无法读取 with its translated problem when the store reports one.
void SetsPresenter::refresh(const std::string& select) {
  const std::string selected = select.empty() ? view_.selectedSet() : select;
  std::vector<SetRow> rows;
  for (const auto& e : store_.list()) {
    SetRow row;
    row.name = e.name;
    row.saved = localTimeText(e.saved);
    if (e.problem.empty()) {
      row.conditions = std::to_string(e.rowsTakingPart);
    } else {
      row.conditions = text(a::kUnreadable);
      row.problem = readableReason(e.problem);
    }
    rows.push_back(std::move(row));
  }
  view_.showSets(rows, selected);
}

// A failure is shown twice: marked as failed in the status line, and in a message box.
void SetsPresenter::fail(const std::string& message) {
  view_.showStatus(message, true);
  dialogs_.message(message, false);
}

void SetsPresenter::status(const std::string& message) { view_.showStatus(message, false); }

// Compares exact names from store_.list(), so callers pass the already trimmed name.
bool SetsPresenter::exists(const std::string& name) const {
  for (const auto& e : store_.list()) {
    if (e.name == name) return true;
  }
  return false;
}

bool SetsPresenter::busy() const { return panel_.isRunning(); }

void SetsPresenter::saveAsked() {
  if (busy()) return;
  const std::string selected = view_.selectedSet();
  // Suggests the selected set's name, or the default first name when nothing is selected.
  // Cancelling the dialog does nothing.
  if (auto name = dialogs_.askText(text(a::kAskName), selected.empty() ? text(a::kFirstName) : selected)) save(*name);
}

void SetsPresenter::openClicked() {
  const std::string name = view_.selectedSet();
  // With nothing selected, this falls back to choosing from a list. open still does its own busy
  // check.
  if (name.empty()) return openAsked();
  open(name);
}

void SetsPresenter::openAsked() {
  if (busy()) return;
  std::vector<std::string> names;
  for (const auto& e : store_.list()) names.push_back(e.name);
  // An empty store is reported instead of showing an empty choice.
  if (names.empty()) return fail(text(a::kNoSets));
  if (auto name = dialogs_.askItem(text(a::kAskSet), names)) open(*name);
}

void SetsPresenter::renameClicked() {
  const std::string name = view_.selectedSet();
  if (name.empty()) return fail(text(a::kNoSelection));
  if (auto to = dialogs_.askText(text(a::kAskNewName), name)) rename(name, *to);
}

void SetsPresenter::removeClicked() {
  const std::string name = view_.selectedSet();
  if (name.empty()) return fail(text(a::kNoSelection));
  if (dialogs_.confirm(a::removeQuestion(name))) remove(name);
}

void SetsPresenter::importClicked() {
  const std::string file = dialogs_.openFile(text(a::kImportSetCaption), conditionFileFilter(true));
  if (!file.empty()) importFile(pathFromUtf8(file));
}

void SetsPresenter::exportClicked() {
  const std::string name = view_.selectedSet();
  if (name.empty()) return fail(text(a::kNoSelection));
  const std::string file = dialogs_.saveFile(text(a::kExportSetCaption), name + ".json", conditionFileFilter(false));
  if (!file.empty()) exportTo(name, pathFromUtf8(file));
}

// Order: trim the name, check it, confirm before overwriting an existing set, then save with that
// replace flag. Declining the question returns false without a message. On success the saved name
// is reselected before setsChanged fires.
bool SetsPresenter::save(const std::string& typed) {
  if (busy()) return false;
  const std::string name = trimmedName(typed);
  if (auto problem = ConditionSetStore::nameProblem(name)) {
    fail(a::nameRefused(readableReason(*problem)));
    return false;
  }
  const bool replace = exists(name);
  if (replace && !dialogs_.confirm(a::replaceQuestion(name))) return false;
  const Outcome done = store_.save(name, panel_.conditions(), replace);
  if (!done.ok()) {
    fail(a::saveFailed(readableReason(done.error)));
    return false;
  }
  refresh(name);
  status(a::saved(name));
  if (setsChanged) setsChanged();
  return true;
}

bool SetsPresenter::open(const std::string& name) {
  if (busy()) return false;
  // A load without conditions is a failure, and the store's error explains it.
  LoadedConditions loaded = store_.load(name);
  if (!loaded.conditions) {
    fail(a::openFailed(name, readableReason(loaded.error)));
    return false;
  }
  // The boxes get the texts exactly as written, so 做号 gives what the command
  // line gives for the same file (full-width digits included, which only separate).
  panel_.setConditions(*loaded.conditions);
  status(a::opened(name));
  // Conditions the panel has no controls for are not silently dropped.
  if (loaded.conditions->extra != ExtraConditions{}) dialogs_.message(a::openedWithoutExtra(name), false);
  if (opened) opened();
  return true;
}

bool SetsPresenter::rename(const std::string& from, const std::string& typed) {
  const std::string to = trimmedName(typed);
  const Outcome done = store_.rename(from, to);
  if (!done.ok()) {
    fail(a::renameFailed(readableReason(done.error)));
    return false;
  }
  refresh(to);
  status(a::renamed(from, to));
  if (setsChanged) setsChanged();
  return true;
}

bool SetsPresenter::remove(const std::string& name) {
  const Outcome done = store_.remove(name);
  if (!done.ok()) {
    fail(a::removeFailed(readableReason(done.error)));
    return false;
  }
  refresh();
  status(a::removed(name));
  if (setsChanged) setsChanged();
  return true;
}

bool SetsPresenter::importFile(const std::filesystem::path& file) {
  if (busy()) return false;
  // The set takes the file's stem as its name: "plans/a.json" becomes "a".
  const std::string name = pathToUtf8(file.stem());
  // Read first: a refused file is neither kept nor opened.
  const FileRead read = readFileLimited(file, kMaxConditionFileBytes);
  std::string refusal;
  if (!read.bytes) {
    refusal = readableReason(read.error);
  } else if (const ConditionFileResult parsed = parseConditionFile(*read.bytes); !parsed.conditions) {
    const ConditionFileError& e = parsed.error;
    refusal = readableReason(e.keyPath.empty() ? e.problem : e.keyPath + ": " + e.problem);
  }
  if (!refusal.empty()) {
    fail(a::fileRefused(pathToUtf8(file.filename()), refusal));
    return false;
  }
  const bool replace = exists(name);
  if (replace && !dialogs_.confirm(a::replaceByImportQuestion(name))) return false;
  const Outcome done = store_.importFile(file, name, replace);
  if (!done.ok()) {
    fail(a::importFailed(readableReason(done.error)));
    return false;
  }
  refresh(name);
  if (setsChanged) setsChanged();
  // An imported set is also opened into the panel, and open's outcome becomes the import's result.
  return open(name);
}

bool SetsPresenter::exportTo(const std::string& name, const std::filesystem::path& file) {
  const Outcome done = store_.exportFile(name, file);
  if (!done.ok()) {
    fail(a::exportFailed(readableReason(done.error)));
    return false;
  }
  // make_preferred changes its object in place, hence the copy; on Windows "C:/d/a.json" is shown
  // as "C:\d\a.json".
  status(a::exported(name, pathToUtf8(std::filesystem::path(file).make_preferred())));
  return true;
}

// ---- Report, verdict and base set -----------------------------------------------

std::string baseLine(const NumberListReading& base, const NumberSet& result) {
  // baseSetLine handles both an empty base and a non-empty result. Otherwise, e.g. a base of 12
  // numbers with 2 ignored tokens and an empty result gives "大底12注（2处不是号码，已忽略）；" followed by the
  // no-result text.
  if (base.numbers.none() || result.any()) return baseSetLine(base, result);
  std::string line = "大底" + std::to_string(base.numbers.count()) + "注";
  if (base.ignoredCount > 0) line += "（" + std::to_string(base.ignoredCount) + "处不是号码，已忽略）";
  return line + "；" + text(a::kNoResult);
}

// Analysing empty Conditions makes analysis_ valid before the first refresh.
AnalysisPresenter::AnalysisPresenter(AnalysisView& view, Dialogs& dialogs, panel::Panel& panel)
    : view_(view), dialogs_(dialogs), panel_(panel), analysis_(analyse(Conditions{})) {}

void AnalysisPresenter::refresh() {
  analysis_ = analyse(panel_.conditions());
  showReport();
  // A verdict is recomputed only if a number was explained earlier, so the view keeps its last
  // verdict text otherwise.
  if (explained_) view_.showVerdict(verdictText(explainNumber(analysis_, *explained_)));
  showBase();
}

void AnalysisPresenter::showReport() {
  ConditionReport report = conditionReport(analysis_);
  // The windows set only the panel's rows: the rows of the other groups
  // would always read as untouched here.
  report.rows.resize(std::min(report.rows.size(), kPanelRows.size()));
  std::string levels;
  // Levels are joined by newlines; kNoLevels stands in when there are none.
  for (const ReportLevel& level : report.levels) levels += (levels.empty() ? "" : "\n") + level.text;
  if (levels.empty()) levels = text(a::kNoLevels);
  view_.showReport(report, levels);
}

void AnalysisPresenter::explain(const std::string& typed) {
  // The box is written only when its text differs, so a call from outside the box keeps it in
  // step.
  if (view_.typedNumber() != typed) view_.setTypedNumber(typed);
  const auto number = parseTypedNumber(typed);
  if (!number) {
    // Clearing explained_ keeps later refreshes from showing a verdict for an old number.
    explained_.reset();
    view_.showVerdict(text(a::kTypeANumber));
    return;
  }
  explained_ = number;
  // The panel's conditions are re-read here because they may have changed since the last refresh.
  analysis_ = analyse(panel_.conditions());
  view_.showVerdict(verdictText(explainNumber(analysis_, *number)));
}

void AnalysisPresenter::baseChanged() { showBase(); }

void AnalysisPresenter::showBase() {
  const NumberListReading base = readNumberList(view_.baseText());
  const NumberSet result = panel_.resultNumbers();
  // With no base numbers read, the intersection text is empty rather than the formatted empty set.
  view_.showBase(baseLine(base, result), base.numbers.none() ? std::string() : formatNumbers(base.numbers & result));
}

void AnalysisPresenter::clearBase() {
  view_.setBaseText({});
  showBase();
}

bool AnalysisPresenter::useResultAsBase() {
  const NumberSet result = panel_.resultNumbers();
  if (result.none()) {
    dialogs_.message(text(a::kNoResult), false);
    return false;
  }
  view_.setBaseText(formatNumbers(result));
  showBase();
  return true;
}

void AnalysisPresenter::importBaseClicked() {
  const std::string file = dialogs_.openFile(text(a::kImportBaseCaption), textFileFilter(true));
  if (!file.empty()) importBase(pathFromUtf8(file));
}

bool AnalysisPresenter::importBase(const std::filesystem::path& file) {
  // A read error and a not-text file are refused the same way. Otherwise the file's bytes replace
  // the base box as they are.
  FileRead read = readFileLimited(file, kMaxBaseFileBytes);
  std::optional<std::string> why;
  if (!read.bytes) {
    why = read.error;
  } else {
    why = notTextReason(*read.bytes);
  }
  if (why) {
    dialogs_.message(a::baseFileRefused(readableReason(*why)), false);
    return false;
  }
  view_.setBaseText(*read.bytes);
  showBase();
  return true;
}

std::string AnalysisPresenter::intersectionText() {
  // The box is read afresh on every call, so copy and export use its current text. The layout
  // follows the view's one-number-a-line option.
  const NumberSet both = readNumberList(view_.baseText()).numbers & panel_.resultNumbers();
  return formatNumbers(both, view_.oneNumberALine() ? NumberLayout::Lines : NumberLayout::Blanks);
}

bool AnalysisPresenter::copyIntersection() {
  if (dialogs_.putOnClipboard(intersectionText())) return true;
  dialogs_.message(text(a::kCopyFailed), false);
  return false;
}

void AnalysisPresenter::exportIntersectionClicked() {
  const std::string file =
      dialogs_.saveFile(text(a::kExportNumbersCaption), text(a::kExportNumbersFile), textFileFilter(false));
  if (!file.empty()) exportIntersection(pathFromUtf8(file));
}

bool AnalysisPresenter::exportIntersection(const std::filesystem::path& file) {
  // Success shows nothing; only a failed write is reported.
  const Outcome done = atomicWriteFile(file, intersectionText());
  if (!done.ok()) {
    dialogs_.message(a::exportFailed(readableReason(done.error)), false);
    return false;
  }
  return true;
}

}  // namespace twostar::pages
