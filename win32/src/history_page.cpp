#include "twostar/win32/history_page.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <thread>

#include "twostar/rows.h"
#include "twostar/storage.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr UINT kImportDone = WM_APP + 1;
constexpr UINT_PTR kProgressTimer = 1;
constexpr COLORREF kRemoved = RGB(255, 215, 215);
constexpr COLORREF kRefused = RGB(0xc0, 0, 0);
constexpr int kTypedRange = kTypedRangeChoice;
constexpr int kMaxTypedN = 10000000;

constexpr char kPlaceholder[] = "每行一期，粘贴在这里，例如：\n2026123 3 5 8\n2026124,358";

int comboIndex(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

bool onlyBlanks(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(c) || c == L'\x3000'; });
}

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

// The import in progress: its thread, and what the thread and the window share.
struct HistoryPage::ImportJob {
  std::thread thread;
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  std::atomic<int> permille{0};
  HistoryStore::Import result;  // written by the thread before `finished`
};

HistoryPage::HistoryPage(HWND parent, const RECT& area, PanelWindow& panel, ConditionSetStore& sets,
                         const std::filesystem::path& dataFolder, pages::Dialogs& dialogs)
    : Page(parent, area, "页面历史与回测"),
      panel_(panel),
      sets_(sets),
      dialogs_(dialogs),
      store_(std::make_unique<HistoryStore>(dataFolder)),
      backtest_(std::make_unique<Backtest>()) {
  buildHistory();
  buildBacktest();
  buildGrid();

  HistoryParse kept = store_->load();
  if (kept.refused()) {
    showReport("保存的历史无法读取：" + kept.refusal, false);
  } else {
    history_ = std::move(kept.draws);
  }
  refreshSetChoices();
  showHistoryState();
}

HistoryPage::~HistoryPage() {
  KillTimer(handle(), kProgressTimer);
  if (job_) {
    job_->cancel = true;
    job_->thread.join();
  }
}

// ---- The history ---------------------------------------------------------------
// Three columns: the history at 4, the back-test at 280, the picture at 649.

void HistoryPage::buildHistory() {
  addGroup("框开奖历史", "开奖历史", 4, 2, 272, 544);
  addLabel("标签历史状态", "", 14, 20, 252, 32);
  HWND paste = add("编辑框粘贴历史", WC_EDITW, "",
                   WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                   14, 56, 252, 176, WS_EX_CLIENTEDGE);
  SendMessageW(paste, EM_SETLIMITTEXT, 0, 0);  // no length limit
  setHint(paste, kPlaceholder);
  add("复选框替换历史", WC_BUTTONW, "替换原有历史（不勾选则合并）", WS_TABSTOP | BS_AUTOCHECKBOX, 14, 238, 252, 18);
  HWND importPaste = addButton("按钮导入粘贴", "导入粘贴", 14, 262, 80, 24);
  HWND importFromFile = addButton("按钮导入历史文件", "导入文件", 100, 262, 80, 24);
  HWND exportButton = addButton("按钮导出历史", "导出", 186, 262, 80, 24);
  HWND progress = add("进度导入", PROGRESS_CLASSW, "", 0, 14, 297, 188, 14);
  SendMessageW(progress, PBM_SETRANGE32, 0, 1000);
  HWND cancel = addButton("按钮取消导入", "取消", 208, 292, 58, 24);
  EnableWindow(cancel, FALSE);
  addLabel("标签导入结果", "", 14, 322, 252, 48);
  HWND errors = add("列表错误行", WC_LISTBOXW, "", WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                    14, 374, 252, 164, WS_EX_CLIENTEDGE);
  SendMessageW(errors, LB_SETHORIZONTALEXTENT, 600, 0);
  addToolTip(errors, "无法读取的行：行号和原因");

  onCommand(importPaste, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string text = textOf(control("编辑框粘贴历史"));
    if (onlyBlanks(wide(text))) {
      dialogs_.message("先把开奖历史粘贴到框里，每行一期。", false);
      return;
    }
    importText(text, SendMessageW(control("复选框替换历史"), BM_GETCHECK, 0, 0) == BST_CHECKED);
  });
  onCommand(importFromFile, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string file =
        dialogs_.openFile("导入开奖历史", {{"文本文件", {"*.txt", "*.csv"}}, {"所有文件", {"*.*"}}});
    if (!file.empty()) importFile(pathFromUtf8(file), SendMessageW(control("复选框替换历史"), BM_GETCHECK, 0, 0) == BST_CHECKED);
  });
  onCommand(exportButton, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string file = dialogs_.saveFile("导出开奖历史", "开奖历史.txt", {{"文本文件", {"*.txt"}}});
    if (!file.empty()) exportHistory(pathFromUtf8(file));
  });
  onCommand(cancel, [this](WORD code) {
    if (code == BN_CLICKED) cancelImport();
  });
}

bool HistoryPage::importText(const std::string& text, bool replace) {
  const auto mode = replace ? HistoryStore::ImportMode::Replace : HistoryStore::ImportMode::Merge;
  return startImport([text, mode](HistoryStore& store, const ParseOptions& options) {
    return store.importText(text, mode, options);
  });
}

bool HistoryPage::importFile(const std::filesystem::path& file, bool replace) {
  const auto mode = replace ? HistoryStore::ImportMode::Replace : HistoryStore::ImportMode::Merge;
  return startImport([file, mode](HistoryStore& store, const ParseOptions& options) {
    return store.importFile(file, mode, options);
  });
}

void HistoryPage::cancelImport() {
  if (job_) job_->cancel = true;
}

bool HistoryPage::startImport(std::function<HistoryStore::Import(HistoryStore&, const ParseOptions&)> work) {
  if (job_) return false;
  job_ = std::make_unique<ImportJob>();
  ImportJob* job = job_.get();
  ParseOptions options;
  options.progress = [job](std::size_t done, std::size_t total) {
    job->permille = total == 0 ? 1000 : static_cast<int>(done * 1000 / total);
    return !job->cancel.load();
  };
  options.progressEvery = 4096;
  std::error_code ec;
  std::filesystem::create_directories(store_->file().parent_path(), ec);
  setImporting(true);
  showReport("正在读取……", false);
  SendMessageW(control("列表错误行"), LB_RESETCONTENT, 0, 0);
  HWND window = handle();
  job->thread = std::thread([job, window, store = store_.get(), work = std::move(work), options] {
    job->result = work(*store, options);
    job->finished = true;
    PostMessageW(window, kImportDone, 0, 0);
  });
  return true;
}

void HistoryPage::importDone() {
  // Called on the posted message and, should that be lost, by the progress timer.
  if (!job_ || !job_->finished) return;
  job_->thread.join();
  const HistoryStore::Import result = std::move(job_->result);
  job_.reset();
  setImporting(false);
  HWND errors = control("列表错误行");
  SendMessageW(errors, WM_SETREDRAW, FALSE, 0);
  for (const std::string& line : lineErrorTexts(result.parse)) {
    SendMessageW(errors, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(line).c_str()));
  }
  SendMessageW(errors, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(errors, nullptr, TRUE);
  const bool ok = result.ok();
  if (ok) history_ = result.history;
  showReport(importReportText(result), !ok);
  showHistoryState();
  if (importFinished) importFinished(ok);
}

void HistoryPage::setImporting(bool on) {
  // A disabled window loses the focus to nothing: the keyboard would be dead
  // until a click. The focus moves to 取消 and back.
  HWND focus = GetFocus();
  const bool focusLeaves = on ? focus == control("按钮导入粘贴") || focus == control("按钮导入历史文件") ||
                                     focus == control("按钮导出历史")
                              : focus == control("按钮取消导入");
  // Enabled first, so that the focus can go there before the others are disabled.
  for (const char* name : {"按钮导入粘贴", "按钮导入历史文件", "按钮导出历史", "按钮取消导入"}) {
    if ((std::string_view(name) == "按钮取消导入") == on) EnableWindow(control(name), TRUE);
  }
  if (focusLeaves) SetFocus(control(on ? "按钮取消导入" : "按钮导入粘贴"));
  for (const char* name : {"按钮导入粘贴", "按钮导入历史文件", "按钮导出历史", "按钮取消导入"}) {
    if ((std::string_view(name) == "按钮取消导入") != on) EnableWindow(control(name), FALSE);
  }
  if (on) {
    SetTimer(handle(), kProgressTimer, 50, nullptr);
  } else {
    KillTimer(handle(), kProgressTimer);
    SendMessageW(control("进度导入"), PBM_SETPOS, 0, 0);
  }
}

bool HistoryPage::exportHistory(const std::filesystem::path& file) {
  const Outcome done = store_->exportTo(file);
  if (!done.ok()) {
    dialogs_.message("导出失败：" + done.error, false);
    return false;
  }
  showReport("已导出" + std::to_string(history_.size()) + "期到 " + pathToUtf8(file.lexically_normal().make_preferred()),
             false);
  return true;
}

void HistoryPage::showReport(const std::string& text, bool refused) {
  reportRefused_ = refused;
  HWND label = control("标签导入结果");
  setTextOf(label, text);
  InvalidateRect(label, nullptr, TRUE);
}

void HistoryPage::showHistoryState() {
  setTextOf(control("标签历史状态"), historyStateText(history_));
  runBacktest();
}

// ---- The back-test ---------------------------------------------------------------

void HistoryPage::buildBacktest() {
  addGroup("框回测", "回测", 280, 2, 365, 544);
  addLabel("标签回测条件", "条件：", 290, 24, 38, 16);
  HWND source = add("组合框回测条件", WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 330, 20, 305, 240);
  HWND range = add("组合框回测期数", WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 290, 48, 140, 200);
  for (std::string_view item : kRangeChoices) addComboItem(range, std::string(item));
  SendMessageW(range, CB_SETCURSEL, 2, 0);
  HWND typed = add("数字框回测期数", WC_EDITW, std::to_string(typedN_), WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 436, 48,
                   105, 22, WS_EX_CLIENTEDGE);
  HWND spin = add("调节回测期数", UPDOWN_CLASSW, "",
                  UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0);
  SendMessageW(spin, UDM_SETRANGE32, 1, kMaxTypedN);
  SendMessageW(spin, UDM_SETPOS32, 0, typedN_);
  EnableWindow(typed, FALSE);
  EnableWindow(spin, FALSE);
  HWND go = addButton("按钮回测", "回测", 547, 47, 88, 24);
  addLabel("标签回测结果", "", 290, 78, 345, 48);

  HWND draws = add("表格回测", WC_LISTVIEWW, "",
                   WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 290, 130, 345, 230,
                   WS_EX_CLIENTEDGE);
  SendMessageW(draws, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Widths from the captions and the longest texts, never from every row.
  const int issue = textWidth(draws, "20160613023") + 12, digits = textWidth(draws, "0000000") + 12,
            number = textWidth(draws, "号码") + 12;
  addListColumn(draws, 0, "期号", issue);
  addListColumn(draws, 1, "开奖", digits);
  addListColumn(draws, 2, "号码", number);
  addListColumn(draws, 3, "结果", 345 - 4 - GetSystemMetrics(SM_CXVSCROLL) - issue - digits - number);
  HWND rows = add("表格条件淘汰", WC_LISTVIEWW, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 290, 366,
                  345, 172, WS_EX_CLIENTEDGE);
  SendMessageW(rows, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const int count = textWidth(rows, "单独淘汰") + 16, share = textWidth(rows, "100.0%") + 16;
  addListColumn(rows, 0, "条件", 345 - 4 - GetSystemMetrics(SM_CXVSCROLL) - count - share);
  addListColumn(rows, 1, "单独淘汰", count, LVCFMT_RIGHT);
  addListColumn(rows, 2, "比例", share);
  addToolTip(rows, "每个参与的条件单独会淘汰多少期的开奖号码，最多的在前");

  onCommand(source, [this](WORD code) {
    if (code == CBN_SELCHANGE && !quiet_) runBacktest();
  });
  onCommand(range, [this](WORD code) {
    if (code == CBN_SELCHANGE && !quiet_) rangeChanged();
  });
  onCommand(typed, [this, typed](WORD code) {
    if (code == EN_KILLFOCUS) {
      // What the box shows is the number used.
      quiet_ = true;
      setTextOf(typed, std::to_string(typedN_));
      quiet_ = false;
    }
    if (code != EN_CHANGE || quiet_) return;
    const std::string text = textOf(typed);
    if (text.empty() || text.size() > 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return;
    const int n = std::stoi(text);
    if (n < 1 || n > kMaxTypedN || n == typedN_) return;
    typedN_ = n;
    if (comboIndex(control("组合框回测期数")) == kTypedRange) runBacktest();
  });
  onEnter(typed, [this] { runBacktest(); });
  onCommand(go, [this](WORD code) {
    if (code == BN_CLICKED) runBacktest();
  });
  onNotify(draws, [this](const NMHDR& header) { return drawsNotified(header); });
  onNotify(rows, [this](const NMHDR& header) { return rowsNotified(header); });
}

void HistoryPage::rangeChanged() {
  const bool typed = comboIndex(control("组合框回测期数")) == kTypedRange;
  EnableWindow(control("数字框回测期数"), typed);
  EnableWindow(control("调节回测期数"), typed);
  runBacktest();
}

void HistoryPage::refreshSetChoices() {
  HWND source = control("组合框回测条件");
  const int at = comboIndex(source);
  const std::string chosen = at > 0 ? comboItemText(source, at) : std::string();
  SendMessageW(source, CB_RESETCONTENT, 0, 0);
  addComboItem(source, "当前面板");  // items keep the order they are added in (no CBS_SORT)
  int index = 0, found = 0;
  for (const auto& e : sets_.list()) {
    addComboItem(source, e.name);
    ++index;
    if (!chosen.empty() && e.name == chosen && found == 0) found = index;
  }
  SendMessageW(source, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

bool HistoryPage::chooseConditions(const std::string& setName) {
  HWND source = control("组合框回测条件");
  const int count = static_cast<int>(SendMessageW(source, CB_GETCOUNT, 0, 0));
  int at = setName.empty() ? 0 : -1;
  for (int i = 0; at < 0 && i < count; ++i) {
    if (comboItemText(source, i) == setName) at = i;
  }
  if (at < 0 || (at == 0 && !setName.empty())) return false;
  SendMessageW(source, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  runBacktest();
  return true;
}

void HistoryPage::setLastDraws(std::optional<int> lastN) {
  const int index = rangeChoiceOf(lastN);
  if (lastN) {
    if (index == kTypedRange) {
      typedN_ = std::clamp(*lastN, 1, kMaxTypedN);
      quiet_ = true;
      setTextOf(control("数字框回测期数"), std::to_string(typedN_));
      quiet_ = false;
    }
  }
  SendMessageW(control("组合框回测期数"), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  rangeChanged();
}

std::optional<int> HistoryPage::lastDraws() const {
  return lastDrawsOf(comboIndex(control("组合框回测期数")), typedN_);
}

void HistoryPage::showSummary(const std::string& text, bool refused) {
  summaryRefused_ = refused;
  HWND label = control("标签回测结果");
  setTextOf(label, text);
  InvalidateRect(label, nullptr, TRUE);
}

void HistoryPage::runBacktest() {
  HWND source = control("组合框回测条件");
  HWND draws = control("表格回测");
  HWND rows = control("表格条件淘汰");
  Conditions conditions;
  std::string what = "当前面板";
  if (const int at = comboIndex(source); at > 0) {
    const std::string name = comboItemText(source, at);
    what = "方案「" + name + "」";
    LoadedConditions loaded = sets_.load(name);
    if (!loaded.conditions) {
      showSummary(what + "无法读取：" + loaded.error, true);
      *backtest_ = Backtest{};
      SendMessageW(draws, LVM_SETITEMCOUNT, 0, 0);
      SendMessageW(rows, LVM_DELETEALLITEMS, 0, 0);
      updateGrid();
      return;
    }
    conditions = *loaded.conditions;
  } else {
    conditions = panel_.core().conditions();
  }
  *backtest_ = backtest(conditions, history_, lastDraws());
  const Backtest& bt = *backtest_;
  showSummary(backtestSummary(bt, what, !history_.empty()), false);

  SendMessageW(draws, LVM_SETITEMCOUNT, bt.draws.size(), 0);
  InvalidateRect(draws, nullptr, TRUE);

  SendMessageW(rows, WM_SETREDRAW, FALSE, 0);
  SendMessageW(rows, LVM_DELETEALLITEMS, 0, 0);
  for (int r = 0; r < static_cast<int>(bt.rows.size()); ++r) {
    const RowRemovals& row = bt.rows[static_cast<std::size_t>(r)];
    setListCell(rows, r, 0, rowName(row.row));
    setListCell(rows, r, 1, std::to_string(row.removed));
    setListCell(rows, r, 2, percentText(row.removed, bt.drawCount));
  }
  SendMessageW(rows, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(rows, nullptr, TRUE);
  updateGrid();
}

LRESULT HistoryPage::drawsNotified(const NMHDR& header) {
  const Backtest& bt = *backtest_;
  if (header.code == LVN_GETDISPINFOW) {
    // Newest first: row 0 is the last draw tested.
    LVITEMW& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= bt.draws.size()) return 0;
    const BacktestDraw& d = bt.draws[bt.draws.size() - 1 - static_cast<std::size_t>(item.iItem)];
    switch (item.iSubItem) {
      case 0: cellText_ = wide(d.issue); break;
      case 1: cellText_ = wide(d.digits); break;
      case 2: cellText_ = wide(numberText(d.number)); break;
      default: cellText_ = wide(drawVerdictText(d)); break;
    }
    if (item.pszText && item.cchTextMax > 0) lstrcpynW(item.pszText, cellText_.c_str(), item.cchTextMax);
    return 0;
  }
  // Typing in the list: the row whose 期号 starts with what was typed.
  if (header.code == LVN_ODFINDITEMW) {
    const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    const std::string typed = utf8(find.lvfi.psz);
    const std::size_t n = bt.draws.size();
    const std::size_t start = find.iStart >= 0 ? static_cast<std::size_t>(find.iStart) : 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t row = (start + k) % n;
      if (bt.draws[n - 1 - row].issue.rfind(typed, 0) == 0) return static_cast<LRESULT>(row);
    }
    return -1;
  }
  if (header.code == NM_CUSTOMDRAW) {
    auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      const std::size_t row = draw.nmcd.dwItemSpec;
      if (row < bt.draws.size() && !bt.draws[bt.draws.size() - 1 - row].kept) draw.clrTextBk = kRemoved;
      return CDRF_NEWFONT;
    }
  }
  return 0;
}

LRESULT HistoryPage::rowsNotified(const NMHDR& header) {
  if (header.code != NM_CUSTOMDRAW) return 0;
  auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    const Backtest& bt = *backtest_;
    const std::size_t row = draw.nmcd.dwItemSpec;
    if (row < bt.rows.size() && removesMost(bt, bt.rows[row])) draw.clrTextBk = kRemoved;
    return CDRF_NEWFONT;
  }
  return 0;
}

void HistoryPage::shown() {
  refreshSetChoices();
  runBacktest();
}

void HistoryPage::runFinished() {
  if (isShown()) runBacktest();
}

// ---- The picture ---------------------------------------------------------------

void HistoryPage::buildGrid() {
  addGroup("框号码分布", "号码分布", 649, 2, 257, 544);
  HWND missing = add("单选遗漏", WC_BUTTONW, "遗漏", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 659, 22, 60, 18);
  HWND often = add("单选出现次数", WC_BUTTONW, "出现次数", BS_AUTORADIOBUTTON, 725, 22, 90, 18);  // Tab stop when chosen
  SendMessageW(missing, BM_SETCHECK, BST_CHECKED, 0);
  grid_ = std::make_unique<NumberGrid>(add("图号码分布", NumberGrid::windowClass(), "", WS_GROUP, 659, 46, 237, 287));
  addLabel("标签号码分布说明", "十位向下，个位向右；出现次数按回测所选的期数计。", 659, 339, 237, 34);
  onCommand(missing, [this](WORD code) {
    if (code == BN_CLICKED) grid_->setMode(PictureMode::Missing);
  });
  onCommand(often, [this](WORD code) {
    if (code == BN_CLICKED) grid_->setMode(PictureMode::Frequency);
  });
}

void HistoryPage::updateGrid() {
  grid_->setStats(numberStats(history_, lastDraws()));
  // The panel's survivors, whatever the back-test was run on.
  if (comboIndex(control("组合框回测条件")) <= 0) {
    grid_->setOutlined(backtest_->survivors);
  } else {
    grid_->setOutlined(analyse(panel_.core().conditions()).survivors);
  }
}

LRESULT HistoryPage::message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kImportDone: importDone(); return 0;
    case WM_TIMER:
      if (wParam == kProgressTimer) {
        if (job_) SendMessageW(control("进度导入"), PBM_SETPOS, static_cast<WPARAM>(job_->permille.load()), 0);
        importDone();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC: {
      // The import report and the summary in red when refused.
      const HWND label = reinterpret_cast<HWND>(lParam);
      const bool red = (label == control("标签导入结果") && reportRefused_) ||
                       (label == control("标签回测结果") && summaryRefused_);
      if (!red) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kRefused);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default: break;
  }
  return Page::message(message, wParam, lParam);
}

}  // namespace twostar::win32
