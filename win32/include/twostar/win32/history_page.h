#pragma once
// The page "历史与回测" in Win32: the draw history (paste or import, export,
// the lines that could not be read), the back-test of the panel or of a saved
// condition set over the last draws, and the picture of the numbers.
//
// Imports are read and kept on a thread of their own; the page stays
// responsive, shows the progress, and the kept history is replaced only by a
// complete new one.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "twostar/backtest.h"
#include "twostar/history.h"
#include "twostar/storage.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32/number_grid.h"
#include "twostar/win32/page.h"
#include "twostar/pages/dialogs.h"

namespace twostar::win32 {

class HistoryPage : public Page {
 public:
  // The history is kept in `dataFolder`; saved sets are read from `sets`.
  HistoryPage(HWND parent, const RECT& area, PanelWindow& panel, ConditionSetStore& sets,
              const std::filesystem::path& dataFolder, pages::Dialogs& dialogs);
  // Cancels a running import and waits for its thread.
  ~HistoryPage() override;

  void shown() override;
  void runFinished() override;
  // The saved sets offered as the back-test's conditions; the choice is kept.
  void refreshSetChoices();

  // Starts an import (merged into the kept history, or replacing it);
  // importFinished follows on the window's thread. Refused while another
  // import runs.
  bool importText(const std::string& text, bool replace);
  bool importFile(const std::filesystem::path& file, bool replace);
  bool isImporting() const { return job_ != nullptr; }
  void cancelImport();
  std::function<void(bool ok)> importFinished;
  bool exportHistory(const std::filesystem::path& file);

  const std::vector<Draw>& history() const { return history_; }

  // The draws tested: "最近30期", "最近50期", "最近100期", "全部", or a typed N.
  void setLastDraws(std::optional<int> lastN);
  std::optional<int> lastDraws() const;
  // Back-tests the panel (or the set chosen in the page) and shows it.
  void runBacktest();
  const Backtest& lastBacktest() const { return *backtest_; }
  // Which conditions the back-test uses: the panel, or a saved set by name.
  bool chooseConditions(const std::string& setName);  // empty: the panel

  const NumberGrid& grid() const { return *grid_; }

 protected:
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct ImportJob;
  void buildHistory();
  void buildBacktest();
  void buildGrid();
  bool startImport(std::function<HistoryStore::Import(HistoryStore&, const ParseOptions&)> work);
  void importDone();
  void setImporting(bool on);
  void showHistoryState();
  void showReport(const std::string& text, bool refused);
  void showSummary(const std::string& text, bool refused);
  void updateGrid();
  void rangeChanged();
  LRESULT drawsNotified(const NMHDR& header);
  LRESULT rowsNotified(const NMHDR& header);

  PanelWindow& panel_;
  ConditionSetStore& sets_;
  pages::Dialogs& dialogs_;
  std::unique_ptr<HistoryStore> store_;
  std::vector<Draw> history_;
  std::unique_ptr<Backtest> backtest_;
  std::unique_ptr<ImportJob> job_;
  std::unique_ptr<NumberGrid> grid_;
  int typedN_ = 200;
  bool quiet_ = false;          // set while the page writes its own controls
  bool reportRefused_ = false;  // the import report in red
  bool summaryRefused_ = false;
  std::wstring cellText_;       // the text handed to the draws table
};

}  // namespace twostar::win32
