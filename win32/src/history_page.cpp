/*
 * Builds the history page's three columns of controls and passes their events to a
 * HistoryPresenter, which calls back the page's show functions to update them. The constructor
 * creates the presenter first, builds the history, back-test and picture columns, and starts the
 * presenter last. Work from the import's thread reaches the window through post: tasks are queued
 * under a mutex and run on the window's thread on kRunPosted, and also on a 50 ms timer while an
 * import runs. The draw list is virtual and asks for cell text on demand, while the condition list
 * is filled in full; both are shaded from the presenter's marks.
 */
#include "twostar/win32/history_page.h"

#include <commctrl.h>

#include <algorithm>

#include "twostar/storage.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

// Private message that wakes the window to run posted tasks.
constexpr UINT kRunPosted = WM_APP + 1;
constexpr UINT_PTR kPostedTimer = 1;
// Background of removed draws and of marked condition rows.
constexpr COLORREF kRemoved = RGB(255, 215, 215);
// Text colour of a report or summary that tells of a failure.
constexpr COLORREF kFailed = RGB(0xc0, 0, 0);

namespace hc = pages::history_controls;

std::string caption(const pages::ControlText& c) { return std::string(c.caption); }

// CB_ERR, which is -1, when nothing is chosen.
int comboIndex(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// Measured in the system-DPI panel font, so the widths are pixels at that DPI.
int textWidth(HWND window, const char* text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, panelFont());
  const std::wstring w = wide(text);
  SIZE size = {};
  GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace

// The presenter takes this page as its view and must exist before any build step wires a control
// to it; start runs only after every control exists.
HistoryPage::HistoryPage(HWND parent, const RECT& area, PanelWindow& panel, ConditionSetStore& sets,
                         const std::filesystem::path& dataFolder, pages::Dialogs& dialogs)
    : Page(parent, area, hc::kPage.data()), dialogs_(dialogs) {
  presenter_ = std::make_unique<pages::HistoryPresenter>(static_cast<pages::HistoryView&>(*this), dialogs_,
                                                         panel.core(), sets, dataFolder);
  // The page's own importFinished is checked at each call, so it may be set after construction.
  presenter_->importFinished = [this](bool ok) {
    if (importFinished) importFinished(ok);
  };
  buildHistory();
  buildBacktest();
  buildGrid();
  presenter_->start();
}

HistoryPage::~HistoryPage() {
  // First: the import's thread may still post until it is waited for.
  presenter_.reset();
  // Stops the timer that showImporting starts, in case an import was still running.
  KillTimer(handle(), kPostedTimer);
}

// ---- The history ---------------------------------------------------------------
// Three columns: the history at 4, the back-test at 280, the picture at 649.

void HistoryPage::buildHistory() {
  addGroup(hc::kHistoryBox.name.data(), caption(hc::kHistoryBox), 4, 2, 272, 544);
  c_.state = addLabel(hc::kState.name.data(), "", 14, 20, 252, 32);
  c_.paste = add(hc::kPaste.name.data(), WC_EDITW, "",
                 WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                 14, 56, 252, 176, WS_EX_CLIENTEDGE);
  SendMessageW(c_.paste, EM_SETLIMITTEXT, 0, 0);  // no length limit
  setHint(c_.paste, caption(hc::kPaste));
  c_.replace = add(hc::kReplace.name.data(), WC_BUTTONW, caption(hc::kReplace), WS_TABSTOP | BS_AUTOCHECKBOX, 14, 238, 252, 18);
  c_.importPaste = addButton(hc::kImportPaste.name.data(), caption(hc::kImportPaste), 14, 262, 80, 24);
  c_.importFile = addButton(hc::kImportFile.name.data(), caption(hc::kImportFile), 100, 262, 80, 24);
  c_.exportButton = addButton(hc::kExport.name.data(), caption(hc::kExport), 186, 262, 80, 24);
  c_.progress = add(hc::kProgress.name.data(), PROGRESS_CLASSW, "", 0, 14, 297, 188, 14);
  // Runs 0 to 1000, the per-mille that showProgress receives.
  SendMessageW(c_.progress, PBM_SETRANGE32, 0, 1000);
  c_.cancel = addButton(hc::kCancel.name.data(), caption(hc::kCancel), 208, 292, 58, 24);
  // Stays disabled until showImporting(true).
  EnableWindow(c_.cancel, FALSE);
  // Long words (paths) break at the edge instead of being cut off.
  c_.report = add(hc::kReport.name.data(), WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 14, 322, 252, 48);
  c_.errors = add(hc::kErrors.name.data(), WC_LISTBOXW, "", WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                  14, 374, 252, 164, WS_EX_CLIENTEDGE);
  // Lets the error list scroll sideways over lines up to 600 pixels wide.
  SendMessageW(c_.errors, LB_SETHORIZONTALEXTENT, 600, 0);
  addToolTip(c_.errors, caption(hc::kErrors));

  // The paste text and the replace tick are read at click time.
  onClick(c_.importPaste, [this] { presenter_->importPasted(textOf(c_.paste), replaceTicked()); });
  onClick(c_.importFile, [this] { presenter_->importChosenFile(replaceTicked()); });
  onClick(c_.exportButton, [this] { presenter_->exportChosenFile(); });
  onClick(c_.cancel, [this] { cancelImport(); });
}

bool HistoryPage::replaceTicked() const { return SendMessageW(c_.replace, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Callable from any thread: postedMutex_ guards the queue, and the message only wakes the window,
// so one run may serve several posts.
void HistoryPage::post(std::function<void()> task) {
  {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
  }
  PostMessageW(handle(), kRunPosted, 0, 0);
}

// Swaps the queue out under the lock and runs the tasks without it, so a task may post again
// without deadlock; such a task runs on the next wake.
void HistoryPage::runPosted() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(postedMutex_);
    tasks.swap(posted_);
  }
  for (auto& task : tasks) task();
}

void HistoryPage::showHistoryState(const std::string& text) { setTextOf(c_.state, text); }

void HistoryPage::showImporting(bool running) {
  // A disabled window loses the focus to nothing: the keyboard would be dead
  // until a click. The focus moves to 取消 and back.
  HWND focus = GetFocus();
  // Focus leaves only from a button about to be disabled: a starter when starting, Cancel when
  // stopping.
  const bool focusLeaves = running ? focus == c_.importPaste || focus == c_.importFile || focus == c_.exportButton
                                   : focus == c_.cancel;
  const HWND starters[] = {c_.importPaste, c_.importFile, c_.exportButton};
  // Enabled first, so that the focus can go there before the others are disabled.
  if (running) {
    EnableWindow(c_.cancel, TRUE);
  } else {
    for (HWND b : starters) EnableWindow(b, TRUE);
  }
  // Stopping returns the focus to the paste import button.
  if (focusLeaves) SetFocus(running ? c_.cancel : c_.importPaste);
  if (running) {
    for (HWND b : starters) EnableWindow(b, FALSE);
    // Should a posted message be lost, the timer brings the tasks in.
    SetTimer(handle(), kPostedTimer, 50, nullptr);
  } else {
    EnableWindow(c_.cancel, FALSE);
    // No polling once the import is over.
    KillTimer(handle(), kPostedTimer);
  }
}

// Per mille, 0 to 1000, the range set in buildHistory.
void HistoryPage::showProgress(int permille) { SendMessageW(c_.progress, PBM_SETPOS, static_cast<WPARAM>(permille), 0); }

// message reads the flag in WM_CTLCOLORSTATIC; invalidating repaints even unchanged text, so a
// colour change still shows.
void HistoryPage::showReport(const std::string& text, bool failed) {
  reportFailed_ = failed;
  setTextOf(c_.report, text);
  InvalidateRect(c_.report, nullptr, TRUE);
}

void HistoryPage::showLineErrors(const std::vector<std::string>& lines) {
  // Redraw stays off during the refill, so the list does not repaint once per line.
  SendMessageW(c_.errors, WM_SETREDRAW, FALSE, 0);
  SendMessageW(c_.errors, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines) {
    // The temporary wide string lives until the send returns, and the list box stores its own
    // copy.
    SendMessageW(c_.errors, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(line).c_str()));
  }
  SendMessageW(c_.errors, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(c_.errors, nullptr, TRUE);
}

// ---- The back-test ---------------------------------------------------------------

void HistoryPage::buildBacktest() {
  addGroup(hc::kBacktestBox.name.data(), caption(hc::kBacktestBox), 280, 2, 365, 544);
  addLabel(hc::kSourceLabel.name.data(), caption(hc::kSourceLabel), 290, 24, 38, 16);
  c_.source = add(hc::kSource.name.data(), WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 330, 20, 305, 240);
  c_.range = add(hc::kRange.name.data(), WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 290, 48, 140, 200);
  // Items are added in kRangeChoices order, so the chosen index is what chooseRange receives.
  for (std::string_view item : pages::kRangeChoices) addComboItem(c_.range, std::string(item));
  c_.typed = add(hc::kTyped.name.data(), WC_EDITW, "", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 436, 48, 105, 22,
                 WS_EX_CLIENTEDGE);
  // Zero size: UDS_AUTOBUDDY attaches it to the previous control, the typed box, and
  // UDS_ALIGNRIGHT sets it at that box's edge.
  c_.spin = add(hc::kTypedSpin.name.data(), UPDOWN_CLASSW, "",
                UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0);
  // Range 1 to kMaxTypedDraws; UDS_SETBUDDYINT writes the position into the box, which then raises
  // EN_CHANGE.
  SendMessageW(c_.spin, UDM_SETRANGE32, 1, pages::kMaxTypedDraws);
  c_.go = addButton(hc::kRun.name.data(), caption(hc::kRun), 547, 47, 88, 24);
  c_.summary = addLabel(hc::kSummary.name.data(), "", 290, 78, 345, 48);

  // With LVS_OWNERDATA the list holds only a count, and drawsNotified supplies the texts.
  c_.draws = add(hc::kDraws.name.data(), WC_LISTVIEWW, "",
                 WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 290, 130, 345, 230,
                 WS_EX_CLIENTEDGE);
  SendMessageW(c_.draws, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Widths from the captions and the longest texts, never from every row.
  const int issue = textWidth(c_.draws, hc::kWidestIssue.data()) + 12, digits = textWidth(c_.draws, hc::kWidestDigits.data()) + 12,
            number = textWidth(c_.draws, hc::kDrawColumns[2].data()) + 12;
  addListColumn(c_.draws, 0, std::string(hc::kDrawColumns[0]), issue);
  addListColumn(c_.draws, 1, std::string(hc::kDrawColumns[1]), digits);
  addListColumn(c_.draws, 2, std::string(hc::kDrawColumns[2]), number);
  // The last column takes the rest of the 345 width, after 4 for the border, the scroll bar and
  // the three measured columns.
  addListColumn(c_.draws, 3, std::string(hc::kDrawColumns[3]), 345 - 4 - GetSystemMetrics(SM_CXVSCROLL) - issue - digits - number);
  c_.rows = add(hc::kRows.name.data(), WC_LISTVIEWW, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 290, 366,
                345, 172, WS_EX_CLIENTEDGE);
  SendMessageW(c_.rows, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const int count = textWidth(c_.rows, hc::kRowColumns[1].data()) + 16, share = textWidth(c_.rows, hc::kWidestShare.data()) + 16;
  // Here the first column takes the rest, after the measured count and share columns.
  addListColumn(c_.rows, 0, std::string(hc::kRowColumns[0]), 345 - 4 - GetSystemMetrics(SM_CXVSCROLL) - count - share);
  addListColumn(c_.rows, 1, std::string(hc::kRowColumns[1]), count, LVCFMT_RIGHT);
  addListColumn(c_.rows, 2, std::string(hc::kRowColumns[2]), share);
  addToolTip(c_.rows, caption(hc::kRows));

  onCommand(c_.source, [this](WORD code) {
    // quiet_ drops the changes that showConditionChoices and showRange make themselves.
    if (code == CBN_SELCHANGE && !quiet_) presenter_->chooseConditions(comboIndex(c_.source));
  });
  onCommand(c_.range, [this](WORD code) {
    if (code == CBN_SELCHANGE && !quiet_) presenter_->chooseRange(comboIndex(c_.range));
  });
  onCommand(c_.typed, [this](WORD code) {
    if (code == EN_KILLFOCUS) showRange(presenter_->rangeChoice(), presenter_->typedDraws());  // what the box shows is used
    if (code != EN_CHANGE || quiet_) return;
    const std::string text = textOf(c_.typed);
    // Only 1 to 8 digits reach stoi, which keeps the number within int. An empty or partial entry
    // leaves the presenter's value alone, and losing focus shows that value again.
    if (text.empty() || text.size() > 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return;
    presenter_->setTypedDraws(std::stoi(text));
  });
  // Enter in the typed box runs the back-test just as the button does.
  onEnter(c_.typed, [this] { runBacktest(); });
  onClick(c_.go, [this] { runBacktest(); });
  onNotify(c_.draws, [this](NMHDR& header) { return drawsNotified(header); });
  // Removed draws here, and marked condition rows below, get the kRemoved background; other rows
  // draw normally.
  onCustomDraw(c_.draws, [this](NMLVCUSTOMDRAW& draw) {
    return rowBackgroundDraw(draw, [this](std::size_t row) -> std::optional<COLORREF> {
      if (presenter_->drawRemoved(row)) return kRemoved;
      return std::nullopt;
    });
  });
  onCustomDraw(c_.rows, [this](NMLVCUSTOMDRAW& draw) {
    return rowBackgroundDraw(draw, [this](std::size_t row) -> std::optional<COLORREF> {
      if (presenter_->conditionMarked(row)) return kRemoved;
      return std::nullopt;
    });
  });
}

void HistoryPage::showConditionChoices(const std::vector<std::string>& items, int chosen) {
  // quiet_ stays set during the refill, so nothing sent meanwhile calls back into the presenter.
  quiet_ = true;
  SendMessageW(c_.source, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) addComboItem(c_.source, item);  // kept in order (no CBS_SORT)
  // chosen indexes items; -1 clears the selection.
  SendMessageW(c_.source, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  quiet_ = false;
}

// Sets the choice, the spinner and the text together; the box and spinner are enabled only for the
// typed-range choice.
void HistoryPage::showRange(int choice, int typedDraws) {
  quiet_ = true;
  SendMessageW(c_.range, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
  SendMessageW(c_.spin, UDM_SETPOS32, 0, typedDraws);
  // Setting the text raises EN_CHANGE, which quiet_ ignores.
  setTextOf(c_.typed, std::to_string(typedDraws));
  const bool typed = choice == pages::kTypedRangeChoice;
  EnableWindow(c_.typed, typed);
  EnableWindow(c_.spin, typed);
  quiet_ = false;
}

void HistoryPage::showBacktest(const std::string& summary, bool failed) {
  summaryFailed_ = failed;
  setTextOf(c_.summary, summary);
  InvalidateRect(c_.summary, nullptr, TRUE);

  // The draw list only gets a new count and a repaint; its texts are fetched on demand.
  SendMessageW(c_.draws, LVM_SETITEMCOUNT, presenter_->drawCount(), 0);
  InvalidateRect(c_.draws, nullptr, TRUE);

  SendMessageW(c_.rows, WM_SETREDRAW, FALSE, 0);
  SendMessageW(c_.rows, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t r = 0; r < presenter_->conditionRowCount(); ++r) {
    // Three cells per row, one for each column added in buildBacktest.
    for (int c = 0; c < 3; ++c) setListCell(c_.rows, static_cast<int>(r), c, presenter_->conditionCell(r, c));
  }
  SendMessageW(c_.rows, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(c_.rows, nullptr, TRUE);
}

LRESULT HistoryPage::drawsNotified(NMHDR& header) {
  if (header.code == LVN_GETDISPINFOW) {
    // The list asks for a cell's text, into its own buffer.
    LVITEMW& item = notificationAs<NMLVDISPINFOW>(header).item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0) return 0;
    // cellText_ is a member, so the text outlives this call; it is cut to fit the list's buffer.
    cellText_ = wide(presenter_->drawCell(static_cast<std::size_t>(item.iItem), item.iSubItem));
    if (item.pszText && item.cchTextMax > 0) lstrcpynW(item.pszText, cellText_.c_str(), item.cchTextMax);
    return 0;
  }
  // Typing in the list: the row whose 期号 starts with what was typed.
  if (header.code == LVN_ODFINDITEMW) {
    const auto& find = notificationAs<NMLVFINDITEMW>(header);
    // Only string searches are answered; -1 tells the list that nothing matched.
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    // The search starts at the list's iStart, or at 0 when that is negative.
    const auto row = presenter_->findDraw(utf8(find.lvfi.psz), find.iStart >= 0 ? static_cast<std::size_t>(find.iStart) : 0);
    return row ? static_cast<LRESULT>(*row) : -1;
  }
  return 0;
}

// Each showing refreshes the set choices and reruns the back-test.
void HistoryPage::shown() {
  presenter_->refreshSetChoices();
  presenter_->runBacktest();
}

// A hidden page skips the rerun and catches up in shown.
void HistoryPage::runFinished() {
  if (isShown()) presenter_->runBacktest();
}

// ---- The picture ---------------------------------------------------------------

void HistoryPage::buildGrid() {
  addGroup(hc::kPictureBox.name.data(), caption(hc::kPictureBox), 649, 2, 257, 544);
  // WS_GROUP on the first radio starts the group that radioGroupOf walks for the arrow keys.
  c_.missing = add(hc::kByMissing.name.data(), WC_BUTTONW, caption(hc::kByMissing), WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 659, 22, 60, 18);
  c_.often = add(hc::kByFrequency.name.data(), WC_BUTTONW, caption(hc::kByFrequency), BS_AUTORADIOBUTTON, 725, 22, 90, 18);  // Tab stop when chosen
  // Missing is the checked mode at the start.
  SendMessageW(c_.missing, BM_SETCHECK, BST_CHECKED, 0);
  // WS_GROUP on the grid closes the radio pair's group for dialog navigation.
  grid_ = std::make_unique<NumberGrid>(add(hc::kPicture.name.data(), NumberGrid::windowClass(), "", WS_GROUP, 659, 46, 237, 287));
  addLabel(hc::kPictureNote.name.data(), caption(hc::kPictureNote), 659, 339, 237, 34);
  onClick(c_.missing, [this] { grid_->setMode(pages::PictureMode::Missing); });
  onClick(c_.often, [this] { grid_->setMode(pages::PictureMode::Frequency); });
}

void HistoryPage::showPicture(const NumberStats& stats, const NumberSet& outlined) {
  grid_->setStats(stats);
  grid_->setOutlined(outlined);
}

LRESULT HistoryPage::message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRunPosted: runPosted(); return 0;
    case WM_TIMER:
      // Only the posted-task timer is handled here; other timers go to Page.
      if (wParam == kPostedTimer) {
        runPosted();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC: {
      // The import report and the summary in red when they tell of a failure.
      const HWND label = reinterpret_cast<HWND>(lParam);
      const bool red = (label == c_.report && reportFailed_) || (label == c_.summary && summaryFailed_);
      if (!red) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kFailed);
      // The background matches the button face, and the returned system brush is not deleted.
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default: break;
  }
  // Everything else, including labels that show no failure, goes to Page.
  return Page::message(message, wParam, lParam);
}

}  // namespace twostar::win32
