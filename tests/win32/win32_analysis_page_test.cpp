// The Win32 page "方案与分析" under Wine, driven with window messages and
// scripted dialogs, compared with the storage and the engine's analysis.

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "random_panel.h"
#include "twostar/backtest.h"
#include "twostar/condition_file.h"
#include "twostar/panel/description.h"
#include "twostar/plain_inputs.h"
#include "twostar/report.h"
#include "twostar/rows.h"
#include "twostar/pages/analysis_presenter.h"
#include "twostar/storage.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"
#include "twostar/win32/main_window.h"

#include "scripted_dialogs.h"
#include "win32_test_helpers.h"

#include "page_fixtures.h"
#include "test_files.h"

using namespace twostar;
using twostar::test::randomHistory;
using twostar::test::engineRun;
using twostar::test::samplePanel;
using twostar::test::slurp;
using twostar::test::spill;
using twostar::test::shownAs;
using twostar::wintest::listCell;
using twostar::wintest::placeOf;
using twostar::wintest::rowCount;
using twostar::win32::textOf;
using twostar::win32::utf8;
using twostar::win32::wide;

namespace {

class Win32AnalysisPage : public testing::Test {
 protected:
  void SetUp() override {
    data_ = twostar::test::ownTestFolder("方案 分析 ");
    std::filesystem::create_directories(data_ / "in");
    window_ = std::make_unique<win32::MainWindow>(engine_, data_, &dialogs_);
    window_->panel()->showMessage = [this](const std::string& text, const std::string&, bool ok) {
      dialogs_.message(text, ok);
    };
    ShowWindow(window_->handle(), SW_SHOWNA);
    win32::processPendingMessages();
  }
  void TearDown() override {
    SetKeyboardState(std::array<BYTE, 256>{}.data());
    window_.reset();
    win32::processPendingMessages();
  }

  win32::AnalysisPage& page() { return *window_->analysisPage(); }
  panel::Panel& core() { return window_->panel()->core(); }
  HWND get(const char* name) {
    HWND w = page().control(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void click(const char* name) { click(get(name)); }
  void click(HWND w) {
    SendMessageW(w, BM_CLICK, 0, 0);
    win32::processPendingMessages();
  }
  void generate() { click(window_->panel()->control("按钮做号")); }
  std::string resultText() { return textOf(window_->panel()->control("编辑框缩水结果")); }
  void type(HWND w, const std::string& text) {
    SetFocus(w);
    SendMessageW(w, EM_SETSEL, 0, -1);
    SendMessageW(w, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : wide(text)) SendMessageW(w, WM_CHAR, c, 0);
    win32::processPendingMessages();
  }
  // A paste into a box: the box tells its change as typing does.
  void paste(HWND w, const std::string& text) {
    SendMessageW(w, EM_SETSEL, 0, -1);
    SendMessageW(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(win32::withCrLf(wide(text)).c_str()));
    win32::processPendingMessages();
  }
  void selectRow(HWND list, int row) {
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
  // A key through the message loop's filters, as the program's loop offers it.
  void pressKey(HWND w, WPARAM key, bool control = false, bool shift = false) {
    std::array<BYTE, 256> keys{};
    if (control) keys[VK_CONTROL] = 0x80;
    if (shift) keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys.data());
    MSG msg = {w, WM_KEYDOWN, key, 0, 0, {0, 0}};
    if (!window_->handleKeys(msg) && !win32::handlePanelKeys(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    SetKeyboardState(std::array<BYTE, 256>{}.data());
    win32::processPendingMessages();
  }
  // The colours a list's custom drawing gives row `row`: text and background.
  std::pair<COLORREF, COLORREF> drawnColours(HWND list, int row, int column = 0) {
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = list;
    draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    const LRESULT pre = SendMessageW(page().handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    EXPECT_TRUE(pre & CDRF_NOTIFYITEMDRAW);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.clrText = draw.clrTextBk = RGB(1, 2, 3);
    const LRESULT item = SendMessageW(page().handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    if (item & CDRF_NOTIFYSUBITEMDRAW) {
      draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      draw.iSubItem = column;
      SendMessageW(page().handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    }
    return {draw.clrText, draw.clrTextBk};
  }
  COLORREF statusColour() {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(page().handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(get("标签方案状态")));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
  }

  EngineData engine_;
  std::filesystem::path data_;
  test::ScriptedDialogs dialogs_;
  std::vector<std::string>& messages_ = dialogs_.messages;
  std::unique_ptr<win32::MainWindow> window_;
};

// The set buttons, the list and the status line reach the set flows and show
// what they give: cells, selection, colours and tips.
TEST_F(Win32AnalysisPage, SetControlsShowTheSets) {
  HWND list = get("列表方案");
  const Conditions sample = samplePanel();
  core().setConditions(sample);
  dialogs_.answers = {"早盘"};
  click("按钮保存方案");
  ASSERT_EQ(rowCount(list), 1);
  EXPECT_EQ(listCell(list, 0, 0), "早盘");
  EXPECT_EQ(listCell(list, 0, 1).size(), std::string("2026-01-01 00:00").size()) << listCell(list, 0, 1);
  EXPECT_EQ(listCell(list, 0, 2), std::to_string(rowsTakingPart(sample)));
  EXPECT_EQ(textOf(get("标签方案状态")), "已保存方案「早盘」");
  EXPECT_EQ(page().selectedSet(), "早盘");
  EXPECT_FALSE(page().statusFailed());

  // 打开 opens the selected set; a double-click on the row does too.
  core().setConditions(Conditions{});
  generate();
  click("按钮打开方案");
  EXPECT_EQ(core().conditions(), sample);
  EXPECT_EQ(resultText(), "");
  core().setConditions(Conditions{});
  RECT r = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  win32::processPendingMessages();
  EXPECT_EQ(core().conditions(), sample);

  // Rename, export and delete work on the selected set; the history page follows.
  int changes = 0;
  page().setsChanged = [&] { ++changes; };
  dialogs_.answers = {"晚盘"};
  click("按钮重命名方案");
  ASSERT_EQ(rowCount(list), 1);
  EXPECT_EQ(listCell(list, 0, 0), "晚盘");
  EXPECT_EQ(page().selectedSet(), "晚盘");
  EXPECT_EQ(changes, 1);
  dialogs_.fileAnswer = pathToUtf8(data_ / pathFromUtf8("in/共享.json"));
  click("按钮导出方案");
  EXPECT_EQ(parseConditionFile(slurp(pathFromUtf8(dialogs_.fileAnswer))).conditions, std::optional<Conditions>(sample));
  click("按钮删除方案");
  EXPECT_EQ(dialogs_.questions.back(), "删除方案「晚盘」吗？");
  EXPECT_EQ(rowCount(list), 0);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(messages_.empty()) << messages_[0];

  // A failure is drawn red.
  click("按钮重命名方案");
  EXPECT_EQ(messages_, std::vector<std::string>{"fail:请先在列表中选中一个方案。"});
  EXPECT_EQ(textOf(get("标签方案状态")), "请先在列表中选中一个方案。");
  EXPECT_TRUE(page().statusFailed());
  EXPECT_EQ(statusColour(), RGB(0xc0, 0, 0));

  // 导入文件 keeps a file and opens it; a set the reader refuses is listed
  // red in its third column and tells why on pointing.
  spill(data_ / pathFromUtf8("坏.json"), R"({"shape": {"colour": 1}})");
  const auto file = data_ / pathFromUtf8("in/好.json");
  spill(file, R"({"danGroup": {"rows": [{"danText": "3 8"}]}})");
  dialogs_.fileAnswer = pathToUtf8(file);
  click("按钮导入方案");
  EXPECT_EQ(core().conditions().danGroup.rows[0].danText, "3 8");
  ASSERT_EQ(rowCount(list), 2);
  EXPECT_EQ(page().selectedSet(), "好");
  EXPECT_EQ(listCell(list, 0, 2), "无法读取");
  EXPECT_EQ(drawnColours(list, 0, 2).first, RGB(255, 0, 0));
  EXPECT_NE(drawnColours(list, 0, 0).first, RGB(255, 0, 0));
  EXPECT_NE(drawnColours(list, 1, 2).first, RGB(255, 0, 0));
  const auto tipOf = [&](int row, int column) {
    wchar_t tip[1024] = {};
    NMLVGETINFOTIPW info = {};
    info.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), LVN_GETINFOTIPW};
    info.pszText = tip;
    info.cchTextMax = 1024;
    info.iItem = row;
    info.iSubItem = column;
    SendMessageW(page().handle(), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    return utf8(tip);
  };
  EXPECT_EQ(tipOf(0, 0), "shape.colour：不是认识的键");
  EXPECT_EQ(tipOf(1, 2), "参与缩水的条件数");
  EXPECT_EQ(tipOf(1, 0), "");
}

// The report table shows the presenter's report, riskiest rows coloured, and
// follows the panel when 刷新 is clicked, after a run and when shown.
TEST_F(Win32AnalysisPage, ReportShowsTheAnalysis) {
  window_->showPage(1);
  HWND table = get("表格条件报告");
  test::RandomPanel random(11);
  int risky = 0, idle = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const Conditions c = shownAs(round == 0 ? samplePanel() : random.next());
    core().setConditions(c);
    click("按钮刷新报告");
    const ConditionReport report = conditionReport(analyse(c));
    ASSERT_EQ(rowCount(table), static_cast<int>(kPanelRows.size()));
    for (int r = 0; r < static_cast<int>(kPanelRows.size()); ++r) {
      const ReportRow& row = report.rows[static_cast<std::size_t>(r)];
      for (int col = 0; col < 5; ++col) EXPECT_EQ(listCell(table, r, col), row.cells[static_cast<std::size_t>(col)]);
      const auto [text, back] = drawnColours(table, r);
      EXPECT_EQ(back == RGB(255, 205, 205), row.riskiest) << r;
      EXPECT_EQ(text == RGB(128, 128, 128), !row.riskiest && !row.takesPart) << r;
      risky += row.riskiest;
      idle += !row.takesPart;
    }
    EXPECT_EQ(textOf(get("标签报告结果")), report.finalLine);
    const std::string levels = textOf(get("文本级别报告"));
    for (const ReportLevel& l : report.levels) EXPECT_NE(levels.find(l.text), std::string::npos) << l.text;
    if (report.levels.empty()) {
      EXPECT_EQ(levels, "没有条件参与缩水。");
    }
    // A run brings the page up to date.
    core().setConditions(Conditions{});
    generate();
    core().setConditions(c);
    generate();
    EXPECT_EQ(textOf(get("标签报告结果")), report.finalLine);
  }
  EXPECT_GT(risky, 0);
  EXPECT_GT(idle, 0);
  // The final line is bold.
  LOGFONTW font = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(get("标签报告结果"), WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_GE(font.lfWeight, FW_BOLD);

  // Shown again after the panel changed, the page is up to date without a click;
  // hidden, a run does not work it out.
  window_->showPage(0);
  core().setConditions(samplePanel());
  generate();
  EXPECT_NE(textOf(get("标签报告结果")), conditionReport(analyse(samplePanel())).finalLine);
  window_->showPage(1);
  EXPECT_EQ(textOf(get("标签报告结果")), conditionReport(analyse(samplePanel())).finalLine);
}

// The button and Enter explain the typed number; the verdict follows the panel.
TEST_F(Win32AnalysisPage, VerdictOfANumber) {
  const Conditions c = samplePanel();
  core().setConditions(c);
  window_->showPage(1);
  HWND typed = get("编辑框诊断号码");
  HWND verdict = get("文本诊断结果");
  const Analysis a = analyse(c);
  type(typed, "7");
  click("按钮诊断");
  EXPECT_EQ(textOf(verdict), verdictText(explainNumber(a, 7)));
  type(typed, " 37 ");
  pressKey(typed, VK_RETURN);
  EXPECT_EQ(textOf(verdict), verdictText(explainNumber(a, 37)));
  type(typed, "99");
  pressKey(typed, VK_RETURN);
  Conditions other = c;
  other.shape.sum.text.clear();
  core().setConditions(other);
  generate();
  EXPECT_EQ(textOf(verdict), verdictText(explainNumber(analyse(other), 99)));
  type(typed, "123");
  pressKey(typed, VK_RETURN);
  EXPECT_EQ(textOf(verdict), "请输入一个号码：00 到 99，一位数如 7 即 07。");
}

// The base set's box, buttons and layout choice reach the base-set flows;
// the line and the intersection follow the panel's current result.
TEST_F(Win32AnalysisPage, BaseSetControls) {
  const Conditions c = samplePanel();
  core().setConditions(c);
  generate();
  window_->showPage(1);
  HWND base = get("编辑框大底");
  HWND both = get("编辑框大底交集");
  HWND count = get("标签大底");
  const NumberSet result = readNumberList(engineRun(c).numbersText).numbers;
  const std::string pasted = "05 15，7\n99 123 0718 " + formatNumbers(result);
  paste(base, pasted);
  const NumberSet expected = readNumberList(pasted).numbers & result;
  ASSERT_TRUE(expected.any());
  EXPECT_EQ(textOf(both), formatNumbers(expected));
  EXPECT_EQ(textOf(count), pages::baseLine(readNumberList(pasted), result));

  click("按钮复制交集");
  EXPECT_EQ(dialogs_.clipboard, formatNumbers(expected));
  SendMessageW(get("组合框导出格式"), CB_SETCURSEL, 1, 0);
  dialogs_.fileAnswer = pathToUtf8(data_ / pathFromUtf8("in/交集.txt"));
  click("按钮导出交集");
  EXPECT_EQ(slurp(pathFromUtf8(dialogs_.fileAnswer)), formatNumbers(expected, NumberLayout::Lines));

  const auto file = data_ / pathFromUtf8("in/大底.txt");
  spill(file, "00 01 02 03 04 05 06 07 08 09\n");
  dialogs_.fileAnswer = pathToUtf8(file);
  click("按钮导入大底");
  EXPECT_EQ(textOf(base), "00 01 02 03 04 05 06 07 08 09\n");
  EXPECT_EQ(textOf(both), formatNumbers(readNumberList("00 01 02 03 04 05 06 07 08 09").numbers & result));
  click("按钮清空大底");
  EXPECT_EQ(textOf(base), "");
  EXPECT_EQ(textOf(both), "");
  EXPECT_EQ(textOf(count), "大底为空：面板结果不受大底限制。");
  click("按钮结果作大底");
  EXPECT_EQ(textOf(base), engineRun(c).numbersText);
  EXPECT_TRUE(messages_.empty());

  // Opening a set clears the result: the page no longer counts it.
  ASSERT_TRUE(page().sets().save("早盘"));
  ASSERT_TRUE(page().sets().open("早盘"));
  EXPECT_EQ(textOf(both), "");
  EXPECT_NE(textOf(count).find("本轮还没有结果"), std::string::npos) << textOf(count);
  click("按钮结果作大底");
  EXPECT_EQ(messages_, std::vector<std::string>{"fail:本轮还没有结果：先在“二星做号”页做号。"});
}

// Ctrl+S and Ctrl+O from the "二星做号" page and from this one.
TEST_F(Win32AnalysisPage, CtrlSAndCtrlOFromEveryPage) {
  window_->showPage(0);
  const Conditions sample = samplePanel();
  core().setConditions(sample);
  dialogs_.answers = {"快捷"};
  pressKey(window_->panel()->control("编辑框胆组1"), 'S', true);
  ASSERT_EQ(page().store().list().size(), 1u);
  EXPECT_EQ(page().store().list()[0].name, "快捷");
  EXPECT_EQ(dialogs_.prompts, std::vector<std::string>{"方案名称："});
  EXPECT_EQ(window_->currentPage(), 0);

  core().setConditions(Conditions{});
  dialogs_.answers = {"快捷"};
  pressKey(window_->panel()->control("编辑框二码"), 'O', true);
  EXPECT_EQ(dialogs_.offered, std::vector<std::string>{"快捷"});
  EXPECT_EQ(core().conditions(), sample);

  window_->showPage(1);
  core().setConditions(Conditions{});
  dialogs_.answers = {"快捷"};
  pressKey(get("编辑框大底"), 'O', true);
  EXPECT_EQ(core().conditions(), sample);
  // Without Ctrl the letter is typed.
  dialogs_.prompts.clear();
  pressKey(get("编辑框大底"), 'S');
  EXPECT_TRUE(dialogs_.prompts.empty());
}

// Tab and Shift+Tab go round the page's controls; no button takes Enter as default.
TEST_F(Win32AnalysisPage, TabGoesRoundThePageAndButtonsAreNoDefault) {
  window_->showPage(1);
  SetForegroundWindow(window_->handle());
  std::vector<HWND> stops;
  for (HWND w = GetNextDlgTabItem(page().handle(), nullptr, FALSE); w && stops.size() < 40;
       w = GetNextDlgTabItem(page().handle(), w, FALSE)) {
    if (!stops.empty() && w == stops.front()) break;
    stops.push_back(w);
  }
  const char* const order[] = {"列表方案",     "按钮保存方案", "按钮打开方案",   "按钮重命名方案", "按钮删除方案",
                               "按钮导入方案", "按钮导出方案", "编辑框诊断号码", "按钮诊断",       "文本诊断结果",
                               "表格条件报告", "文本级别报告", "按钮刷新报告",   "编辑框大底",     "按钮导入大底",
                               "按钮结果作大底", "按钮清空大底", "编辑框大底交集", "组合框导出格式", "按钮复制交集",
                               "按钮导出交集"};
  ASSERT_EQ(stops.size(), std::size(order));
  for (std::size_t i = 0; i < stops.size(); ++i) EXPECT_EQ(stops[i], get(order[i])) << order[i];

  SetFocus(get("编辑框大底"));
  pressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), get("按钮导入大底"));
  EXPECT_EQ(textOf(get("编辑框大底")), "");  // no tab typed into it
  pressKey(GetFocus(), VK_TAB, false, true);
  EXPECT_EQ(GetFocus(), get("编辑框大底"));
  SetFocus(get("按钮导出交集"));
  pressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), get("列表方案"));

  // Ctrl+Tab / Ctrl+PgDn go to the next page and Ctrl+Shift+Tab / Ctrl+PgUp
  // back, round the three, with the focus in the page shown.
  const struct {
    WPARAM key;
    bool shift;
    int page;
  } moves[] = {{VK_TAB, false, 2}, {VK_TAB, false, 0}, {VK_TAB, true, 2}, {VK_PRIOR, false, 1}, {VK_NEXT, false, 2}};
  for (const auto& move : moves) {
    pressKey(GetFocus(), move.key, true, move.shift);
    EXPECT_EQ(window_->currentPage(), move.page);
    HWND shown = move.page == 0 ? window_->panel()->handle() : move.page == 1 ? page().handle()
                                                                              : window_->historyPage()->handle();
    EXPECT_TRUE(IsChild(shown, GetFocus())) << move.page;
  }

  // Keys reach the pages from any message loop (a run's yield included), not
  // only from the program's own.
  window_->showPage(1);
  SetFocus(get("编辑框大底"));
  PostMessageW(get("编辑框大底"), WM_KEYDOWN, VK_TAB, 0);
  win32::processPendingMessages();
  EXPECT_EQ(GetFocus(), get("按钮导入大底"));

  // Back in the window after another one was active: the focus is where it was.
  window_->showPage(1);
  SetFocus(get("编辑框大底"));
  SendMessageW(window_->handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  SetFocus(nullptr);
  SendMessageW(window_->handle(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(GetFocus(), get("编辑框大底"));

  for (HWND w = GetWindow(page().handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(w, cls, 32);
    if (lstrcmpiW(cls, L"Button") == 0) {
      EXPECT_NE(GetWindowLongW(w, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    }
  }
  // Enter on a button of the page does not explain or open anything.
  messages_.clear();
  SetFocus(get("按钮打开方案"));
  pressKey(GetFocus(), VK_RETURN);
  EXPECT_TRUE(messages_.empty());
}

// The tips of the page's controls, found in the thread's tool-tip windows.
BOOL CALLBACK collectTips(HWND w, LPARAM data) {
  wchar_t cls[32] = {};
  GetClassNameW(w, cls, 32);
  if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0) reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
  return TRUE;
}

TEST_F(Win32AnalysisPage, ButtonsAndReportTellWhatTheyDo) {
  std::vector<HWND> tipWindows;
  EnumThreadWindows(GetCurrentThreadId(), collectTips, reinterpret_cast<LPARAM>(&tipWindows));
  const std::pair<const char*, const char*> tips[] = {
      {"按钮保存方案", "把面板存为方案（Ctrl+S）"},
      {"按钮打开方案", "把选中的方案填入面板（Ctrl+O）"},
      {"表格条件报告", "红色：单独保留号码最少的条件，最容易错杀"},
  };
  for (const auto& [name, tip] : tips) {
    std::string found;
    for (HWND tipWindow : tipWindows) {
      wchar_t text[128] = {};
      TOOLINFOW info = {};
      info.cbSize = sizeof info;
      info.hwnd = page().handle();
      info.uId = reinterpret_cast<UINT_PTR>(get(name));
      info.lpszText = text;
      SendMessageW(tipWindow, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&info));
      if (text[0]) found = utf8(text);
    }
    EXPECT_EQ(found, tip) << name;
  }
}

// From "二星做号": double-click a number of the result, or its context menu.
TEST_F(Win32AnalysisPage, VerdictFromTheResultBox) {
  window_->showPage(0);
  core().setConditions(samplePanel());
  generate();
  HWND result = window_->panel()->control("编辑框缩水结果");
  const std::string text = resultText();
  ASSERT_GE(text.size(), 5u);
  const int second = std::stoi(text.substr(3, 2));
  const LRESULT place = SendMessageW(result, EM_POSFROMCHAR, 4, 0);
  const POINT at = {static_cast<short>(LOWORD(place)) + 1, static_cast<short>(HIWORD(place)) + 4};

  const auto itemTexts = [](HMENU menu) {
    std::map<std::string, UINT> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t caption[64] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
      items[utf8(caption)] = GetMenuItemID(menu, i);
    }
    return items;
  };
  const std::string two = (second < 10 ? "0" : "") + std::to_string(second);
  HMENU menu = window_->resultMenu(at);
  auto items = itemTexts(menu);
  DestroyMenu(menu);
  ASSERT_TRUE(items.count("查看" + two + "为何保留或淘汰"));
  ASSERT_TRUE(items.count("诊断其他号码……"));
  EXPECT_TRUE(items.count("复制(&C)") && items.count("全选(&A)"));  // the box's own items stay

  SendMessageW(result, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageW(result, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  win32::processPendingMessages();
  EXPECT_EQ(window_->currentPage(), 1);
  EXPECT_TRUE(IsWindowVisible(page().handle()));
  EXPECT_EQ(textOf(get("文本诊断结果")), verdictText(explainNumber(analyse(samplePanel()), second)));
  EXPECT_EQ(textOf(get("编辑框诊断号码")), two);

  // The menu's item does the same; "诊断其他号码" brings the page with the box to type in.
  window_->showPage(0);
  win32::setTextOf(get("文本诊断结果"), "");
  window_->resultMenuChosen(items["查看" + two + "为何保留或淘汰"]);
  EXPECT_EQ(window_->currentPage(), 1);
  EXPECT_EQ(textOf(get("文本诊断结果")), verdictText(explainNumber(analyse(samplePanel()), second)));
  window_->showPage(0);
  window_->resultMenuChosen(items["诊断其他号码……"]);
  EXPECT_EQ(window_->currentPage(), 1);

  // Offsets count characters, whatever else the box shows; off a number there is no item.
  window_->showPage(0);
  win32::setTextOf(result, "号码：05 15");
  const auto pointAt = [&](int index) {
    const LRESULT p = SendMessageW(result, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    return POINT{static_cast<short>(LOWORD(p)) + 1, static_cast<short>(HIWORD(p)) + 4};
  };
  EXPECT_EQ(window_->resultNumberAt(pointAt(4)), std::optional<int>(5));
  EXPECT_EQ(window_->resultNumberAt(pointAt(7)), std::optional<int>(15));
  EXPECT_EQ(window_->resultNumberAt(pointAt(1)), std::nullopt);
  menu = window_->resultMenu(pointAt(1));
  items = itemTexts(menu);
  DestroyMenu(menu);
  for (const auto& [caption, id] : items) EXPECT_EQ(caption.rfind("查看", 0), std::string::npos) << caption;
  // A double-click off a number stays on the panel.
  const POINT off = pointAt(1);
  SendMessageW(result, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(off.x, off.y));
  SendMessageW(result, WM_LBUTTONUP, 0, MAKELPARAM(off.x, off.y));
  EXPECT_EQ(window_->currentPage(), 0);
}

// Every caption shows whole in the panel's font, every control lies inside the
// page, and controls overlap only the group box they stand in.
TEST_F(Win32AnalysisPage, CaptionsFitAndNothingOverlaps) {
  window_->showPage(1);
  // Long texts where the page shows worked-out lines: an empty tolerance
  // range gives the longest reason of the report.
  Conditions c = samplePanel();
  c.danSumSpanProduct.range = {2, 1};
  core().setConditions(c);
  page().presenter().refresh();
  bool emptyRange = false;
  for (int r = 0; r < 19; ++r) emptyRange |= listCell(get("表格条件报告"), r, 4).rfind("容错范围为空", 0) == 0;
  ASSERT_TRUE(emptyRange);
  page().sets().save("一个相当长的方案名称用来看列");
  paste(get("编辑框大底"), "05 15，7\n99 123 0718 5 6");
  HWND pageWindow = page().handle();
  HDC dc = GetDC(pageWindow);
  const auto extent = [&](HWND w, const std::wstring& text) {
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
    SIZE size;
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size;
  };
  std::vector<std::pair<HWND, RECT>> groups, others;
  RECT pageRect;
  GetClientRect(pageWindow, &pageRect);
  EXPECT_EQ(pageRect.right, 910);
  EXPECT_EQ(pageRect.bottom, 550);
  for (HWND w = GetWindow(pageWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(w, cls, 32);
    const RECT r = placeOf(w);
    const std::wstring caption = wide(textOf(w));
    const SIZE size = extent(w, caption);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 910 && r.bottom <= 550) << utf8(caption);
    if (lstrcmpiW(cls, L"Button") == 0 && (style & 0x0F) == BS_GROUPBOX) {
      EXPECT_LE(size.cx + 20, r.right - r.left) << utf8(caption);
      groups.push_back({w, r});
      continue;
    }
    if (lstrcmpiW(cls, L"Button") == 0) {
      EXPECT_LE(size.cx + 8, r.right - r.left) << utf8(caption);
      EXPECT_LE(size.cy + 4, r.bottom - r.top) << utf8(caption);
    } else if (lstrcmpiW(cls, L"Static") == 0) {
      // A wrapping line has room for the lines it needs.
      const int width = r.right - r.left;
      const int lines = (style & SS_EDITCONTROL) ? static_cast<int>((size.cx + width - 1) / std::max(1, width)) : 1;
      if (!(style & SS_EDITCONTROL)) {
        EXPECT_LE(size.cx, width) << utf8(caption);
      }
      EXPECT_LE(size.cy * std::max(1, lines), r.bottom - r.top) << utf8(caption);
    } else if (lstrcmpiW(cls, L"ComboBox") == 0) {
      COMBOBOXINFO info = {};
      info.cbSize = sizeof info;
      GetComboBoxInfo(w, &info);
      for (int i = 0; i < SendMessageW(w, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t item[64] = {};
        SendMessageW(w, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        EXPECT_LE(extent(w, item).cx + 4, info.rcItem.right - info.rcItem.left) << utf8(item);
      }
    } else if (lstrcmpiW(cls, WC_LISTVIEWW) == 0) {
      // Every column is as wide as its header and its cells, and all fit the box.
      HWND header = reinterpret_cast<HWND>(SendMessageW(w, LVM_GETHEADER, 0, 0));
      const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
      int total = 0;
      for (int col = 0; col < columns; ++col) {
        const int width = static_cast<int>(SendMessageW(w, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col), 0));
        total += width;
        wchar_t title[32] = {};
        HDITEMW hd = {};
        hd.mask = HDI_TEXT;
        hd.pszText = title;
        hd.cchTextMax = 32;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hd));
        EXPECT_LE(extent(w, title).cx + 12, width) << utf8(title);
        for (int row = 0; row < rowCount(w); ++row) {
          const std::string text = listCell(w, row, col);
          EXPECT_LE(extent(w, wide(text)).cx + 12, width) << text;
        }
      }
      // The report shows whole; a long set name may scroll the list of sets.
      RECT client;
      GetClientRect(w, &client);
      if (w == get("表格条件报告")) {
        EXPECT_LE(total, client.right);
      }
      // All rows show without scrolling.
      EXPECT_EQ(SendMessageW(w, LVM_GETCOUNTPERPAGE, 0, 0) >= rowCount(w), true) << rowCount(w);
    }
    others.push_back({w, r});
  }
  ReleaseDC(pageWindow, dc);
  EXPECT_EQ(groups.size(), 4u);
  const auto overlaps = [](const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const auto inside = [](const RECT& in, const RECT& out) {
    return in.left > out.left && in.right < out.right && in.top > out.top + 12 && in.bottom < out.bottom;
  };
  for (std::size_t i = 0; i < others.size(); ++i) {
    for (std::size_t j = i + 1; j < others.size(); ++j) {
      EXPECT_FALSE(overlaps(others[i].second, others[j].second))
          << textOf(others[i].first) << " / " << textOf(others[j].first) << " " << i << " " << j;
    }
    int holders = 0;
    for (const auto& [g, r] : groups) {
      if (overlaps(others[i].second, r)) {
        EXPECT_TRUE(inside(others[i].second, r)) << i;
        ++holders;
      }
    }
    EXPECT_EQ(holders, 1) << i;
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    for (std::size_t j = i + 1; j < groups.size(); ++j) EXPECT_FALSE(overlaps(groups[i].second, groups[j].second));
  }
}

}  // namespace
