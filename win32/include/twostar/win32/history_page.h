#pragma once
// The page "历史与回测" in Win32: shows what the page core's
// HistoryPresenter tells it (the kept history, imports with progress, the
// back-test tables, the picture of the numbers) and hands it the user's
// choices. Imports come back to the window's thread as posted messages.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "twostar/backtest.h"
#include "twostar/history.h"
#include "twostar/pages/history_presenter.h"
#include "twostar/storage.h"
#include "twostar/win32/number_grid.h"
#include "twostar/win32/page.h"
#include "twostar/pages/dialogs.h"
#include "twostar/win32/panel_window.h"

namespace twostar::win32 {

class HistoryPage : public Page, private pages::HistoryView {
 public:
  // The history is kept in `dataFolder`; saved sets are read from `sets`.
  HistoryPage(HWND parent, const RECT& area, PanelWindow& panel, ConditionSetStore& sets,
              const std::filesystem::path& dataFolder, pages::Dialogs& dialogs);
  // Closing is final: a running import is cancelled, waited for, and nothing of it kept.
  ~HistoryPage() override;

  void shown() override;
  void runFinished() override;
  // The saved sets offered as the back-test's conditions; the choice is kept.
  void refreshSetChoices() { presenter_->refreshSetChoices(); }

  // Starts an import (merged into the kept history, or replacing it);
  // importFinished follows on the window's thread. Refused while another
  // import runs.
  bool importText(const std::string& text, bool replace) { return presenter_->importText(text, replace); }
  bool importFile(const std::filesystem::path& file, bool replace) { return presenter_->importFile(file, replace); }
  bool isImporting() const { return presenter_->isImporting(); }
  void cancelImport() { presenter_->cancelImport(); }
  std::function<void(bool ok)> importFinished;
  bool exportHistory(const std::filesystem::path& file) { return presenter_->exportHistory(file); }

  const std::vector<Draw>& history() const { return presenter_->history(); }

  // The draws tested: "最近30期", "最近50期", "最近100期", "全部", or a typed N.
  void setLastDraws(std::optional<int> lastN) { presenter_->setLastDraws(lastN); }
  std::optional<int> lastDraws() const { return presenter_->lastDraws(); }
  // Back-tests the panel (or the set chosen in the page) and shows it.
  void runBacktest() { presenter_->runBacktest(); }
  const Backtest& lastBacktest() const { return presenter_->lastBacktest(); }
  // Which conditions the back-test uses: the panel, or a saved set by name.
  bool chooseConditions(const std::string& setName) { return presenter_->chooseSet(setName); }  // empty: the panel

  const NumberGrid& grid() const { return *grid_; }

 protected:
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The page's controls, resolved as they are built.
  struct Controls {
    HWND state, paste, replace, importPaste, importFile, exportButton, progress, cancel, report, errors;
    HWND source, range, typed, spin, go, summary, draws, rows;
    HWND missing, often;
  };
  void buildHistory();
  void buildBacktest();
  void buildGrid();
  bool replaceTicked() const;
  LRESULT drawsNotified(NMHDR& header);
  void runPosted();

  // pages::HistoryView
  void post(std::function<void()> task) override;
  void showHistoryState(const std::string& text) override;
  void showImporting(bool running) override;
  void showProgress(int permille) override;
  void showReport(const std::string& text, bool failed) override;
  void showLineErrors(const std::vector<std::string>& lines) override;
  void showConditionChoices(const std::vector<std::string>& items, int chosen) override;
  void showRange(int choice, int typedDraws) override;
  void showBacktest(const std::string& summary, bool failed) override;
  void showPicture(const NumberStats& stats, const NumberSet& outlined) override;

  Controls c_{};
  pages::Dialogs& dialogs_;
  std::unique_ptr<NumberGrid> grid_;
  std::unique_ptr<pages::HistoryPresenter> presenter_;
  bool quiet_ = false;          // set while the page writes its own controls
  bool reportFailed_ = false;   // the import report in red
  bool summaryFailed_ = false;
  std::wstring cellText_;       // the text handed to the draws table
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;  // tasks from the import's thread
};

}  // namespace twostar::win32
