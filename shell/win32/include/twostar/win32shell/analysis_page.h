#pragma once
// The page "方案与分析" in Win32: named condition sets (方案), the condition
// report of the panel, one number's verdict, and the base set (大底). It
// follows the panel: worked out again when shown, after every run and after a
// set is opened.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "twostar/analysis.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32shell/page.h"
#include "twostar/win32shell/page_dialogs.h"

namespace twostar {
class ConditionSetStore;
}

namespace twostar::win32 {

class AnalysisPage : public Page {
 public:
  // Condition sets are kept in `setsFolder` (made when a set is first saved).
  AnalysisPage(HWND parent, const RECT& area, PanelWindow& panel, const std::filesystem::path& setsFolder,
               PageDialogs& dialogs);
  ~AnalysisPage() override;

  ConditionSetStore& store() { return *store_; }
  // Called whenever the list of saved sets has changed.
  std::function<void()> setsChanged;

  void shown() override;
  void runFinished() override;
  // Works out the report, the verdict and the base set for the panel as it is now.
  void refresh();
  const Analysis& analysis() const { return *analysis_; }

 private:
  PanelWindow& panel_;
  PageDialogs& dialogs_;
  std::unique_ptr<ConditionSetStore> store_;
  std::unique_ptr<Analysis> analysis_;
};

}  // namespace twostar::win32
