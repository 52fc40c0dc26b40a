/*
 * Loads the stored draw history once, at construction, and keeps it in history_. Showing the page
 * refreshes the list of condition sets offered for the back-test.
 */
#include "twostar/win32shell/history_page.h"

#include "twostar/storage.h"

namespace twostar::win32 {

HistoryPage::HistoryPage(HWND parent, const RECT& area, PanelWindow& panel, ConditionSetStore& sets,
                         const std::filesystem::path& dataFolder, PageDialogs& dialogs)
    : Page(parent, area, "页面历史与回测"),
      panel_(panel),
      sets_(sets),
      dialogs_(dialogs),
      store_(std::make_unique<HistoryStore>(dataFolder)) {
  HistoryParse kept = store_->load();
  // If the store refuses the loaded data, history_ stays empty rather than holding a partial
  // result.
  if (!kept.refused()) history_ = std::move(kept.draws);
}

HistoryPage::~HistoryPage() = default;

void HistoryPage::shown() { refreshSetChoices(); }

void HistoryPage::runFinished() {}

void HistoryPage::refreshSetChoices() {}

}  // namespace twostar::win32
