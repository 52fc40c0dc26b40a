/*
 * The Win32 side of the analysis page builds four groups of native controls: the saved sets with
 * their buttons and status line, one number's verdict, the condition report with its levels text,
 * and the base set with its intersection. It wires each control's events to a SetsPresenter or
 * AnalysisPresenter flow, and the presenters answer through the SetsView and AnalysisView methods,
 * which fill the lists and boxes. setRows_ and reportMarks_ keep per-row data that notifications
 * and custom draw read by row index, so they are replaced together with the list rows.
 * WM_CTLCOLORSTATIC colours the status line red on failure and keeps the read-only boxes white.
 */
#include "twostar/win32/analysis_page.h"

#include <commctrl.h>

#include <algorithm>

#include "twostar/pages/analysis_texts.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

namespace a = pages::analysis;

// Background of the riskiest report row.
constexpr COLORREF kRiskyColour = RGB(255, 205, 205);
// Text colour of report rows that take no part.
constexpr COLORREF kIdleColour = RGB(128, 128, 128);
// Status line text colour while statusFailed_ is set.
constexpr COLORREF kFailureColour = RGB(0xc0, 0, 0);

// Copies a string_view caption into the std::string that add, addButton and addToolTip take.
std::string text(std::string_view s) { return std::string(s); }

// Every column of a report list as wide as its title and its cells; column
// `stretch` also takes what is left of the list's width.
void fitColumns(HWND list, int stretch) {
  // Measures with the list's own font, so widths follow the DPI-scaled font. For example, a 40 px
  // title and a longest cell of 70 px give a width of 70 + 16 = 86.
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
    // One 512-character buffer is reused for the title and for every cell of the column; longer
    // text is measured truncated.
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
      // Cleared before each read so that a cell that yields no text measures as empty rather than
      // as the previous cell.
      text[0] = L'\0';
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
      width = std::max(width, widthOf(text));
    }
    widths.push_back(width);
  }
  // The list's DC gets its previous font back before it is released.
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  RECT client;
  GetClientRect(list, &client);
  int others = 0;
  // Sum of every column except `stretch`. For example, with a client width of 300 and others
  // summing to 180, the stretch column becomes max(its own width, 120).
  for (int c = 0; c < columns; ++c) others += c == stretch ? 0 : widths[static_cast<std::size_t>(c)];
  // A `stretch` out of range (such as -1) stretches nothing; each column only fits its contents.
  if (stretch >= 0 && stretch < columns) {
    int& w = widths[static_cast<std::size_t>(stretch)];
    w = std::max(w, static_cast<int>(client.right) - others);
  }
  for (int c = 0; c < columns; ++c) SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), widths[static_cast<std::size_t>(c)]);
}

// Single selection lets selectedSet find at most one row, and no sortable header keeps list rows
// in the same order as setRows_ and reportMarks_.
constexpr DWORD kListStyle = WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD kTextStyle = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;

}  // namespace

AnalysisPage::AnalysisPage(HWND parent, const RECT& area, PanelWindow& panel, const std::filesystem::path& setsFolder,
                           pages::Dialogs& dialogs)
    : Page(parent, area, a::kPageName.data()),
      sets_(*this, dialogs, panel.core(), setsFolder),
      presenter_(*this, dialogs, panel.core()) {
  // The bold font is derived from the panel font at the system DPI; it must exist before
  // buildReport hands it to the final line.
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
  // After a set is opened the panel's conditions have changed, so the report is worked out again.
  sets_.opened = [this] { presenter_.refresh(); };
  sets_.setsChanged = [this] {
    if (setsChanged) setsChanged();
  };
  // Fills the sets list and the report once, after every control exists.
  sets_.refresh();
  presenter_.refresh();
}

// The page owns the bold font and the white brush it made in the constructor.
AnalysisPage::~AnalysisPage() {
  if (boldFont_) DeleteObject(boldFont_);
  if (whiteBrush_) DeleteObject(whiteBrush_);
}

void AnalysisPage::shown() { presenter_.refresh(); }

// A hidden page skips the refresh; shown() refreshes when its tab is brought forward.
void AnalysisPage::runFinished() {
  if (isShown()) presenter_.refresh();
}

LRESULT AnalysisPage::message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC) {
    HWND child = reinterpret_cast<HWND>(lParam);
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (child == c_.status) {
      // The default brush is kept and only the text colour changes, read from statusFailed_ at
      // paint time.
      const LRESULT brush = DefWindowProcW(handle(), message, wParam, lParam);
      SetTextColor(dc, statusFailed_ ? kFailureColour : GetSysColor(COLOR_WINDOWTEXT));
      return brush;
    }
    // Read-only edit boxes ask through WM_CTLCOLORSTATIC, which would otherwise give them the
    // page's background.
    if (child == c_.verdict || child == c_.levels || child == c_.intersection) {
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
  // Every set button is 84 x 24 at 96 DPI and gets a tool tip only when its text has one.
  const auto button = [this](const pages::ControlText& t, int x, int y) {
    HWND b = addButton(t.name.data(), text(t.caption), x, y, 84, 24);
    if (!t.toolTip.empty()) addToolTip(b, text(t.toolTip));
    return b;
  };
  addGroup(a::kSetsGroup.name.data(), text(a::kSetsGroup.caption), 4, 4, 276, 270);
  // Columns start at 100 px, or 50 px for column 2 (conditions), until fitColumns resizes them.
  c_.setList = add(a::kSetsList.name.data(), WC_LISTVIEWW, "", kListStyle, 12, 22, 260, 150, WS_EX_CLIENTEDGE);
  SendMessageW(c_.setList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  for (std::size_t i = 0; i < a::kSetsColumns.size(); ++i)
    addListColumn(c_.setList, static_cast<int>(i), text(a::kSetsColumns[i]), i == 2 ? 50 : 100);
  HWND save = button(a::kSaveSet, 12, 178);
  HWND open = button(a::kOpenSet, 100, 178);
  HWND rename = button(a::kRenameSet, 188, 178);
  HWND remove = button(a::kRemoveSet, 12, 206);
  HWND import = button(a::kImportSet, 100, 206);
  HWND exportButton = button(a::kExportSet, 188, 206);
  // SS_EDITCONTROL wraps the status text as an edit box would; 32 px holds about two lines.
  c_.status = add(a::kSetsStatus.name.data(), WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 12, 236, 260, 32);

  onNotify(c_.setList, [this](NMHDR& h) -> LRESULT {
    if (h.code == NM_DBLCLK) {
      const auto& activate = notificationAs<NMITEMACTIVATE>(h);
      // The index is checked against setRows_ because a double click on empty space reports -1.
      if (activate.iItem >= 0 && static_cast<std::size_t>(activate.iItem) < setRows_.size())
        sets_.open(setRows_[static_cast<std::size_t>(activate.iItem)].name);
      return 0;
    }
    if (h.code == LVN_GETINFOTIPW) {
      // An unreadable set shows the reader's reason.
      auto& tip = notificationAs<NMLVGETINFOTIPW>(h);
      if (tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= setRows_.size() || !tip.pszText || tip.cchTextMax <= 0)
        return 0;
      const pages::SetRow& row = setRows_[static_cast<std::size_t>(tip.iItem)];
      // A row's problem is shown in every column; a readable row shows kConditionsTip over column
      // 2 only, and no tip elsewhere.
      const std::wstring tipText =
          wide(row.problem.empty() ? (tip.iSubItem == 2 ? text(a::kConditionsTip) : std::string()) : row.problem);
      // lstrcpynW cuts the tip to the buffer the list gave, terminator included.
      if (!tipText.empty()) lstrcpynW(tip.pszText, tipText.c_str(), tip.cchTextMax);
      return 0;
    }
    return 0;
  });
  onCustomDraw(c_.setList, [this](NMLVCUSTOMDRAW& draw) { return drawSetRow(draw); });
  // Binds a SetsPresenter member flow to a button's click, calling it on sets_.
  const auto click = [this](HWND b, void (pages::SetsPresenter::*flow)()) {
    onClick(b, [this, flow] { (sets_.*flow)(); });
  };
  click(save, &pages::SetsPresenter::saveAsked);
  click(open, &pages::SetsPresenter::openClicked);
  click(rename, &pages::SetsPresenter::renameClicked);
  click(remove, &pages::SetsPresenter::removeClicked);
  click(import, &pages::SetsPresenter::importClicked);
  click(exportButton, &pages::SetsPresenter::exportClicked);
}

// Asks for item, then subitem notifications, so colour can be chosen per column. The text colour
// is set for every column, red only for column 2 of an unreadable set.
LRESULT AnalysisPage::drawSetRow(NMLVCUSTOMDRAW& draw) {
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

void AnalysisPage::showSets(const std::vector<pages::SetRow>& rows, const std::string& selected) {
  // Clears the old rows, then replaces setRows_ so row indices match the new list.
  SendMessageW(c_.setList, LVM_DELETEALLITEMS, 0, 0);
  setRows_ = rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    setListCell(c_.setList, row, 0, rows[i].name);
    setListCell(c_.setList, row, 1, rows[i].saved);
    setListCell(c_.setList, row, 2, rows[i].conditions);
  }
  // Column 0, the set's name, takes the list's spare width.
  fitColumns(c_.setList, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // An empty `selected` selects nothing; otherwise each row named `selected` is selected,
    // focused and scrolled into view.
    if (selected.empty() || rows[i].name != selected) continue;
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(c_.setList, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
    SendMessageW(c_.setList, LVM_ENSUREVISIBLE, i, FALSE);
  }
}

std::string AnalysisPage::selectedSet() {
  // Searching from -1 finds the first selected row; with none selected, -1 yields an empty name.
  const auto at = SendMessageW(c_.setList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  return at >= 0 && static_cast<std::size_t>(at) < setRows_.size() ? setRows_[static_cast<std::size_t>(at)].name
                                                                     : std::string();
}

void AnalysisPage::showStatus(const std::string& line, bool failed) {
  // The flag is stored before the repaint so that WM_CTLCOLORSTATIC picks the new colour.
  statusFailed_ = failed;
  setTextOf(c_.status, line);
  InvalidateRect(c_.status, nullptr, TRUE);
}

// ---- The report --------------------------------------------------------------

void AnalysisPage::buildReport() {
  addGroup(a::kReportGroup.name.data(), text(a::kReportGroup.caption), 284, 4, 386, 542);
  c_.report = add(a::kReportTable.name.data(), WC_LISTVIEWW, "", kListStyle, 292, 22, 370, 366, WS_EX_CLIENTEDGE);
  SendMessageW(c_.report, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (std::size_t c = 0; c < kReportColumns.size(); ++c) {
    // Column 3 is right-aligned; the 60 px widths are replaced by fitColumns in showReport.
    addListColumn(c_.report, static_cast<int>(c), text(kReportColumns[c]), 60, c == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT);
  }
  addToolTip(c_.report, text(a::kReportTable.toolTip));
  c_.levels = add(a::kLevelsText.name.data(), WC_EDITW, "", kTextStyle | ES_READONLY, 292, 394, 370, 112, WS_EX_CLIENTEDGE);
  c_.finalLine = addLabel(a::kReportFinal.name.data(), "", 292, 516, 298, 20);
  // FALSE: no redraw is needed, since the label is still empty.
  SendMessageW(c_.finalLine, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
  HWND again = addButton(a::kRefreshReport.name.data(), text(a::kRefreshReport.caption), 596, 514, 66, 24);
  onClick(again, [this] { presenter_.refresh(); });
  onCustomDraw(c_.report, [this](NMLVCUSTOMDRAW& draw) { return drawReportRow(draw); });
}

LRESULT AnalysisPage::drawReportRow(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    // The colours come from reportMarks_; rows past its end are plain. For example, a mark of 1
    // gives window text on light red.
    case CDDS_ITEMPREPAINT: {
      // The riskiest row on light red, rows that take no part in grey.
      const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
      const int mark = row < reportMarks_.size() ? reportMarks_[row] : 0;
      draw.clrText = mark == 2 ? kIdleColour : GetSysColor(COLOR_WINDOWTEXT);
      draw.clrTextBk = mark == 1 ? kRiskyColour : GetSysColor(COLOR_WINDOW);
      // Selection would hide the colours; the table is read, not chosen from.
      draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
      // CDRF_NEWFONT makes the list use the colours set above.
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void AnalysisPage::showReport(const ConditionReport& report, const std::string& levels) {
  // Redraw is off while every cell is rewritten; after it is turned back on, InvalidateRect
  // repaints once.
  SendMessageW(c_.report, WM_SETREDRAW, FALSE, 0);
  SendMessageW(c_.report, LVM_DELETEALLITEMS, 0, 0);
  reportMarks_.clear();
  for (std::size_t r = 0; r < report.rows.size(); ++r) {
    const ReportRow& row = report.rows[r];
    for (std::size_t c = 0; c < row.cells.size(); ++c)
      setListCell(c_.report, static_cast<int>(r), static_cast<int>(c), row.cells[c]);
    // Riskiest outranks not taking part: a riskiest row that takes no part is marked 1, not 2.
    reportMarks_.push_back(row.riskiest ? 1 : !row.takesPart ? 2 : 0);
  }
  // The last report column takes the spare width.
  fitColumns(c_.report, static_cast<int>(kReportColumns.size()) - 1);
  SendMessageW(c_.report, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(c_.report, nullptr, TRUE);
  setTextOf(c_.levels, levels);
  setTextOf(c_.finalLine, report.finalLine);
}

// ---- One number's verdict ------------------------------------------------------

void AnalysisPage::buildVerdict() {
  addGroup(a::kVerdictGroup.name.data(), text(a::kVerdictGroup.caption), 4, 278, 276, 268);
  addLabel(a::kTypedLabel.name.data(), text(a::kTypedLabel.caption), 12, 302, 40, 18);
  c_.typed = add(a::kTypedBox.name.data(), WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, 54, 299, 144, 22, WS_EX_CLIENTEDGE);
  // The typed box accepts at most 8 characters.
  SendMessageW(c_.typed, EM_SETLIMITTEXT, 8, 0);
  setHint(c_.typed, text(a::kTypedHint));
  // Enter in the box and the explain button run the same flow.
  onEnter(c_.typed, [this] { presenter_.explainTyped(); });
  HWND go = addButton(a::kExplain.name.data(), text(a::kExplain.caption), 204, 298, 68, 24);
  c_.verdict = add(a::kVerdictText.name.data(), WC_EDITW, "", kTextStyle | ES_READONLY, 12, 328, 260, 210, WS_EX_CLIENTEDGE);
  onClick(go, [this] { presenter_.explainTyped(); });
}

std::string AnalysisPage::typedNumber() { return textOf(c_.typed); }
void AnalysisPage::setTypedNumber(const std::string& typed) { setTextOf(c_.typed, typed); }
void AnalysisPage::showVerdict(const std::string& verdict) { setTextOf(c_.verdict, verdict); }

// ---- The base set ------------------------------------------------------------

void AnalysisPage::buildBase() {
  addGroup(a::kBaseGroup.name.data(), text(a::kBaseGroup.caption), 674, 4, 232, 542);
  // ES_WANTRETURN lets Enter put a line break in the base set instead of being passed on.
  c_.base = add(a::kBaseBox.name.data(), WC_EDITW, "", kTextStyle | ES_WANTRETURN, 682, 22, 216, 150, WS_EX_CLIENTEDGE);
  // A limit of 0 lifts the edit box's default text limit to its maximum.
  SendMessageW(c_.base, EM_SETLIMITTEXT, 0, 0);
  setHint(c_.base, text(a::kBaseHint));
  HWND import = addButton(a::kImportBase.name.data(), text(a::kImportBase.caption), 682, 178, 48, 24);
  HWND fromResult = addButton(a::kResultAsBase.name.data(), text(a::kResultAsBase.caption), 734, 178, 110, 24);
  HWND clear = addButton(a::kClearBase.name.data(), text(a::kClearBase.caption), 848, 178, 50, 24);
  c_.baseLine = add(a::kBaseLine.name.data(), WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 682, 208, 216, 44);
  c_.intersection =
      add(a::kIntersection.name.data(), WC_EDITW, "", kTextStyle | ES_READONLY, 682, 256, 216, 250, WS_EX_CLIENTEDGE);
  c_.layout = add(a::kLayoutChoice.name.data(), WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 682, 514,
                  96, 200);
  // The order of kLayouts fixes the indices: oneNumberALine treats index 1 as one number per line.
  for (std::string_view item : a::kLayouts)
    SendMessageW(c_.layout, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(text(item)).c_str()));
  // The first layout is chosen at start, so oneNumberALine is false until the user picks another.
  SendMessageW(c_.layout, CB_SETCURSEL, 0, 0);
  HWND copy = addButton(a::kCopyIntersection.name.data(), text(a::kCopyIntersection.caption), 782, 514, 56, 24);
  HWND exportButton =
      addButton(a::kExportIntersection.name.data(), text(a::kExportIntersection.caption), 842, 514, 56, 24);

  // Only EN_CHANGE is acted on; it comes from typing, not from setBaseText.
  onCommand(c_.base, [this](WORD code) {
    if (code == EN_CHANGE) presenter_.baseChanged();
  });
  const auto click = [this](HWND b, std::function<void()> flow) {
    // Each flow is moved into its click handler and called with no arguments.
    onClick(b, [flow = std::move(flow)] { flow(); });
  };
  click(clear, [this] { presenter_.clearBase(); });
  click(fromResult, [this] { presenter_.useResultAsBase(); });
  click(import, [this] { presenter_.importBaseClicked(); });
  click(copy, [this] { presenter_.copyIntersection(); });
  click(exportButton, [this] { presenter_.exportIntersectionClicked(); });
}

std::string AnalysisPage::baseText() { return textOf(c_.base); }

// A multi-line box does not tell its own WM_SETTEXT: the presenter shows the
// base set itself after setting it.
void AnalysisPage::setBaseText(const std::string& base) { setTextOf(c_.base, base); }

void AnalysisPage::showBase(const std::string& line, const std::string& intersection) {
  setTextOf(c_.baseLine, line);
  setTextOf(c_.intersection, intersection);
}

// Any other selection, including CB_ERR when none is chosen, means not one number a line.
bool AnalysisPage::oneNumberALine() { return SendMessageW(c_.layout, CB_GETCURSEL, 0, 0) == 1; }

}  // namespace twostar::win32
