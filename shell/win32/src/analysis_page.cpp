/*
 * Keeps the page's Analysis in step with the panel's conditions. It starts from empty Conditions
 * and is recomputed on every showing; after a run, it is recomputed only while the page is
 * visible.
 */
#include "twostar/win32shell/analysis_page.h"

#include "twostar/storage.h"

namespace twostar::win32 {

AnalysisPage::AnalysisPage(HWND parent, const RECT& area, PanelWindow& panel, const std::filesystem::path& setsFolder,
                           PageDialogs& dialogs)
    : Page(parent, area, "页面方案与分析"),
      panel_(panel),
      dialogs_(dialogs),
      store_(std::make_unique<ConditionSetStore>(setsFolder)),
      analysis_(std::make_unique<Analysis>(analyse(Conditions{}))) {}

AnalysisPage::~AnalysisPage() = default;

void AnalysisPage::shown() { refresh(); }

void AnalysisPage::runFinished() {
  if (isShown()) refresh();
}

// The whole result is replaced in place, so any reference obtained from analysis() stays valid.
void AnalysisPage::refresh() { *analysis_ = analyse(panel_.core().conditions()); }

}  // namespace twostar::win32
