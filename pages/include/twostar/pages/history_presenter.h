#pragma once
// The page 历史与回测 without a window toolkit: the kept draw history (paste
// or file import off the window's thread, with progress and cancel; export;
// the lines that could not be read), the back-test of the panel or of a saved
// condition set over the last draws, and the picture of the numbers.
//
// The presenter owns the flows; a HistoryView shows what it is told and
// reports the user's choices back. Everything but HistoryView::post runs on
// the window's thread.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/backtest.h"
#include "twostar/history.h"
#include "twostar/pages/dialogs.h"
#include "twostar/pages/history_texts.h"
#include "twostar/storage.h"

namespace twostar::panel {
class Panel;
}

namespace twostar::pages {

class HistoryView {
 public:
  virtual ~HistoryView() = default;

  // Runs `task` on the window's thread, after what runs there now. Called
  // from the import's thread; tasks posted while the view lives may be
  // dropped when it goes.
  virtual void post(std::function<void()> task) = 0;

  virtual void showHistoryState(const std::string& text) = 0;
  // An import runs: the buttons that start one are off, 取消 is on; or the other way round.
  virtual void showImporting(bool running) = 0;
  virtual void showProgress(int permille) = 0;
  // The line under the buttons: an import's report, an export, or a failure (`failed`: in red).
  virtual void showReport(const std::string& text, bool failed) = 0;
  virtual void showLineErrors(const std::vector<std::string>& lines) = 0;

  // The back-test's conditions: "当前面板" then the saved sets; `chosen` indexes `items`.
  virtual void showConditionChoices(const std::vector<std::string>& items, int chosen) = 0;
  // The range chosen from kRangeChoices and the N typed for 最近N期 (the box open only for that choice).
  virtual void showRange(int choice, int typedDraws) = 0;
  // A new back-test: its summary (`failed`: in red), and the tables, read
  // from the presenter (drawCount, drawCells, ...).
  virtual void showBacktest(const std::string& summary, bool failed) = 0;
  // The picture of the numbers and the numbers outlined (the panel's survivors).
  virtual void showPicture(const NumberStats& stats, const NumberSet& outlined) = 0;
};

class HistoryPresenter {
 public:
  // The history is kept in `dataFolder`; saved sets are read from `sets`;
  // the panel's conditions are back-tested.
  HistoryPresenter(HistoryView& view, Dialogs& dialogs, panel::Panel& panel, ConditionSetStore& sets,
                   const std::filesystem::path& dataFolder);
  // Closes (see close()).
  ~HistoryPresenter();
  HistoryPresenter(const HistoryPresenter&) = delete;
  HistoryPresenter& operator=(const HistoryPresenter&) = delete;

  // Reads the kept history and shows the whole page; once, when the view is built.
  void start();

  // ---- The history ----
  // The buttons: the pasted text (nothing pasted is said), a file asked for, an export asked for.
  void importPasted(const std::string& text, bool replace);
  void importChosenFile(bool replace);
  void exportChosenFile();

  // Starts an import merged into the kept history, or replacing it;
  // importFinished follows on the window's thread. Refused (false) while
  // another import runs, and after close().
  bool importText(std::string text, bool replace);
  bool importFile(const std::filesystem::path& file, bool replace);
  bool isImporting() const { return job_ != nullptr; }
  void cancelImport();
  // Closing is final: a running import is cancelled at whatever stage it is
  // (reading, parsing, merging, before the write) and its thread waited for;
  // nothing of it is kept, and no further import starts.
  void close();
  std::function<void(bool ok)> importFinished;

  // Writes the kept history to `file`; reports the draws written.
  bool exportHistory(const std::filesystem::path& file);
  const std::vector<Draw>& history() const { return history_; }

  // ---- The back-test ----
  // The saved sets offered; the choice is kept when the set still exists.
  void refreshSetChoices();
  // A choice of the list: 0 for the panel, then the sets in their order.
  void chooseConditions(int index);
  // By name; empty for the panel. False for a name not offered.
  bool chooseSet(std::string_view name);
  int conditionsChoice() const { return chosen_; }

  void chooseRange(int choice);
  // The N of 最近N期 (1..kMaxTypedDraws; others are ignored).
  void setTypedDraws(int n);
  // The draws tested: the choice that tests them, chosen and shown.
  void setLastDraws(std::optional<int> lastN);
  std::optional<int> lastDraws() const { return lastDrawsOf(range_, typedDraws_); }
  int rangeChoice() const { return range_; }
  int typedDraws() const { return typedDraws_; }

  // Back-tests the chosen conditions and shows it, with the picture.
  void runBacktest();
  const Backtest& lastBacktest() const { return *backtest_; }

  // The draws table, newest first: its rows, their texts (期号, 开奖, 号码,
  // 结果) and whether a row was removed.
  std::size_t drawCount() const { return backtest_->draws.size(); }
  std::string drawCell(std::size_t row, int column) const;
  bool drawRemoved(std::size_t row) const;
  // The row whose 期号 starts with `typed`, searched from `start` round to it.
  std::optional<std::size_t> findDraw(std::string_view typed, std::size_t start) const;
  // The conditions table: the rows taking part, most removals first (条件,
  // 单独淘汰, 比例), and whether a row is one of those that removed most.
  std::size_t conditionRowCount() const { return backtest_->rows.size(); }
  std::string conditionCell(std::size_t row, int column) const;
  bool conditionMarked(std::size_t row) const;

 private:
  struct Job;
  bool startImport(std::function<HistoryStore::Import(HistoryStore&, const ParseOptions&)> work);
  void importDone();
  void showHistoryState();
  void showPicture(const NumberSet& outlined);

  HistoryView& view_;
  Dialogs& dialogs_;
  panel::Panel& panel_;
  ConditionSetStore& sets_;
  std::unique_ptr<HistoryStore> store_;
  std::vector<Draw> history_;
  std::unique_ptr<Backtest> backtest_;
  std::vector<std::string> setNames_;
  int chosen_ = 0;
  int range_ = kDefaultRangeChoice;
  int typedDraws_ = kDefaultTypedDraws;
  bool closed_ = false;
  std::unique_ptr<Job> job_;
  // Whether this presenter still lives, for tasks posted to the window's thread.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace twostar::pages
