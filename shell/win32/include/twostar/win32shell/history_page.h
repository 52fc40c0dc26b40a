#pragma once
// The page "历史与回测" in Win32: the draw history (paste or import, export,
// the lines that could not be read), the back-test of the panel or of a saved
// condition set over the last draws, and the picture of the numbers.

#include <filesystem>
#include <memory>
#include <vector>

#include "twostar/backtest.h"
#include "twostar/history.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32shell/page.h"
#include "twostar/win32shell/page_dialogs.h"

namespace twostar {
class ConditionSetStore;
class HistoryStore;
}

namespace twostar::win32 {

class HistoryPage : public Page {
 public:
  // The history is kept in `dataFolder`; saved sets are read from `sets`.
  HistoryPage(HWND parent, const RECT& area, PanelWindow& panel, ConditionSetStore& sets,
              const std::filesystem::path& dataFolder, PageDialogs& dialogs);
  ~HistoryPage() override;

  void shown() override;
  void runFinished() override;
  // The saved sets offered as the back-test's conditions.
  void refreshSetChoices();

  const std::vector<Draw>& history() const { return history_; }

 private:
  PanelWindow& panel_;
  ConditionSetStore& sets_;
  PageDialogs& dialogs_;
  std::unique_ptr<HistoryStore> store_;
  std::vector<Draw> history_;
};

}  // namespace twostar::win32
