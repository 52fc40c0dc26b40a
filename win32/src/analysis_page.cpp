#include "twostar/win32/analysis_page.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "twostar/report.h"
#include "twostar/rows.h"
#include "twostar/storage.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr std::uintmax_t kMaxBaseFileBytes = std::uintmax_t{16} << 20;
constexpr COLORREF kRiskyColour = RGB(255, 205, 205);
constexpr COLORREF kIdleColour = RGB(128, 128, 128);
constexpr COLORREF kFailureColour = RGB(0xc0, 0, 0);
constexpr char kNoSelection[] = "请先在列表中选中一个方案。";

// Leading and trailing blanks (ASCII white space and the ideographic space) removed.
std::string trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  const auto blankAt = [&](std::size_t at, bool back) -> std::size_t {
    if (back) {
      if (at >= 1 && std::string_view(" \t\r\n\v\f").find(text[at - 1]) != std::string_view::npos) return 1;
      if (at >= 3 && text.compare(at - 3, 3, "\xE3\x80\x80") == 0) return 3;
    } else {
      if (at < text.size() && std::string_view(" \t\r\n\v\f").find(text[at]) != std::string_view::npos) return 1;
      if (text.compare(at, 3, "\xE3\x80\x80") == 0) return 3;
    }
    return 0;
  };
  while (begin < end) {
    const std::size_t n = blankAt(begin, false);
    if (!n) break;
    begin += n;
  }
  while (end > begin) {
    const std::size_t n = blankAt(end, true);
    if (!n) break;
    end -= n;
  }
  return text.substr(begin, end - begin);
}

// "yyyy-MM-dd HH:mm" in local time.
std::string localTimeText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm = {};
  if (localtime_s(&tm, &t) != 0) return {};
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm) ? std::string(text) : std::string();
}

// Every column of a report list as wide as its title and its cells; column
// `stretch` also takes what is left of the list's width.
void fitColumns(HWND list, int stretch) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  const auto widthOf = [&](const wchar_t* text) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    return static_cast<int>(size.cx) + 16;  // the margins of a header item and of a cell
  };
  std::vector<int> widths;
  for (int c = 0; c < columns; ++c) {
    wchar_t text[512] = {};
    HDITEMW title = {};
    title.mask = HDI_TEXT;
    title.pszText = text;
    title.cchTextMax = 512;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&title));
    int width = widthOf(text);
    for (int r = 0; r < rows; ++r) {
      LVITEMW item = {};
      item.iSubItem = c;
      item.pszText = text;
      item.cchTextMax = 512;
      text[0] = L'\0';
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
      width = std::max(width, widthOf(text));
    }
    widths.push_back(width);
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  RECT client;
  GetClientRect(list, &client);
  int others = 0;
  for (int c = 0; c < columns; ++c) others += c == stretch ? 0 : widths[static_cast<std::size_t>(c)];
  if (stretch >= 0 && stretch < columns) {
    int& w = widths[static_cast<std::size_t>(stretch)];
    w = std::max(w, static_cast<int>(client.right) - others);
  }
  for (int c = 0; c < columns; ++c) SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), widths[static_cast<std::size_t>(c)]);
}

constexpr DWORD kListStyle = WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD kTextStyle = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;

}  // namespace

AnalysisPage::AnalysisPage(HWND parent, const RECT& area, PanelWindow& panel, const std::filesystem::path& setsFolder,
                           PageDialogs& dialogs)
    : Page(parent, area, "页面方案与分析"),
      panel_(panel),
      dialogs_(dialogs),
      store_(std::make_unique<ConditionSetStore>(setsFolder)),
      analysis_(std::make_unique<Analysis>(analyse(Conditions{}))) {
  LOGFONTW font = {};
  GetObjectW(panelFont(), sizeof font, &font);
  font.lfWeight = FW_BOLD;
  boldFont_ = CreateFontIndirectW(&font);
  whiteBrush_ = CreateSolidBrush(RGB(255, 255, 255));
  // Creation order is the Tab order: sets, verdict, report, base set.
  buildSets();
  buildVerdict();
  buildReport();
  buildBase();
  refreshSets();
  showReport();
  showBase();
}

AnalysisPage::~AnalysisPage() {
  if (boldFont_) DeleteObject(boldFont_);
  if (whiteBrush_) DeleteObject(whiteBrush_);
}

void AnalysisPage::shown() { refresh(); }

void AnalysisPage::runFinished() {
  if (isShown()) refresh();
}

void AnalysisPage::refresh() {
  *analysis_ = analyse(panel_.core().conditions());
  showReport();
  if (explained_) setTextOf(verdict_, verdictText(explainNumber(*analysis_, *explained_)));
  showBase();
}

LRESULT AnalysisPage::message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC) {
    HWND child = reinterpret_cast<HWND>(lParam);
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (child == status_) {
      const LRESULT brush = DefWindowProcW(handle(), message, wParam, lParam);
      SetTextColor(dc, statusFailed_ ? kFailureColour : GetSysColor(COLOR_WINDOWTEXT));
      return brush;
    }
    if (child == verdict_ || child == levels_ || child == intersection_) {
      // Read-only boxes keep the white of a text box.
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(whiteBrush_);
    }
  }
  return Page::message(message, wParam, lParam);
}

// ---- Condition sets ----------------------------------------------------------

void AnalysisPage::buildSets() {
  addGroup("框方案", "方案", 4, 4, 276, 270);
  sets_ = add("列表方案", WC_LISTVIEWW, "", kListStyle, 12, 22, 260, 150, WS_EX_CLIENTEDGE);
  SendMessageW(sets_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  addListColumn(sets_, 0, "名称", 100);
  addListColumn(sets_, 1, "保存时间", 100);
  addListColumn(sets_, 2, "条件", 50);
  HWND save = addButton("按钮保存方案", "保存", 12, 178, 84, 24);
  HWND open = addButton("按钮打开方案", "打开", 100, 178, 84, 24);
  HWND rename = addButton("按钮重命名方案", "重命名", 188, 178, 84, 24);
  HWND remove = addButton("按钮删除方案", "删除", 12, 206, 84, 24);
  HWND import = addButton("按钮导入方案", "导入文件", 100, 206, 84, 24);
  HWND exportButton = addButton("按钮导出方案", "导出文件", 188, 206, 84, 24);
  addToolTip(save, "把面板存为方案（Ctrl+S）");
  addToolTip(open, "把选中的方案填入面板（Ctrl+O）");
  status_ = add("标签方案状态", WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 12, 236, 260, 32);

  onNotify(sets_, [this](const NMHDR& h) -> LRESULT {
    if (h.code == NM_DBLCLK) {
      const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(h);
      if (activate.iItem >= 0 && static_cast<std::size_t>(activate.iItem) < setRows_.size())
        openSet(setRows_[static_cast<std::size_t>(activate.iItem)].name);
      return 0;
    }
    if (h.code == LVN_GETINFOTIPW) {
      // An unreadable set shows the reader's reason.
      auto& tip = const_cast<NMLVGETINFOTIPW&>(reinterpret_cast<const NMLVGETINFOTIPW&>(h));
      if (tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= setRows_.size() || !tip.pszText || tip.cchTextMax <= 0)
        return 0;
      const SetRow& row = setRows_[static_cast<std::size_t>(tip.iItem)];
      const std::wstring text = wide(row.problem.empty() ? (tip.iSubItem == 2 ? "参与缩水的条件数" : "") : row.problem);
      if (!text.empty()) lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
      return 0;
    }
    if (h.code == NM_CUSTOMDRAW) return drawSetRow(h);
    return 0;
  });
  onCommand(save, [this](WORD code) {
    if (code == BN_CLICKED) saveAsked();
  });
  onCommand(open, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string name = selectedSet();
    if (name.empty()) {
      openAsked();
    } else {
      openSet(name);
    }
  });
  onCommand(rename, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string name = selectedSet();
    if (name.empty()) return fail(kNoSelection);
    if (auto to = dialogs_.askText("新名称：", name)) renameSet(name, *to);
  });
  onCommand(remove, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string name = selectedSet();
    if (name.empty()) return fail(kNoSelection);
    if (dialogs_.confirm("删除方案「" + name + "」吗？")) removeSet(name);
  });
  onCommand(import, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string file = dialogs_.openFile("导入条件文件", "条件文件 (*.json)|*.json|所有文件 (*.*)|*.*");
    if (!file.empty()) importSet(pathFromUtf8(file));
  });
  onCommand(exportButton, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string name = selectedSet();
    if (name.empty()) return fail(kNoSelection);
    const std::string file = dialogs_.saveFile("导出条件文件", name + ".json", "条件文件 (*.json)|*.json");
    if (!file.empty()) exportSet(name, pathFromUtf8(file));
  });
}

LRESULT AnalysisPage::drawSetRow(const NMHDR& header) {
  auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
      const bool unreadable = row < setRows_.size() && !setRows_[row].problem.empty();
      draw.clrText = unreadable && draw.iSubItem == 2 ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void AnalysisPage::refreshSets() {
  const std::string selected = selectedSet();
  SendMessageW(sets_, LVM_DELETEALLITEMS, 0, 0);
  setRows_.clear();
  for (const auto& e : store_->list()) {
    const int row = static_cast<int>(setRows_.size());
    setRows_.push_back({e.name, e.problem});
    setListCell(sets_, row, 0, e.name);
    setListCell(sets_, row, 1, localTimeText(e.saved));
    setListCell(sets_, row, 2, e.problem.empty() ? std::to_string(e.rowsTakingPart) : "无法读取");
  }
  fitColumns(sets_, 0);
  if (!selected.empty()) select(selected);
}

void AnalysisPage::select(const std::string& name) {
  for (std::size_t i = 0; i < setRows_.size(); ++i) {
    if (setRows_[i].name != name) continue;
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(sets_, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
    SendMessageW(sets_, LVM_ENSUREVISIBLE, i, FALSE);
  }
}

std::string AnalysisPage::selectedSet() const {
  const auto at = SendMessageW(sets_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  return at >= 0 && static_cast<std::size_t>(at) < setRows_.size() ? setRows_[static_cast<std::size_t>(at)].name
                                                                     : std::string();
}

void AnalysisPage::fail(const std::string& text) {
  statusFailed_ = true;
  setTextOf(status_, text);
  InvalidateRect(status_, nullptr, TRUE);
  dialogs_.message(text, false);
}

void AnalysisPage::status(const std::string& text) {
  statusFailed_ = false;
  setTextOf(status_, text);
  InvalidateRect(status_, nullptr, TRUE);
}

void AnalysisPage::saveAsked() {
  const std::string selected = selectedSet();
  if (auto name = dialogs_.askText("方案名称：", selected.empty() ? std::string("方案1") : selected))
    saveSet(trimmed(*name));
}

void AnalysisPage::openAsked() {
  std::vector<std::string> names;
  for (const auto& e : store_->list()) names.push_back(e.name);
  if (names.empty()) return fail("还没有保存的方案：先用“保存”（Ctrl+S）把面板存为方案。");
  if (auto name = dialogs_.askItem("打开方案：", names)) openSet(*name);
}

bool AnalysisPage::saveSet(const std::string& name) {
  if (auto problem = ConditionSetStore::nameProblem(name)) {
    fail("方案名称不能用：" + *problem);
    return false;
  }
  bool replace = false;
  for (const auto& e : store_->list()) {
    if (e.name == name) {
      if (!dialogs_.confirm("方案「" + name + "」已经存在，替换它吗？")) return false;
      replace = true;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(store_->folder(), ec);
  const Outcome done = store_->save(name, panel_.core().conditions(), replace);
  if (!done.ok()) {
    fail("保存失败：" + done.error);
    return false;
  }
  refreshSets();
  select(name);
  status("已保存方案「" + name + "」");
  if (setsChanged) setsChanged();
  return true;
}

bool AnalysisPage::openSet(const std::string& name) {
  LoadedConditions loaded = store_->load(name);
  if (!loaded.conditions) {
    fail("方案「" + name + "」无法打开：" + loaded.error);
    return false;
  }
  // The boxes get the texts exactly as written, so 做号 gives what the command
  // line gives for the same file (full-width digits included, which only separate).
  panel_.core().setConditions(*loaded.conditions);
  status("已打开方案「" + name + "」");
  refresh();
  return true;
}

bool AnalysisPage::renameSet(const std::string& from, const std::string& to) {
  const std::string target = trimmed(to);
  const Outcome done = store_->rename(from, target);
  if (!done.ok()) {
    fail("重命名失败：" + done.error);
    return false;
  }
  refreshSets();
  status("方案「" + from + "」改名为「" + target + "」");
  if (setsChanged) setsChanged();
  return true;
}

bool AnalysisPage::removeSet(const std::string& name) {
  const Outcome done = store_->remove(name);
  if (!done.ok()) {
    fail("删除失败：" + done.error);
    return false;
  }
  refreshSets();
  status("已删除方案「" + name + "」");
  if (setsChanged) setsChanged();
  return true;
}

bool AnalysisPage::importSet(const std::filesystem::path& file) {
  const std::string name = pathToUtf8(file.stem());
  // Read first: a refused file is neither kept nor opened.
  LoadedConditions loaded = loadConditionFile(file);
  if (!loaded.conditions) {
    fail("文件“" + pathToUtf8(file.filename()) + "”无法导入：" + loaded.error);
    return false;
  }
  bool replace = false;
  for (const auto& e : store_->list()) {
    if (e.name == name) {
      if (!dialogs_.confirm("方案「" + name + "」已经存在，用导入的文件替换它吗？")) return false;
      replace = true;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(store_->folder(), ec);
  const Outcome done = store_->importFile(file, name, replace);
  if (!done.ok()) {
    fail("导入失败：" + done.error);
    return false;
  }
  refreshSets();
  if (setsChanged) setsChanged();
  select(name);
  return openSet(name);
}

bool AnalysisPage::exportSet(const std::string& name, const std::filesystem::path& file) {
  const Outcome done = store_->exportFile(name, file);
  if (!done.ok()) {
    fail("导出失败：" + done.error);
    return false;
  }
  status("方案「" + name + "」已导出到 " + pathToUtf8(std::filesystem::path(file).make_preferred()));
  return true;
}

// ---- The report --------------------------------------------------------------

void AnalysisPage::buildReport() {
  addGroup("框条件报告", "条件报告", 284, 4, 386, 542);
  report_ = add("表格条件报告", WC_LISTVIEWW, "", kListStyle, 292, 22, 370, 366, WS_EX_CLIENTEDGE);
  SendMessageW(report_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (std::size_t c = 0; c < kReportColumns.size(); ++c) {
    addListColumn(report_, static_cast<int>(c), std::string(kReportColumns[c]), 60, c == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT);
  }
  addToolTip(report_, "红色：单独保留号码最少的条件，最容易错杀");
  levels_ = add("文本级别报告", WC_EDITW, "", kTextStyle | ES_READONLY, 292, 394, 370, 112, WS_EX_CLIENTEDGE);
  final_ = addLabel("标签报告结果", "", 292, 516, 298, 20);
  SendMessageW(final_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
  HWND again = addButton("按钮刷新报告", "刷新", 596, 514, 66, 24);
  onCommand(again, [this](WORD code) {
    if (code == BN_CLICKED) refresh();
  });
  onNotify(report_, [this](const NMHDR& h) -> LRESULT {
    if (h.code == NM_CUSTOMDRAW) return drawReportRow(h);
    return 0;
  });
}

LRESULT AnalysisPage::drawReportRow(const NMHDR& header) {
  auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      // The riskiest row on light red, rows that take no part in grey.
      const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
      const int mark = row < reportMarks_.size() ? reportMarks_[row] : 0;
      draw.clrText = mark == 2 ? kIdleColour : GetSysColor(COLOR_WINDOWTEXT);
      draw.clrTextBk = mark == 1 ? kRiskyColour : GetSysColor(COLOR_WINDOW);
      // Selection would hide the colours; the table is read, not chosen from.
      draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void AnalysisPage::showReport() {
  const ConditionReport report = conditionReport(*analysis_);
  SendMessageW(report_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(report_, LVM_DELETEALLITEMS, 0, 0);
  reportMarks_.clear();
  for (std::size_t r = 0; r < report.rows.size(); ++r) {
    const ReportRow& row = report.rows[r];
    for (std::size_t c = 0; c < row.cells.size(); ++c) setListCell(report_, static_cast<int>(r), static_cast<int>(c), row.cells[c]);
    reportMarks_.push_back(row.riskiest ? 1 : !row.takesPart ? 2 : 0);
  }
  fitColumns(report_, static_cast<int>(kReportColumns.size()) - 1);
  SendMessageW(report_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(report_, nullptr, TRUE);

  std::string lines;
  for (const ReportLevel& level : report.levels) lines += (lines.empty() ? "" : "\n") + level.text;
  if (lines.empty()) lines = "没有条件参与缩水。";
  setTextOf(levels_, lines);
  setTextOf(final_, report.finalLine);
}

// ---- One number's verdict ------------------------------------------------------

void AnalysisPage::buildVerdict() {
  addGroup("框号码诊断", "号码为何被淘汰", 4, 278, 276, 268);
  addLabel("标签诊断号码", "号码：", 12, 302, 40, 18);
  typed_ = add("编辑框诊断号码", WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, 54, 299, 144, 22, WS_EX_CLIENTEDGE);
  SendMessageW(typed_, EM_SETLIMITTEXT, 8, 0);
  setHint(typed_, "如 37 或 7");
  onEnter(typed_, [this] { explain(textOf(typed_)); });
  HWND go = addButton("按钮诊断", "诊断", 204, 298, 68, 24);
  verdict_ = add("文本诊断结果", WC_EDITW, "", kTextStyle | ES_READONLY, 12, 328, 260, 210, WS_EX_CLIENTEDGE);
  onCommand(go, [this](WORD code) {
    if (code == BN_CLICKED) explain(textOf(typed_));
  });
}

void AnalysisPage::explain(const std::string& typed) {
  if (textOf(typed_) != typed) setTextOf(typed_, typed);
  const auto number = parseTypedNumber(typed);
  if (!number) {
    explained_.reset();
    setTextOf(verdict_, "请输入一个号码：00 到 99，一位数如 7 即 07。");
    return;
  }
  explained_ = number;
  *analysis_ = analyse(panel_.core().conditions());
  setTextOf(verdict_, verdictText(explainNumber(*analysis_, *number)));
}

// ---- The base set ------------------------------------------------------------

void AnalysisPage::buildBase() {
  addGroup("框大底", "大底", 674, 4, 232, 542);
  base_ = add("编辑框大底", WC_EDITW, "", kTextStyle | ES_WANTRETURN, 682, 22, 216, 150, WS_EX_CLIENTEDGE);
  SendMessageW(base_, EM_SETLIMITTEXT, 0, 0);
  setHint(base_, "粘贴或导入号码，空格、逗号或换行分隔");
  HWND import = addButton("按钮导入大底", "导入", 682, 178, 48, 24);
  HWND fromResult = addButton("按钮结果作大底", "本轮结果作大底", 734, 178, 110, 24);
  HWND clear = addButton("按钮清空大底", "清空", 848, 178, 50, 24);
  baseCount_ = add("标签大底", WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 682, 208, 216, 44);
  intersection_ = add("编辑框大底交集", WC_EDITW, "", kTextStyle | ES_READONLY, 682, 256, 216, 250, WS_EX_CLIENTEDGE);
  layout_ = add("组合框导出格式", WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 682, 514, 96, 200);
  for (const wchar_t* item : {L"空格分隔", L"一行一个"}) SendMessageW(layout_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageW(layout_, CB_SETCURSEL, 0, 0);
  HWND copy = addButton("按钮复制交集", "复制", 782, 514, 56, 24);
  HWND exportButton = addButton("按钮导出交集", "导出", 842, 514, 56, 24);

  onCommand(base_, [this](WORD code) {
    if (code == EN_CHANGE) showBase();
  });
  onCommand(clear, [this](WORD code) {
    if (code == BN_CLICKED) setBaseText({});
  });
  onCommand(fromResult, [this](WORD code) {
    if (code == BN_CLICKED) useResultAsBase();
  });
  onCommand(import, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string file = dialogs_.openFile("导入大底", "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*");
    if (file.empty()) return;
    FileRead read = readFileLimited(pathFromUtf8(file), kMaxBaseFileBytes);
    if (!read.bytes) return dialogs_.message("无法读取大底文件：" + read.error, false);
    if (auto why = notTextReason(*read.bytes)) return dialogs_.message("无法读取大底文件：" + *why, false);
    setBaseText(*read.bytes);
  });
  onCommand(copy, [this](WORD code) {
    if (code == BN_CLICKED) copyIntersection();
  });
  onCommand(exportButton, [this](WORD code) {
    if (code != BN_CLICKED) return;
    const std::string file = dialogs_.saveFile("导出号码", "大底结果.txt", "文本文件 (*.txt)|*.txt");
    if (!file.empty()) exportIntersection(pathFromUtf8(file));
  });
}

void AnalysisPage::setBaseText(const std::string& text) {
  // A multi-line box does not tell its own WM_SETTEXT.
  setTextOf(base_, text);
  showBase();
}

bool AnalysisPage::useResultAsBase() {
  HWND result = panel_.control("编辑框缩水结果");
  const NumberListReading reading = readNumberList(result ? textOf(result) : std::string());
  if (reading.numbers.none()) {
    dialogs_.message("本轮还没有结果：先在“二星做号”页做号。", false);
    return false;
  }
  setBaseText(formatNumbers(reading.numbers));
  return true;
}

void AnalysisPage::showBase() {
  const NumberListReading base = readNumberList(textOf(base_));
  const NumberSet both = base.numbers & analysis_->survivors;
  setTextOf(baseCount_, baseSetLine(base, analysis_->survivors));
  setTextOf(intersection_, base.numbers.none() ? std::string() : formatNumbers(both));
}

std::string AnalysisPage::intersectionText() const {
  const NumberSet both = readNumberList(textOf(base_)).numbers & analysis_->survivors;
  const bool lines = SendMessageW(layout_, CB_GETCURSEL, 0, 0) == 1;
  return formatNumbers(both, lines ? NumberLayout::Lines : NumberLayout::Blanks);
}

bool AnalysisPage::copyIntersection() {
  if (dialogs_.putOnClipboard(intersectionText())) return true;
  dialogs_.message("复制失败：剪贴板被其他程序占用，请稍后再试。", false);
  return false;
}

bool AnalysisPage::exportIntersection(const std::filesystem::path& file) {
  const Outcome done = atomicWriteFile(file, intersectionText());
  if (!done.ok()) {
    dialogs_.message("导出失败：" + done.error, false);
    return false;
  }
  return true;
}

}  // namespace twostar::win32
