// The Win32 page 历史与回测, run under Wine and driven with window messages:
// imports off the window's thread, the back-test tables, the number picture,
// the set and range choices, keys and layout, compared with the toolkit-free
// functions the page shows.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "random_panel.h"
#include "twostar/backtest.h"
#include "twostar/pages/history_texts.h"
#include "twostar/pages/number_picture.h"
#include "twostar/rows.h"
#include "twostar/storage.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"
#include "twostar/win32/history_page.h"

#include "scripted_dialogs.h"
#include "win32_test_helpers.h"

#include "page_fixtures.h"
#include "test_files.h"

using namespace twostar;
using namespace twostar::pages;
using twostar::test::randomHistory;
using twostar::test::samplePanel;
using twostar::test::shownAs;
using twostar::test::slurp;
using twostar::test::spill;
using twostar::wintest::listCell;
using twostar::wintest::placeOf;
using twostar::wintest::rowCount;
using twostar::win32::utf8;
using twostar::win32::wide;
namespace fs = std::filesystem;

namespace {

constexpr COLORREF kRemoved = RGB(255, 215, 215);

bool enabled(HWND w) { return IsWindowEnabled(w) != FALSE; }

std::vector<std::string> listItems(HWND box) {
  std::vector<std::string> items;
  const auto count = SendMessageW(box, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(box, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    items.push_back(utf8(text));
  }
  return items;
}

class Win32HistoryPage : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = twostar::test::ownTestFolder("历史页 ");
    sets_ = std::make_unique<ConditionSetStore>(folder_ / "sets");
    panel_ = std::make_unique<win32::PanelWindow>(engine_);
    host_ = CreateWindowExW(WS_EX_CONTROLPARENT, L"Static", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 930,
                            620, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    dialogs_.onMessage = [this](const std::string& text, bool ok) { messages_.push_back((ok ? "ok:" : "fail:") + text); };
    dialogs_.onOpenFile = [this](const std::string&, const pages::FileFilter&) { return next(openAnswers_); };
    dialogs_.onSaveFile = [this](const std::string&, const std::string&, const pages::FileFilter&) { return next(saveAnswers_); };
    makePage();
    ShowWindow(host_, SW_SHOW);
    win32::processPendingMessages();
  }
  void TearDown() override {
    page_.reset();
    DestroyWindow(host_);
    panel_.reset();
    fs::remove_all(folder_);
  }

  void makePage() {
    page_ = std::make_unique<win32::HistoryPage>(host_, RECT{0, 24, 910, 574}, *panel_, *sets_, folder_, dialogs_);
    page_->importFinished = [this](bool ok) { finished_.push_back(ok); };
    // As the main window wires them.
    panel_->core().runFinished = [this] { page_->runFinished(); };
    ShowWindow(page_->handle(), SW_SHOW);
    page_->shown();
  }

  static std::string next(std::vector<std::string>& answers) {
    if (answers.empty()) return {};
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  }

  HWND get(const char* name) const {
    HWND w = page_->control(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void click(const char* name) {
    SendMessageW(get(name), BM_CLICK, 0, 0);
    win32::processPendingMessages();
  }
  void type(HWND w, const std::string& text) {
    SetFocus(w);
    SendMessageW(w, EM_SETSEL, 0, -1);
    SendMessageW(w, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : wide(text)) SendMessageW(w, WM_CHAR, c, 0);
    win32::processPendingMessages();
  }
  // A key as the program's message loop offers it: to the page first.
  void pressKey(HWND w, WPARAM key) {
    MSG msg = {w, WM_KEYDOWN, key, 0, 0, {0, 0}};
    if (!page_->handleKey(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    win32::processPendingMessages();
  }
  // A choice in a drop-down list, as the user makes it.
  void choose(const char* name, int index) {
    HWND combo = get(name);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(page_->handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    win32::processPendingMessages();
  }
  std::string text(const char* name) const { return win32::textOf(get(name)); }

  // Serves the window until an import started after `before` imports had
  // finished has finished too; returns its outcome.
  bool waitForImport(std::size_t before) {
    for (int i = 0; i < 600000 && finished_.size() == before; ++i) {
      win32::processPendingMessages();
      Sleep(1);
    }
    EXPECT_GT(finished_.size(), before) << "the import did not finish";
    EXPECT_FALSE(page_->isImporting());
    return finished_.size() > before && finished_.back();
  }
  bool importPasted(const std::string& text, bool replace) {
    win32::setTextOf(get("编辑框粘贴历史"), text);
    if ((SendMessageW(get("复选框替换历史"), BM_GETCHECK, 0, 0) == BST_CHECKED) != replace) click("复选框替换历史");
    const std::size_t before = finished_.size();
    click("按钮导入粘贴");
    return waitForImport(before);
  }

  // The background a list's row is painted on, as its custom draw decides.
  COLORREF rowBackground(const char* name, int row) {
    HWND list = get(name);
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = list;
    draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(SendMessageW(page_->handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw)),
              CDRF_NOTIFYITEMDRAW);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.clrTextBk = CLR_DEFAULT;
    SendMessageW(page_->handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    return draw.clrTextBk;
  }
  // The text colour of a label, as the page gives it.
  COLORREF labelColour(const char* name) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(page_->handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(get(name)));
    const COLORREF c = GetTextColor(dc);
    DeleteDC(dc);
    return c;
  }

  // The tables and the summary against backtest() of `conditions`.
  void expectBacktestShown(const Conditions& conditions, const std::string& what) {
    const Backtest expected = backtest(conditions, page_->history(), page_->lastDraws());
    EXPECT_EQ(page_->lastBacktest().keptCount, expected.keptCount);
    const std::string summary = text("标签回测结果");
    if (page_->history().empty()) {
      EXPECT_EQ(summary, "还没有开奖历史：先粘贴或导入。");
    } else if (expected.nothingTakesPart) {
      EXPECT_EQ(summary, what + "：没有条件参与缩水，每期都不会保留。");
    } else {
      EXPECT_EQ(summary, what + "回测" + std::to_string(expected.drawCount) + "期：保留" +
                             std::to_string(expected.keptCount) + "期（随机期望 " + expectedKeptText(expected) + " 期），淘汰" +
                             std::to_string(expected.drawCount - expected.keptCount) + "期，保留率" +
                             percentText(expected.keptCount, expected.drawCount) + "；本组条件保留" +
                             std::to_string(expected.survivorCount) + "注。");
    }
    HWND draws = get("表格回测");
    ASSERT_EQ(rowCount(draws), static_cast<int>(expected.draws.size()));
    for (int r = 0; r < rowCount(draws); ++r) {
      const BacktestDraw& d = expected.draws[expected.draws.size() - 1 - static_cast<std::size_t>(r)];  // newest first
      EXPECT_EQ(listCell(draws, r, 0), d.issue);
      EXPECT_EQ(listCell(draws, r, 1), d.digits);
      EXPECT_EQ(listCell(draws, r, 2), numberText(d.number));
      EXPECT_EQ(listCell(draws, r, 3) == "保留", d.kept) << r;
      EXPECT_EQ(listCell(draws, r, 3).starts_with("淘汰："), !d.kept) << r;
      EXPECT_EQ(rowBackground("表格回测", r) == kRemoved, !d.kept) << r;
    }
    HWND rows = get("表格条件淘汰");
    ASSERT_EQ(rowCount(rows), static_cast<int>(expected.rows.size()));
    for (int r = 0; r < rowCount(rows); ++r) {
      const RowRemovals& row = expected.rows[static_cast<std::size_t>(r)];
      EXPECT_EQ(listCell(rows, r, 0), rowName(row.row));
      EXPECT_EQ(listCell(rows, r, 1), std::to_string(row.removed));
      EXPECT_EQ(listCell(rows, r, 2), percentText(row.removed, expected.drawCount));
      EXPECT_EQ(rowBackground("表格条件淘汰", r) == kRemoved, removesMost(expected, row)) << r;
    }
  }

  fs::path folder_;
  EngineData engine_;
  std::unique_ptr<ConditionSetStore> sets_;
  std::unique_ptr<win32::PanelWindow> panel_;
  HWND host_ = nullptr;
  test::FunctionDialogs dialogs_;
  std::unique_ptr<win32::HistoryPage> page_;
  std::vector<bool> finished_;
  std::vector<std::string> messages_, openAnswers_, saveAnswers_;
};

TEST_F(Win32HistoryPage, ImportWithBadLinesMergeReplaceAndRefusals) {
  EXPECT_EQ(text("标签历史状态"), "还没有开奖历史：粘贴或导入，每行一期。");
  // Nothing pasted: said, and nothing started.
  click("按钮导入粘贴");
  EXPECT_FALSE(page_->isImporting());
  EXPECT_EQ(messages_, std::vector<std::string>{"fail:先把开奖历史粘贴到框里，每行一期。"});

  const std::string first = "期号,开奖号码\n2026001,358\n2026002 1 2 9\n第2026003期 ０７\n\nhello\n2026004 12,3\n2026005 3 5 8\n";
  ASSERT_TRUE(importPasted(first, false));
  const HistoryParse parsed = parseHistory(first);
  EXPECT_EQ(page_->history(), parsed.draws);
  EXPECT_GE(parsed.errors.size(), 2u);
  EXPECT_EQ(listItems(get("列表错误行")), (std::vector<std::string>{
                                             "第6行：这一行没有号码",
                                             "第7行：开奖号码应是一串数字或几个一位数；期号后面有2个数，不全是一位数"}));
  EXPECT_EQ(text("标签导入结果"), "读入4期，2行无法读取（见下表），跳过标题行。");
  EXPECT_EQ(text("标签历史状态"), "已保存4期，最新：2026005 358（号码58）");
  const fs::path kept = folder_ / "history.txt";
  EXPECT_EQ(slurp(kept), exportHistory(parsed.draws));

  // Merged: a draw of the same 期号 replaces the kept one; the rest stays.
  const std::string second = "2026005 9 9 1\n2026006 4 4 4\n";
  ASSERT_TRUE(importPasted(second, false));
  const std::vector<Draw> merged = mergeHistory(parsed.draws, parseHistory(second).draws);
  EXPECT_EQ(page_->history(), merged);
  EXPECT_TRUE(listItems(get("列表错误行")).empty());
  EXPECT_NE(text("标签导入结果").find("替换了1期同期号的旧记录"), std::string::npos) << text("标签导入结果");
  EXPECT_EQ(slurp(kept), exportHistory(merged));

  // Replaced.
  const std::string third = "2027001 123\n2027002 456\n2027003 789\n";
  ASSERT_TRUE(importPasted(third, true));
  EXPECT_EQ(page_->history(), parseHistory(third).draws);
  EXPECT_EQ(slurp(kept), third);
  EXPECT_NE(labelColour("标签导入结果"), RGB(0xc0, 0, 0));

  // A refused file leaves the history and its file as they were, and says so
  // in red (every kind of refusal is the page core's).
  const std::string before = slurp(kept);
  const fs::path in = folder_ / pathFromUtf8("输入");
  spill(in / pathFromUtf8("二进制.bin"), std::string("\x7f" "ELF\x02\x01\x00\x00garbage", 16));
  for (const char* name : {"二进制.bin"}) {
    openAnswers_ = {pathToUtf8(in / pathFromUtf8(name))};
    const std::size_t done = finished_.size();
    click("按钮导入历史文件");
    EXPECT_FALSE(waitForImport(done)) << name;
    EXPECT_EQ(page_->history(), parseHistory(third).draws);
    EXPECT_EQ(slurp(kept), before);
    EXPECT_EQ(text("标签导入结果").rfind("没有导入，原有历史不变：", 0), 0u) << text("标签导入结果");
    EXPECT_EQ(labelColour("标签导入结果"), RGB(0xc0, 0, 0));
  }
  // A file that can be read is imported as pasted text is (merged: the box is unticked).
  click("复选框替换历史");
  spill(in / pathFromUtf8("好.csv"), "2027004,1,2,3\n");
  openAnswers_ = {pathToUtf8(in / pathFromUtf8("好.csv"))};
  const std::size_t done = finished_.size();
  click("按钮导入历史文件");
  ASSERT_TRUE(waitForImport(done));
  EXPECT_EQ(page_->history().size(), 4u);
  // The file dialog cancelled: nothing happens.
  click("按钮导入历史文件");
  EXPECT_FALSE(page_->isImporting());

  // Export writes the plain form; a failed one is told.
  saveAnswers_ = {pathToUtf8(in / pathFromUtf8("导出.txt"))};
  click("按钮导出历史");
  EXPECT_EQ(slurp(in / pathFromUtf8("导出.txt")), exportHistory(page_->history()));
  EXPECT_EQ(text("标签导入结果").rfind("已导出4期到 ", 0), 0u);
  saveAnswers_ = {pathToUtf8(in / pathFromUtf8("没有的文件夹") / "x.txt")};
  click("按钮导出历史");
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().rfind("fail:导出失败：", 0), 0u) << messages_.back();
}

TEST_F(Win32HistoryPage, BacktestTablesAndSummaryAgreeWithBacktestPerDraw) {
  std::mt19937 rng(5);
  const std::vector<Draw> draws = randomHistory(rng, 150);
  ASSERT_TRUE(importPasted(exportHistory(draws), true));
  ASSERT_EQ(page_->history(), draws);
  // The range: 最近100期 at first; the N box is open only for 最近N期.
  EXPECT_EQ(page_->lastDraws(), std::optional<int>(100));
  EXPECT_FALSE(enabled(get("数字框回测期数")));
  test::RandomPanel random(23);
  const std::optional<int> ranges[] = {30, 50, 100, std::nullopt};
  // Each range once; the verdicts themselves are the page core's.
  for (int round = 0; round < 5; ++round) {
    const Conditions c = round == 0 ? Conditions{} : random.next();
    panel_->core().setConditions(c);
    const int index = round % 5;
    choose("组合框回测期数", index);
    EXPECT_EQ(enabled(get("数字框回测期数")), index == 4);
    if (index == 4) {
      type(get("数字框回测期数"), std::to_string(17 + round));
      EXPECT_EQ(page_->lastDraws(), std::optional<int>(17 + round));
    } else {
      EXPECT_EQ(page_->lastDraws(), ranges[index]);
    }
    click("按钮回测");
    expectBacktestShown(panel_->core().conditions(), "当前面板");
  }

  // After every run of the panel while shown, and not while hidden.
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  panel_->core().setConditions(c);
  SendMessageW(panel_->control("按钮做号"), BM_CLICK, 0, 0);
  win32::processPendingMessages();
  expectBacktestShown(panel_->core().conditions(), "当前面板");
  ShowWindow(page_->handle(), SW_HIDE);
  const int keptBefore = page_->lastBacktest().keptCount;
  panel_->core().setConditions(Conditions{});
  SendMessageW(panel_->control("按钮做号"), BM_CLICK, 0, 0);
  win32::processPendingMessages();
  EXPECT_EQ(page_->lastBacktest().keptCount, keptBefore);
  ShowWindow(page_->handle(), SW_SHOW);
  page_->shown();
  expectBacktestShown(Conditions{}, "当前面板");

  // Enter in the N box runs the back-test.
  choose("组合框回测期数", 4);
  panel_->core().setConditions(c);
  HWND typed = get("数字框回测期数");
  SetFocus(typed);
  pressKey(typed, VK_RETURN);
  expectBacktestShown(c, "当前面板");

  // Typing in the draws table finds the next row whose 期号 starts so; the
  // table is newest first.
  choose("组合框回测期数", 3);
  HWND table = get("表格回测");
  const auto find = [&](const std::string& typed, int from) {
    const std::wstring w = wide(typed);
    LVFINDINFOW info = {};
    info.flags = LVFI_STRING | LVFI_PARTIAL;
    info.psz = w.c_str();
    return static_cast<int>(SendMessageW(table, LVM_FINDITEMW, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&info)));
  };
  const int row = 37;
  const std::string issue = draws[draws.size() - 1 - row].issue;
  EXPECT_EQ(listCell(table, row, 0), issue);
  EXPECT_EQ(find(issue, row - 1), row);
  EXPECT_EQ(find("没有这一期", -1), -1);
}

TEST_F(Win32HistoryPage, SavedSetsAreChosenKeptAndTestedWithoutOpeningThem) {
  std::mt19937 rng(7);
  const std::vector<Draw> draws = randomHistory(rng, 80);
  ASSERT_TRUE(importPasted(exportHistory(draws), true));
  test::RandomPanel random(3);
  const Conditions saved = random.next(), other = random.next();
  ASSERT_TRUE(sets_->save("早盘", saved).ok());
  page_->refreshSetChoices();
  HWND source = get("组合框回测条件");
  ASSERT_EQ(SendMessageW(source, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(source, CB_GETCURSEL, 0, 0), 0);

  panel_->core().setConditions(other);
  choose("组合框回测条件", 1);
  EXPECT_EQ(panel_->core().conditions(), other);  // the panel is left as it is
  expectBacktestShown(saved, "方案「早盘」");
  // The picture still outlines the panel's survivors.
  const NumberSet survivors = analyse(other).survivors;
  for (int n = 0; n < 100; ++n) EXPECT_EQ(page_->grid().isOutlined(n), survivors.test(static_cast<std::size_t>(n)));

  // A new set before it in the list: the choice stays 早盘.
  ASSERT_TRUE(sets_->save("一号", other).ok());
  page_->refreshSetChoices();
  ASSERT_EQ(SendMessageW(source, CB_GETCOUNT, 0, 0), 3);
  const auto at = SendMessageW(source, CB_GETCURSEL, 0, 0);
  ASSERT_GT(at, 0);
  std::wstring chosen(64, L'\0');
  chosen.resize(static_cast<std::size_t>(SendMessageW(source, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(chosen.data()))));
  EXPECT_EQ(utf8(chosen), "早盘");
  EXPECT_TRUE(page_->chooseConditions("一号"));
  expectBacktestShown(other, "方案「一号」");
  EXPECT_FALSE(page_->chooseConditions("没有"));
  EXPECT_FALSE(page_->chooseConditions("当前面板"));

  // A set that cannot be read: said in red, the tables emptied.
  spill(sets_->folder() / pathFromUtf8(ConditionSetStore::fileNameOf("一号")), "{ not json");
  click("按钮回测");
  EXPECT_EQ(text("标签回测结果").rfind("方案「一号」无法读取：", 0), 0u) << text("标签回测结果");
  EXPECT_EQ(labelColour("标签回测结果"), RGB(0xc0, 0, 0));
  EXPECT_EQ(rowCount(get("表格回测")), 0);
  EXPECT_EQ(rowCount(get("表格条件淘汰")), 0);

  // Removed: back to the panel when the choices are refreshed.
  ASSERT_TRUE(sets_->remove("一号").ok());
  page_->shown();
  EXPECT_EQ(SendMessageW(source, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(source, CB_GETCURSEL, 0, 0), 0);
  expectBacktestShown(other, "当前面板");
  EXPECT_NE(labelColour("标签回测结果"), RGB(0xc0, 0, 0));
}

TEST_F(Win32HistoryPage, GridValuesAgreeWithNumberStatsAndArePainted) {
  const win32::NumberGrid& grid = page_->grid();
  EXPECT_EQ(grid.value(0), -1);  // no history yet
  std::mt19937 rng(3);
  const std::vector<Draw> draws = randomHistory(rng, 120);
  ASSERT_TRUE(importPasted(exportHistory(draws), true));
  page_->setLastDraws(50);
  EXPECT_EQ(SendMessageW(get("组合框回测期数"), CB_GETCURSEL, 0, 0), 1);
  const NumberStats stats = numberStats(draws, 50);
  EXPECT_EQ(grid.mode(), PictureMode::Missing);
  for (int n = 0; n < 100; ++n) EXPECT_EQ(grid.value(n), stats.missing[static_cast<std::size_t>(n)]);
  click("单选出现次数");
  EXPECT_EQ(grid.mode(), PictureMode::Frequency);
  for (int n = 0; n < 100; ++n) EXPECT_EQ(grid.value(n), stats.frequency[static_cast<std::size_t>(n)]);
  // A typed N is the window of the counts too.
  page_->setLastDraws(77);
  EXPECT_EQ(SendMessageW(get("组合框回测期数"), CB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(text("数字框回测期数"), "77");
  EXPECT_TRUE(enabled(get("数字框回测期数")));
  EXPECT_EQ(grid.stats().window, 77);
  for (int n = 0; n < 100; ++n) EXPECT_EQ(grid.value(n), numberStats(draws, 77).frequency[static_cast<std::size_t>(n)]);

  // Cells: tens down, units across, inside the window.
  EXPECT_GT(grid.cellRect(37).top, grid.cellRect(27).top);
  EXPECT_GT(grid.cellRect(37).left, grid.cellRect(36).left);
  EXPECT_EQ(grid.cellRect(37).top, grid.cellRect(30).top);
  RECT client;
  GetClientRect(grid.handle(), &client);
  EXPECT_LE(grid.cellRect(99).right, client.right);
  EXPECT_LE(grid.cellRect(99).bottom + 6 + 44, client.bottom);  // the legend below, whole

  // Outlined: the panel's survivors after a run.
  for (int n = 0; n < 100; ++n) EXPECT_FALSE(grid.isOutlined(n));
  Conditions c;
  c.danGroup.rows[0].danText = "3";
  panel_->core().setConditions(c);
  SendMessageW(panel_->control("按钮做号"), BM_CLICK, 0, 0);
  win32::processPendingMessages();
  const NumberSet survivors = analyse(c).survivors;
  ASSERT_TRUE(survivors.any());
  for (int n = 0; n < 100; ++n) EXPECT_EQ(grid.isOutlined(n), survivors.test(static_cast<std::size_t>(n)));

  // Painted in the picture's colours, survivors in the outline's.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(grid.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const NumberPicture picture = numberPicture(grid.stats(), grid.mode());
  const auto rgb = [](PictureColour p) { return RGB(p.red, p.green, p.blue); };
  for (int n = 0; n < 100; ++n) {
    const RECT cell = grid.cellRect(n);
    const COLORREF expected = grid.isOutlined(n) ? rgb(kPictureOutline) : rgb(picture.cells[static_cast<std::size_t>(n)].fill);
    EXPECT_EQ(GetPixel(dc, cell.left + 2, cell.top + 2), expected) << n;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  // A value of five digits fits its cell (the values' font shrinks); two keep the panel's font.
  NumberStats wide = grid.stats();
  wide.drawCount = 99999;
  wide.missing[42] = 99999;
  const_cast<win32::NumberGrid&>(grid).setMode(PictureMode::Missing);
  const_cast<win32::NumberGrid&>(grid).setStats(wide);
  EXPECT_EQ(grid.value(42), 99999);
  const RECT cell = grid.cellRect(42);
  const SIZE five = grid.cellTextExtent("99999");
  EXPECT_LE(five.cx, cell.right - cell.left - 2) << "99999 is " << five.cx << " px wide";
  EXPECT_LE(five.cy, cell.bottom - cell.top);
  const SIZE two = grid.cellTextExtent("99");
  const_cast<win32::NumberGrid&>(grid).setStats(NumberStats{});
  EXPECT_GT(grid.cellTextExtent("99").cx, two.cx);  // the panel's font again
}

// A 100,000-line import runs on its own thread: the window keeps answering,
// one import at a time, a cancelled one keeps the history.
TEST_F(Win32HistoryPage, StaysResponsiveDuringALargeImportAndCancels) {
  std::mt19937 rng(9);
  const std::vector<Draw> draws = randomHistory(rng, 100000);
  const std::string text = exportHistory(draws);
  ASSERT_TRUE(page_->importText(text, true));
  EXPECT_TRUE(page_->isImporting());
  EXPECT_TRUE(page_->history().empty());  // not read on this thread
  EXPECT_FALSE(page_->importText("2026001 358", true));
  EXPECT_FALSE(enabled(get("按钮导入粘贴")));
  EXPECT_FALSE(enabled(get("按钮导入历史文件")));
  EXPECT_FALSE(enabled(get("按钮导出历史")));
  EXPECT_TRUE(enabled(get("按钮取消导入")));
  // The page answers while the thread reads: its controls are worked and a
  // message posted to it is served.
  int answered = 0;
  while (page_->isImporting()) {
    click("单选出现次数");
    click("单选遗漏");
    if (page_->grid().mode() == PictureMode::Missing) ++answered;
    win32::processPendingMessages();
  }
  EXPECT_GT(answered, 0);
  ASSERT_FALSE(finished_.empty());
  EXPECT_TRUE(finished_.back());
  EXPECT_EQ(page_->history().size(), draws.size());
  EXPECT_TRUE(enabled(get("按钮导入粘贴")));
  EXPECT_FALSE(enabled(get("按钮取消导入")));
  page_->setLastDraws(std::nullopt);
  EXPECT_EQ(rowCount(get("表格回测")), 100000);
  EXPECT_EQ(listCell(get("表格回测"), 0, 0), draws.back().issue);
  EXPECT_EQ(listCell(get("表格回测"), 99999, 0), draws.front().issue);

  // Cancelled with its button: refused, the kept history and file stay. Ten
  // times the history above takes the thread far longer than the click.
  const std::string kept = slurp(folder_ / "history.txt");
  const std::size_t done = finished_.size();
  std::string large;
  for (int i = 0; i < 10; ++i) large += text;
  SetFocus(get("按钮导入粘贴"));
  ASSERT_TRUE(page_->importText(large, true));
  EXPECT_EQ(GetFocus(), get("按钮取消导入"));  // not left on a disabled button
  click("按钮取消导入");
  EXPECT_FALSE(waitForImport(done));
  EXPECT_EQ(page_->history().size(), draws.size());
  EXPECT_EQ(slurp(folder_ / "history.txt"), kept);
  EXPECT_EQ(win32::textOf(get("标签导入结果")).rfind("没有导入，原有历史不变：", 0), 0u);
  // And back from 取消, now disabled, to a button the keyboard can use.
  EXPECT_EQ(GetFocus(), get("按钮导入粘贴"));

  // Closing the page during an import is final: cancelled within a second,
  // nothing of it written.
  ASSERT_TRUE(page_->importText(exportHistory(randomHistory(rng, 300000)), false));
  const std::string before = slurp(folder_ / "history.txt");
  Sleep(30);
  const DWORD closing = GetTickCount();
  page_.reset();
  const DWORD took = GetTickCount() - closing;
  EXPECT_LT(took, 1000u) << "closing waited " << took << " ms";
  win32::processPendingMessages();
  EXPECT_EQ(slurp(folder_ / "history.txt"), before);
  makePage();
}

// Every caption and every text the page writes shows whole in the panel's
// font, controls lie inside the page and their group box, and none overlaps
// another; Tab walks the page's controls in order.
TEST_F(Win32HistoryPage, LayoutCaptionsFitNothingOverlapsAndTabWalks) {
  // The longest texts the labels show.
  const std::vector<Draw> longest = {*makeDraw("20260613023", "1234567")};
  HistoryStore::Import report;
  report.parse.draws.resize(100000);
  report.parse.errorCount = 12345;
  report.replacedKept = 99999;
  report.parse.headerSkipped = report.parse.reversed = true;
  Backtest bt;
  bt.drawCount = 100000;
  bt.keptCount = 88888;
  bt.survivorCount = 100;
  const std::map<std::string, std::string> texts = {
      {"标签历史状态", historyStateText(longest)},
      {"标签导入结果", importReportText(report)},
      {"标签回测结果", backtestSummary(bt, "方案「星期三晚上的方案」", true)},
  };
  HDC dc = GetDC(page_->handle());
  HGDIOBJ old = SelectObject(dc, win32::panelFont());
  const auto extent = [&](const std::string& s) {
    const std::wstring w = wide(s);
    SIZE size;
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    return size;
  };
  std::vector<std::pair<std::string, RECT>> boxes, others;
  for (const std::string& name : page_->controlNames()) {
    HWND w = page_->control(name);
    const RECT place = placeOf(w);
    EXPECT_GE(place.left, 0) << name;
    EXPECT_GE(place.top, 0) << name;
    EXPECT_LE(place.right, 910) << name;
    EXPECT_LE(place.bottom, 550) << name;
    wchar_t cls[32] = {};
    GetClassNameW(w, cls, 32);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    const LONG kind = style & BS_TYPEMASK;
    const std::string caption = win32::textOf(w);
    const int width = place.right - place.left, height = place.bottom - place.top;
    if (lstrcmpiW(cls, L"Button") == 0) {
      if (kind == BS_GROUPBOX) {
        boxes.emplace_back(name, place);
        EXPECT_LE(extent(caption).cx + 16, width) << name;
        continue;
      }
      const int indicator = kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON ? 16 : 4;
      EXPECT_LE(extent(caption).cx + indicator, width) << name;
      EXPECT_LE(extent(caption).cy, height) << name;
    } else if (lstrcmpiW(cls, L"Static") == 0) {
      const auto found = texts.find(name);
      const std::wstring shown = wide(found == texts.end() ? caption : found->second);
      RECT need = {0, 0, width, 0};
      DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      EXPECT_LE(need.right, width) << name;
      EXPECT_LE(need.bottom, height) << name;
    }
    others.emplace_back(name, place);
  }
  // The draws table's columns show the widest 期号 and verdict.
  HWND draws = get("表格回测");
  const int verdictWidth = static_cast<int>(SendMessageW(draws, LVM_GETCOLUMNWIDTH, 3, 0));
  for (int level = 0; level < 8; ++level) EXPECT_LE(extent("淘汰：" + levelName(level)).cx + 12, verdictWidth) << level;
  EXPECT_LE(extent("20260613023").cx + 12, static_cast<int>(SendMessageW(draws, LVM_GETCOLUMNWIDTH, 0, 0)));
  SelectObject(dc, old);
  ReleaseDC(page_->handle(), dc);

  RECT overlap;
  for (std::size_t i = 0; i < others.size(); ++i) {
    for (std::size_t j = i + 1; j < others.size(); ++j) {
      // The arrows of the N box sit on its border.
      if ((others[i].first + others[j].first).find("回测期数") != std::string::npos &&
          (others[i].first == "调节回测期数" || others[j].first == "调节回测期数"))
        continue;
      EXPECT_FALSE(IntersectRect(&overlap, &others[i].second, &others[j].second))
          << others[i].first << " / " << others[j].first;
    }
    // Inside one group box, below its caption, or outside all.
    for (const auto& [box, area] : boxes) {
      if (!IntersectRect(&overlap, &others[i].second, &area)) continue;
      EXPECT_TRUE(EqualRect(&overlap, &others[i].second)) << others[i].first << " crosses " << box;
      EXPECT_GE(others[i].second.top, area.top + 16) << others[i].first;
    }
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(IntersectRect(&overlap, &boxes[i].second, &boxes[j].second)) << boxes[i].first;
  }

  // Tab: every control that takes the focus, in reading order; of the two
  // radio buttons the chosen one.
  std::vector<std::string> order = {"编辑框粘贴历史", "复选框替换历史", "按钮导入粘贴", "按钮导入历史文件", "按钮导出历史",
                                    "列表错误行", "组合框回测条件", "组合框回测期数", "按钮回测", "表格回测",
                                    "表格条件淘汰", "单选遗漏"};
  const auto walk = [&] {
    SetFocus(get(order[0].c_str()));
    for (std::size_t i = 1; i <= order.size(); ++i) {
      pressKey(GetFocus(), VK_TAB);
      EXPECT_EQ(GetFocus(), get(order[i % order.size()].c_str())) << order[i % order.size()];
    }
  };
  walk();
  // The arrow keys move between the radio buttons and choose; Tab then stops
  // on the one chosen.
  SetFocus(get("单选遗漏"));
  pressKey(GetFocus(), VK_RIGHT);
  EXPECT_EQ(GetFocus(), get("单选出现次数"));
  EXPECT_EQ(page_->grid().mode(), PictureMode::Frequency);
  order.back() = "单选出现次数";
  walk();
  pressKey(get("单选出现次数"), VK_UP);
  EXPECT_EQ(GetFocus(), get("单选遗漏"));
  EXPECT_EQ(page_->grid().mode(), PictureMode::Missing);
  // The N box takes its turn once open; Tab typed into the paste box is no character.
  choose("组合框回测期数", 4);
  SetFocus(get("组合框回测期数"));
  pressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), get("数字框回测期数"));
  SetFocus(get("编辑框粘贴历史"));
  pressKey(get("编辑框粘贴历史"), VK_TAB);
  EXPECT_EQ(text("编辑框粘贴历史"), "");
  EXPECT_EQ(GetFocus(), get("复选框替换历史"));
  // Enter in the paste box is a new line, not a command.
  type(get("编辑框粘贴历史"), "1 123\r2 456");
  EXPECT_EQ(text("编辑框粘贴历史"), "1 123\n2 456");
  EXPECT_FALSE(page_->isImporting());
}

// A failed import says why on the page, whole, however long the file's path:
// the reason first, the path shortened in its middle.
TEST_F(Win32HistoryPage, FailedImportReasonShowsWholeBesideALongPath) {
  const fs::path missing = folder_ / pathFromUtf8(std::string(120, 'x') + "很长的名字的文件夹") / pathFromUtf8("开奖历史-全年-备份.txt");
  openAnswers_ = {pathToUtf8(missing)};
  const std::size_t before = finished_.size();
  click("按钮导入历史文件");
  EXPECT_FALSE(waitForImport(before));
  const std::string shown = text("标签导入结果");
  EXPECT_TRUE(shown.starts_with("没有导入，原有历史不变：文件不存在：")) << shown;
  EXPECT_TRUE(shown.ends_with("开奖历史-全年-备份.txt")) << shown;
  EXPECT_EQ(labelColour("标签导入结果"), RGB(0xc0, 0, 0));
  HWND label = get("标签导入结果");
  EXPECT_NE(GetWindowLongW(label, GWL_STYLE) & SS_EDITCONTROL, 0) << "long words break at the edge";
  const RECT place = placeOf(label);
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, win32::panelFont());
  const std::wstring w = wide(shown);
  RECT need = {0, 0, place.right - place.left, 0};
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &need, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  EXPECT_LE(need.right, place.right - place.left);
  EXPECT_LE(need.bottom, place.bottom - place.top) << "the reason needs " << need.bottom << " px";
}

}  // namespace
