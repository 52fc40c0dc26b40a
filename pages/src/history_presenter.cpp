/*
 * Drives the history page: it loads the kept draws at start, imports pasted text or a file,
 * exports the history, and back-tests conditions against it. An import runs on one worker thread
 * at a time and reports progress and completion by posting to the view; close() must run before
 * destruction to join that thread. Every change to the history, set choice or range reruns
 * runBacktest. That call refills backtest_, which the cell accessors read for the draw and
 * condition tables.
 */
#include "twostar/pages/history_presenter.h"

#include <algorithm>
#include <thread>

#include "twostar/panel/panel.h"
#include "twostar/rows.h"

namespace twostar::pages {

namespace {

// Blank: ASCII white space and the ideographic space.
bool onlyBlanks(std::string_view text) {
  // The ideographic space is matched as its three UTF-8 bytes; ASCII blanks are space plus tab
  // through carriage return. An empty text counts as blank.
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 3) == "\u3000") {
      i += 3;
    } else if (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

const FileFilter kHistoryFiles = {{"文本文件", {"*.txt", "*.csv"}}, {"所有文件", {"*"}}};
const FileFilter kExportFiles = {{"文本文件", {"*.txt"}}};

// Draws in a file written in the plain form: one a line.
std::size_t drawsWritten(const std::filesystem::path& file) {
  // Counts newline bytes in the file, read with the history size limit; a file that cannot be read
  // counts as 0 draws.
  const FileRead read = readFileLimited(file, kMaxHistoryBytes);
  if (!read.bytes) return 0;
  return static_cast<std::size_t>(std::count(read.bytes->begin(), read.bytes->end(), '\n'));
}

}  // namespace

// The import in progress: its thread, and what the thread and the window share.
struct HistoryPresenter::Job {
  std::thread thread;
  // Set by the window thread and read by the worker through the progress callback, which stops the
  // import when it is true.
  std::atomic<bool> cancel{false};
  // Holds the last progress value reported, so a value that has not changed is not posted again.
  std::atomic<int> permille{0};
  HistoryStore::Import result;  // written by the thread before it posts that it is done
};

HistoryPresenter::HistoryPresenter(HistoryView& view, Dialogs& dialogs, panel::Panel& panel, ConditionSetStore& sets,
                                   const std::filesystem::path& dataFolder)
    : view_(view),
      dialogs_(dialogs),
      panel_(panel),
      sets_(sets),
      store_(std::make_unique<HistoryStore>(dataFolder)),
      backtest_(std::make_unique<Backtest>()) {}

// Joins any running import first, then clears the shared flag, so callbacks already posted to the
// view but not yet run do nothing.
HistoryPresenter::~HistoryPresenter() {
  close();
  *alive_ = false;
}

void HistoryPresenter::start() {
  // A refused kept history is reported as an error and leaves history_ unchanged.
  HistoryParse kept = store_->load();
  if (kept.refused()) {
    view_.showReport(keptHistoryUnreadableText(kept.refusal), true);
  } else {
    history_ = std::move(kept.draws);
  }
  view_.showRange(range_, typedDraws_);
  refreshSetChoices();
  showHistoryState();
}

// ---- The history ----

void HistoryPresenter::importPasted(const std::string& text, bool replace) {
  // A blank paste shows a message and starts no import.
  if (onlyBlanks(text)) {
    dialogs_.message(std::string(kNothingPastedText), false);
    return;
  }
  importText(text, replace);
}

void HistoryPresenter::importChosenFile(bool replace) {
  const std::string file = dialogs_.openFile(std::string(kImportCaption), kHistoryFiles);
  if (!file.empty()) importFile(pathFromUtf8(file), replace);
}

void HistoryPresenter::exportChosenFile() {
  const std::string file = dialogs_.saveFile(std::string(kExportCaption), std::string(kExportSuggested), kExportFiles);
  if (!file.empty()) exportHistory(pathFromUtf8(file));
}

bool HistoryPresenter::importText(std::string text, bool replace) {
  const auto mode = replace ? HistoryStore::ImportMode::Replace : HistoryStore::ImportMode::Merge;
  // The text is moved into the job's callable, so the worker owns its copy.
  return startImport([text = std::move(text), mode](HistoryStore& store, const ParseOptions& options) {
    return store.importText(text, mode, options);
  });
}

bool HistoryPresenter::importFile(const std::filesystem::path& file, bool replace) {
  const auto mode = replace ? HistoryStore::ImportMode::Replace : HistoryStore::ImportMode::Merge;
  return startImport([file, mode](HistoryStore& store, const ParseOptions& options) {
    return store.importFile(file, mode, options);
  });
}

void HistoryPresenter::cancelImport() {
  // Only raises the flag; the worker sees it at its next progress call, and the outcome still
  // arrives through importDone.
  if (job_) job_->cancel = true;
}

// Marks the presenter closed so that no new import starts, then cancels and joins any running one.
// An importDone posted afterwards finds no job and returns.
void HistoryPresenter::close() {
  closed_ = true;
  if (!job_) return;
  job_->cancel = true;
  job_->thread.join();
  job_.reset();
}

bool HistoryPresenter::startImport(std::function<HistoryStore::Import(HistoryStore&, const ParseOptions&)> work) {
  // Refused while an import is running or after close(), so at most one job exists.
  if (job_ || closed_) return false;
  job_ = std::make_unique<Job>();
  Job* job = job_.get();
  HistoryView* view = &view_;
  std::shared_ptr<bool> alive = alive_;
  ParseOptions options;
  // Asked by the reader every few thousand lines and by the store between its
  // stages: the progress, shown when it moved, and whether to go on.
  options.progress = [job, view, alive, this](std::size_t done, std::size_t total) {
    // Converts progress to thousandths; for example, 1500 of 6000 lines gives 250, and a total of
    // 0 counts as finished (1000).
    const int permille = total == 0 ? 1000 : static_cast<int>(done * 1000 / total);
    // exchange stores the new value and returns the old one, so a post is made only when the value
    // moved.
    if (job->permille.exchange(permille) != permille) {
      view->post([this, alive, job, permille] {
        // This runs on the window thread. It shows progress only while the presenter is alive and
        // this same job is still current.
        if (*alive && job_.get() == job) view_.showProgress(permille);
      });
    }
    return !job->cancel.load();
  };
  options.progressEvery = 4096;
  std::error_code ec;
  // Makes sure the store's folder exists before the worker writes; any error is ignored here.
  std::filesystem::create_directories(store_->file().parent_path(), ec);
  view_.showImporting(true);
  view_.showProgress(0);
  view_.showReport(std::string(kImportingText), false);
  view_.showLineErrors({});
  // The worker captures raw pointers to the job and the view. The job stays valid because close()
  // and importDone join the thread before the job is reset.
  job->thread = std::thread([job, view, alive, this, store = store_.get(), work = std::move(work), options] {
    job->result = work(*store, options);
    view->post([this, alive] {
      if (*alive) importDone();
    });
  });
  return true;
}

// Runs on the window thread after the worker's last act was posting this call, so the join returns
// promptly. The result is moved out before the job is reset.
void HistoryPresenter::importDone() {
  if (!job_) return;  // closed meanwhile
  job_->thread.join();
  const HistoryStore::Import result = std::move(job_->result);
  job_.reset();
  view_.showImporting(false);
  view_.showProgress(0);
  view_.showLineErrors(lineErrorTexts(result.parse));
  const bool ok = result.ok();
  // A failed import leaves history_ as it was; the report is still shown, marked as an error.
  if (ok) history_ = result.history;
  view_.showReport(importReportText(result), !ok);
  showHistoryState();
  if (importFinished) importFinished(ok);
}

bool HistoryPresenter::exportHistory(const std::filesystem::path& file) {
  const Outcome done = store_->exportTo(file);
  if (!done.ok()) {
    dialogs_.message(std::string(kExportFailedText) + reasonText(done.error), false);
    return false;
  }
  // The path is normalised and given the platform's separators before exportReportText shortens
  // it.
  view_.showReport(exportReportText(drawsWritten(file), pathToUtf8(file.lexically_normal().make_preferred())), false);
  return true;
}

void HistoryPresenter::showHistoryState() {
  view_.showHistoryState(historyStateText(history_));
  runBacktest();
}

// ---- The back-test ----

void HistoryPresenter::refreshSetChoices() {
  // chosen_ is 1-based into setNames_, and 0 means the panel's own conditions. The choice is kept
  // by name across the reload and falls back to 0 when that set is gone. The panel item is put
  // first so that item indexes equal chosen_.
  const std::string chosen = chosen_ > 0 ? setNames_[static_cast<std::size_t>(chosen_ - 1)] : std::string();
  setNames_.clear();
  for (const auto& e : sets_.list()) setNames_.push_back(e.name);
  const auto at = std::find(setNames_.begin(), setNames_.end(), chosen);
  chosen_ = chosen.empty() || at == setNames_.end() ? 0 : static_cast<int>(at - setNames_.begin()) + 1;
  std::vector<std::string> items{std::string(kPanelConditions)};
  items.insert(items.end(), setNames_.begin(), setNames_.end());
  view_.showConditionChoices(items, chosen_);
}

void HistoryPresenter::chooseConditions(int index) {
  // An index outside the listed choices falls back to the panel's conditions.
  if (index < 0 || index > static_cast<int>(setNames_.size())) index = 0;
  chosen_ = index;
  runBacktest();
}

bool HistoryPresenter::chooseSet(std::string_view name) {
  int at = 0;
  // An empty name chooses the panel. An unknown name returns false and changes nothing.
  if (!name.empty()) {
    const auto found = std::find(setNames_.begin(), setNames_.end(), name);
    if (found == setNames_.end()) return false;
    at = static_cast<int>(found - setNames_.begin()) + 1;
  }
  chosen_ = at;
  std::vector<std::string> items{std::string(kPanelConditions)};
  items.insert(items.end(), setNames_.begin(), setNames_.end());
  view_.showConditionChoices(items, chosen_);
  runBacktest();
  return true;
}

void HistoryPresenter::chooseRange(int choice) {
  range_ = std::clamp(choice, 0, kTypedRangeChoice);
  view_.showRange(range_, typedDraws_);
  runBacktest();
}

void HistoryPresenter::setTypedDraws(int n) {
  // Values outside 1..kMaxTypedDraws, and repeats, are ignored; the back-test reruns only when the
  // typed range is the active choice.
  if (n < 1 || n > kMaxTypedDraws || n == typedDraws_) return;
  typedDraws_ = n;
  if (range_ == kTypedRangeChoice) runBacktest();
}

void HistoryPresenter::setLastDraws(std::optional<int> lastN) {
  range_ = rangeChoiceOf(lastN);
  if (range_ == kTypedRangeChoice) typedDraws_ = std::clamp(*lastN, 1, kMaxTypedDraws);
  view_.showRange(range_, typedDraws_);
  runBacktest();
}

void HistoryPresenter::runBacktest() {
  const Conditions panelConditions = panel_.conditions();
  if (chosen_ > 0) {
    const std::string& name = setNames_[static_cast<std::size_t>(chosen_ - 1)];
    LoadedConditions loaded = sets_.load(name);
    // When the chosen set cannot be read, backtest_ is emptied so the tables show nothing, and the
    // error is shown in its place.
    if (!loaded.conditions) {
      *backtest_ = Backtest{};
      view_.showBacktest(setUnreadableText(name, loaded.error), true);
      showPicture(analyse(panelConditions).survivors);
      return;
    }
    *backtest_ = backtest(*loaded.conditions, history_, lastDraws());
    view_.showBacktest(backtestSummary(*backtest_, setConditionsText(name), !history_.empty()), false);
    // The picture outlines the panel's survivors, whatever is back-tested.
    showPicture(analyse(panelConditions).survivors);
    return;
  }
  *backtest_ = backtest(panelConditions, history_, lastDraws());
  view_.showBacktest(backtestSummary(*backtest_, kPanelConditions, !history_.empty()), false);
  showPicture(backtest_->survivors);
}

void HistoryPresenter::showPicture(const NumberSet& outlined) {
  view_.showPicture(numberStats(history_, lastDraws()), outlined);
}

// Row 0 is the newest draw, because rows are counted back from the end; rows beyond the list give
// empty text.
std::string HistoryPresenter::drawCell(std::size_t row, int column) const {
  if (row >= backtest_->draws.size()) return {};
  const BacktestDraw& d = backtest_->draws[backtest_->draws.size() - 1 - row];
  switch (column) {
    case 0: return d.issue;
    case 1: return d.digits;
    case 2: return numberText(d.number);
    default: return drawVerdictText(d);
  }
}

bool HistoryPresenter::drawRemoved(std::size_t row) const {
  return row < backtest_->draws.size() && !backtest_->draws[backtest_->draws.size() - 1 - row].kept;
}

// Searches with wraparound from start; for example, with 5 draws and start 3, rows 3, 4, 0, 1, 2
// are tried. No draws returns nullopt before any modulo by zero, and an empty typed text matches
// the first row tried.
std::optional<std::size_t> HistoryPresenter::findDraw(std::string_view typed, std::size_t start) const {
  const std::size_t n = backtest_->draws.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t row = (start + k) % n;
    if (backtest_->draws[n - 1 - row].issue.starts_with(typed)) return row;
  }
  return std::nullopt;
}

std::string HistoryPresenter::conditionCell(std::size_t row, int column) const {
  if (row >= backtest_->rows.size()) return {};
  const RowRemovals& r = backtest_->rows[row];
  switch (column) {
    case 0: return rowName(r.row);
    case 1: return std::to_string(r.removed);
    default: return percentText(r.removed, backtest_->drawCount);
  }
}

bool HistoryPresenter::conditionMarked(std::size_t row) const {
  return row < backtest_->rows.size() && removesMost(*backtest_, backtest_->rows[row]);
}

}  // namespace twostar::pages
