// The Win32 panel and main window, run under Wine: layout, run-time boxes,
// colours, commands, keys, and full runs driven with window messages and
// compared with the engine.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "page_fixtures.h"
#include "random_panel.h"
#include "scripted_dialogs.h"
#include "twostar/fill.h"
#include "twostar/panel/description.h"
#include "twostar/plain_inputs.h"
#include "twostar/rows.h"
#include "twostar/storage.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"
#include "twostar/win32/main_window.h"
#include "twostar/win32/page.h"

#include "win32_test_helpers.h"

using namespace twostar;
using twostar::test::engineRun;
using twostar::wintest::placeOf;
using twostar::win32::textOf;
using twostar::win32::utf8;
using twostar::win32::wide;

namespace {

bool ticked(HWND w) { return SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Fixture: each test gets a fresh panel on its own engine data, with the message and browser
// callbacks replaced by recorders, so a test can check what would have been shown or opened
// without any dialog or browser appearing.
class Win32Panel : public testing::Test {
 protected:
  void SetUp() override {
    // The panel is built over engine_, which is declared before panel_, so it is constructed first
    // and destroyed after it.
    panel_ = std::make_unique<win32::PanelWindow>(engine_);
    // Only the ok flag and the text are kept, as "ok:" or "fail:" followed by the text; the second
    // string is dropped, so tests match on that prefix and text alone.
    panel_->showMessage = [this](const std::string& text, const std::string&, bool ok) {
      messages_.push_back((ok ? "ok:" : "fail:") + text);
    };
    // Records each address and reports browser_ as the outcome, so a test makes opening fail by
    // setting browser_ to false.
    panel_->openAddress = [this](const std::string& address) {
      opened_.push_back(address);
      return browser_;
    };
    // SW_SHOWNA shows the panel without activating it; pending messages are then handled so
    // creation and layout have finished before any test reads a window.
    ShowWindow(panel_->handle(), SW_SHOWNA);
    win32::processPendingMessages();
  }

  // A missing name fails the test with that name but still returns null, so the caller goes on and
  // later checks report against the null window.
  HWND get(const char* name) const {
    HWND w = panel_->control(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A click as the user makes it, and the window messages it causes.
  void click(const char* name) { click(get(name)); }
  void click(HWND w) {
    // BM_CLICK goes through the button's own handling, radio grouping and the parent's
    // notification included; processing pending messages afterwards lets any posted follow-ups run
    // before the test looks.
    SendMessageW(w, BM_CLICK, 0, 0);
    win32::processPendingMessages();
  }
  // Typing: the box is emptied, then each character arrives as WM_CHAR.
  void type(HWND w, const std::string& text) {
    // Focus first, so the box handles WM_CHAR as the focused edit would; selecting all and sending
    // a backspace deletes everything, so an empty string leaves the box empty.
    SetFocus(w);
    SendMessageW(w, EM_SETSEL, 0, -1);
    SendMessageW(w, WM_CHAR, VK_BACK, 0);
    // A line break is sent as '\r', as the Enter key produces it; wide() yields UTF-16 units, so a
    // character outside the BMP arrives as two WM_CHAR messages.
    for (wchar_t c : wide(text)) SendMessageW(w, WM_CHAR, c == L'\n' ? L'\r' : c, 0);
    win32::processPendingMessages();
  }
  void setTicked(HWND w, bool on) {
    // A click toggles a check box, so it is clicked only when its state differs from the wanted
    // one.
    if (ticked(w) != on) click(w);
  }
  std::string resultText() const { return textOf(get("编辑框缩水结果")); }
  std::string countCaption() const { return textOf(get("标签注数")); }

  // Sets `c` with clicks and typing, generates, and compares with the engine.
  void runThroughWindows(const Conditions& c) {
    // Row by row: the tolerant box, then the keep or kill button when the view has a mode, then
    // the typed text and the count boxes; afterwards each group's two miss ranges and its repeats
    // box.
    panel::Panel& core = panel_->core();
    for (RowRef r : kPanelRows) {
      const panel::RowControls& controls = core.row(r);
      const ConstRowView v = rowView(c, r);
      setTicked(panel_->widget(controls.tolerant.id), *v.tolerant);
      if (v.mode) click(panel_->widget((*v.mode == KeepMode::Keep ? controls.keep : controls.kill).id));
      if (v.text) type(panel_->widget(controls.edit.id), *v.text);
      for (std::size_t i = 0; i < v.boxes.size(); ++i) {
        // Rows with a frame use the box the core created at run time for index i; other rows use
        // their fixed count box at the same index.
        const panel::ControlId box = controls.frame.id != panel::kNoControl ? core.runTimeBox(r, static_cast<int>(i))
                                                                            : controls.countBoxes[i].id;
        setTicked(panel_->widget(box), v.boxes[i]);
      }
    }
    for (ConditionGroup g : kPanelGroups) {
      const panel::GroupControls& controls = core.group(g);
      // The selected index is the miss count itself, so a range of {0, 1} selects item 0 in one
      // combo box and item 1 in the other.
      SendMessageW(panel_->widget(controls.minMisses.id), CB_SETCURSEL, static_cast<WPARAM>(rangeOf(c, g).minMisses), 0);
      SendMessageW(panel_->widget(controls.maxMisses.id), CB_SETCURSEL, static_cast<WPARAM>(rangeOf(c, g).maxMisses), 0);
      // Only groups for which countRepeatsOnceOf gives a pointer have this box set.
      if (const bool* repeats = countRepeatsOnceOf(c, g)) setTicked(panel_->widget(controls.repeatsOnce.id), *repeats);
    }
    click("按钮做号");
    // The boxes show typed full-width digits as ASCII ones, and the filter reads what they show.
    Conditions shown = c;
    for (RowRef r : kAllRows) {
      if (std::string* text = rowView(shown, r).text) *text = panel::asciiDigits(*text);
    }
    // engineRun computes the result with no windows at all; both the numbers text and the count
    // caption must match it exactly.
    const FilterResult expected = engineRun(shown);
    EXPECT_EQ(resultText(), expected.numbersText);
    EXPECT_EQ(countCaption(), expected.countCaption);
  }

  EngineData engine_;
  std::unique_ptr<win32::PanelWindow> panel_;
  std::vector<std::string> messages_;
  std::vector<std::string> opened_;
  bool browser_ = true;
};

TEST_F(Win32Panel, EveryDescribedControlAtItsPlaceWithItsInitialState) {
  RECT r;
  GetWindowRect(panel_->handle(), &r);
  EXPECT_EQ(r.right - r.left, 910);
  EXPECT_EQ(r.bottom - r.top, 550);
  // A caption, border or sizing frame would add to the 910 by 550 measured above.
  EXPECT_FALSE(GetWindowLongW(panel_->handle(), GWL_STYLE) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
  int checked = 0;
  for (const panel::ControlEntry& e : panel::panelDescription()) {
    SCOPED_TRACE(e.name);
    HWND w = get(e.name.c_str());
    // An empty parent means the control sits directly on the panel window; places are read
    // relative to that parent.
    HWND parent = e.parent.empty() ? panel_->handle() : get(e.parent.c_str());
    EXPECT_EQ(GetParent(w), parent);
    const RECT place = placeOf(w);
    EXPECT_EQ(place.left, e.x);
    EXPECT_EQ(place.top, e.y);
    EXPECT_EQ(place.right - place.left, e.width);
    EXPECT_EQ(place.bottom - place.top, e.height);  // combo boxes too, when closed
    EXPECT_EQ(IsWindowVisible(w) != FALSE, !e.hidden);
    switch (e.kind) {
      // Group boxes are checked through the toolkit's caption rather than through the window text.
      case panel::Kind::GroupBox: EXPECT_EQ(panel_->toolkit().caption(panel_->core().control(e.name)), e.caption); break;
      case panel::Kind::Label:
      case panel::Kind::Button: EXPECT_EQ(textOf(w), e.caption); break;
      case panel::Kind::CheckBox:
      case panel::Kind::RadioButton:
        EXPECT_EQ(textOf(w), e.caption);
        EXPECT_EQ(ticked(w), e.ticked);
        ++checked;
        break;
      case panel::Kind::Edit: EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & ES_MULTILINE); break;
      case panel::Kind::MultiLineEdit: {
        const LONG style = GetWindowLongW(w, GWL_STYLE);
        EXPECT_TRUE((style & ES_MULTILINE) && (style & WS_VSCROLL) && !(style & ES_AUTOHSCROLL));  // wraps, scrolls
        EXPECT_EQ(textOf(w), e.caption);
        break;
      }
      case panel::Kind::ComboBox:
        // The low two style bits hold the combo type, and only CBS_DROPDOWNLIST has no edit field.
        EXPECT_EQ((GetWindowLongW(w, GWL_STYLE) & 3), CBS_DROPDOWNLIST);  // nothing can be typed
        EXPECT_EQ(SendMessageW(w, CB_GETCOUNT, 0, 0), e.items);
        // Every combo box starts on its first item.
        EXPECT_EQ(SendMessageW(w, CB_GETCURSEL, 0, 0), 0);
        break;
      case panel::Kind::Frame: break;
    }
  }
  // Counts only the described check boxes and radio buttons, not the 32 tagged boxes made at run
  // time.
  EXPECT_EQ(checked, 94);
  EXPECT_EQ(countCaption(), "共   注");
}

// Every caption shows whole: its text, in the panel's font, fits its control
// (beside the 13-pixel box of a check box or radio button).
TEST_F(Win32Panel, EveryCaptionFitsItsControl) {
  HDC dc = GetDC(panel_->handle());
  // The panel font is selected so extents are measured as the controls draw them; the old object
  // goes back and the DC is released at the end.
  HGDIOBJ old = SelectObject(dc, win32::panelFont());
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  EXPECT_LE(metrics.tmHeight, 17);
  // indicator is the room taken by a check mark, padding a margin; a check box whose caption
  // measures 40 pixels needs a width of at least 13 + 40 + 3 = 56.
  const auto fits = [&](HWND w, int indicator, int padding) {
    const std::wstring text = wide(textOf(w));
    SIZE size;
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const RECT place = placeOf(w);
    EXPECT_LE(indicator + size.cx + padding, place.right - place.left) << textOf(w);
    EXPECT_LE(size.cy, place.bottom - place.top) << textOf(w);
  };
  for (const panel::ControlEntry& e : panel::panelDescription()) {
    HWND w = get(e.name.c_str());
    if (e.kind == panel::Kind::Label) fits(w, 0, 0);
    if (e.kind == panel::Kind::Button) fits(w, 0, 2);
    if (e.kind == panel::Kind::CheckBox || e.kind == panel::Kind::RadioButton) fits(w, 13, 3);
  }
  // Tags 1 to 32 are the run-time boxes, which are not in the description, so they are measured
  // here as check boxes.
  for (int tag = 1; tag <= 32; ++tag) fits(panel_->widget(panel_->toolkit().findByTag(tag)), 13, 3);
  SelectObject(dc, old);
  ReleaseDC(panel_->handle(), dc);
}

TEST_F(Win32Panel, RunTimeBoxesTagsCaptionsAndPlaces) {
  panel::Toolkit& kit = panel_->toolkit();
  // Each frame's tag string names where its boxes' tags start: 外形框14 holds tags 1 to 10 and 外形框10
  // tags 11 to 20, while the last three starts lie four apart for four pattern boxes each.
  const std::pair<const char*, int> frames[] = {
      {"外形框14", 0}, {"外形框10", 10}, {"外形框大小", 20}, {"外形框奇偶", 24}, {"外形框质合", 28}};
  for (auto [frame, start] : frames)
    EXPECT_EQ(kit.tag(panel_->core().control(frame)), "本组标记起点" + std::to_string(start));
  const char* const patterns[] = {"大大", "大小", "小大", "小小", "奇奇", "奇偶", "偶奇", "偶偶", "质质", "质合", "合质", "合合"};
  for (int tag = 1; tag <= 32; ++tag) {
    SCOPED_TRACE(tag);
    HWND box = panel_->widget(kit.findByTag(tag));
    ASSERT_NE(box, nullptr);
    const RECT place = placeOf(box);
    // A digit box: tag 13 is captioned (13 - 1) % 10 = 2, lies at 40 + 24 * 2 = 88 and sits in
    // 外形框10.
    if (tag <= 20) {
      EXPECT_EQ(GetParent(box), get(tag <= 10 ? "外形框14" : "外形框10"));
      EXPECT_EQ(textOf(box), std::to_string((tag - 1) % 10));
      EXPECT_EQ(place.left, 40 + 24 * ((tag - 1) % 10));
      EXPECT_EQ(place.top, 0);
      EXPECT_EQ(place.right - place.left, 24);
    } else {
      EXPECT_EQ(textOf(box), patterns[tag - 21]);
      EXPECT_EQ(place.left, 8 + 44 * ((tag - 21) % 4));
      EXPECT_EQ(place.top, 4);
      EXPECT_EQ(place.right - place.left, 44);
    }
    EXPECT_EQ(place.bottom - place.top, 20);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_FALSE(ticked(box));
  }
  // One past the last tag finds nothing, so exactly 32 boxes carry tags.
  EXPECT_EQ(kit.findByTag(33), panel::kNoControl);
  // These described check boxes stay hidden and unticked after start-up.
  for (const char* t : {"选择框定胆1", "选择框定胆2", "选择框型态1", "选择框型态2", "选择框型态3"}) {
    EXPECT_FALSE(IsWindowVisible(get(t))) << t;
    EXPECT_FALSE(ticked(get(t))) << t;
  }
}

// What a frame or label paints as its background, read back from a bitmap.
COLORREF paintedBackground(HWND w) {
  // A Static control is filled with the brush its parent returns for WM_CTLCOLORSTATIC; any other
  // window is asked to erase onto the memory bitmap. The pixel at 1, 1 lies inside the 4 by 4
  // bitmap.
  HDC screen = GetDC(w);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HWND parent = GetParent(w);
  HBRUSH brush = nullptr;
  wchar_t cls[32] = {};
  // A class name longer than 31 characters is cut to fit; the comparison ignores case.
  GetClassNameW(w, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0) {
    brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(w)));
    RECT r = {0, 0, 4, 4};
    FillRect(dc, &r, brush);
  } else {
    SendMessageW(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  }
  const COLORREF colour = GetPixel(dc, 1, 1);
  // The first bitmap is selected back before the new one is deleted, since a bitmap still selected
  // into a DC cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(w, screen);
  return colour;
}

TEST_F(Win32Panel, PanelFramesAndLabelsArePanelBlue) {
  const COLORREF blue = RGB(170, 213, 244);
  int frames = 0, labels = 0;
  for (const panel::ControlEntry& e : panel::panelDescription()) {
    if (e.kind == panel::Kind::Frame) ++frames;
    if (e.kind == panel::Kind::Label) ++labels;
    if (e.kind == panel::Kind::Frame || e.kind == panel::Kind::Label) {
      EXPECT_EQ(paintedBackground(get(e.name.c_str())), blue) << e.name;
    }
  }
  // The panel window's class is not Static, so its colour comes from WM_ERASEBKGND.
  EXPECT_EQ(paintedBackground(panel_->handle()), blue);
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(labels, 25);
}

TEST_F(Win32Panel, RadioPairsAreExclusivePerRow) {
  // Clicking one button of a pair unticks only its partner; the other rows keep their own choice.
  click("单选框胆组杀2");
  EXPECT_FALSE(ticked(get("单选框胆组留2")));
  EXPECT_TRUE(ticked(get("单选框胆组杀2")));
  EXPECT_TRUE(ticked(get("单选框胆组留1")));
  EXPECT_TRUE(ticked(get("单选框胆组留3")));
  click("单选框胆组留2");
  EXPECT_FALSE(ticked(get("单选框胆组杀2")));
  click("单选框杀型态奇偶");
  EXPECT_TRUE(ticked(get("单选框留型态大小")));
  EXPECT_FALSE(ticked(get("单选框留型态奇偶")));
}

TEST_F(Win32Panel, FillAndClearButtons) {
  // Each entry names a fill button, its clear button, the edit box both act on and the text a fill
  // must leave there.
  const std::tuple<const char*, const char*, const char*, std::string> lists[] = {
      {"按钮全和尾", "按钮清和尾", "编辑框和尾", digitFillText()},
      {"按钮全跨度", "按钮清跨度", "编辑框跨度", digitFillText()},
      {"按钮全和值", "按钮清和值", "编辑框和值", sumFillText()},
      {"按钮全二码", "按钮清二码", "编辑框二码", twoDigitFillText()},
  };
  for (const auto& [fill, clear, edit, text] : lists) {
    click(fill);
    click(fill);  // twice gives the same text, not a doubled one
    EXPECT_EQ(textOf(get(edit)), text);
    click(clear);
    EXPECT_EQ(textOf(get(edit)), "");
  }
  // After filling the two-digit list, a run ends with the caption 共0注.
  click("按钮全二码");
  click("按钮做号");
  EXPECT_EQ(countCaption(), "共0注");
}

// A timer due before a run is served at the run's first yield: 做号 is
// disabled then, a second click on it starts nothing, and a fill lands.
struct RunProbe {
  // Shared with duringRun through the global runProbe, since a timer callback takes no user data;
  // the test clears the pointer once the click returns.
  HWND generate = nullptr, fillSumTail = nullptr;
  win32::PanelWindow* panel = nullptr;
  bool seenDisabled = false, seenRunning = false;
};
RunProbe* runProbe = nullptr;

void CALLBACK duringRun(HWND, UINT, UINT_PTR id, DWORD) {
  // A thread timer, with no window, fires from whichever message loop dispatches it, here the
  // panel's run at its first yield; killing it first makes it fire only once.
  KillTimer(nullptr, id);
  RunProbe& p = *runProbe;
  p.seenDisabled = !IsWindowEnabled(p.generate);
  p.seenRunning = p.panel->core().isRunning();
  SendMessageW(p.generate, BM_CLICK, 0, 0);  // disabled: no second run
  // This fill, clicked during the run, must land; the test reads the box afterwards.
  SendMessageW(p.fillSumTail, BM_CLICK, 0, 0);
}

TEST_F(Win32Panel, OtherButtonsWorkDuringARunAndGenerateIsDisabled) {
  type(get("编辑框胆组1"), "5");
  RunProbe probe{get("按钮做号"), get("按钮全和尾"), panel_.get()};
  runProbe = &probe;
  int runs = 0;
  panel_->core().runFinished = [&] { ++runs; };
  // USER_TIMER_MINIMUM is the shortest interval, and the Sleep makes it due before the click, so
  // it is dispatched from inside the run and not earlier.
  SetTimer(nullptr, 0, USER_TIMER_MINIMUM, duringRun);
  Sleep(50);  // the timer is due before the run starts
  click(probe.generate);
  runProbe = nullptr;
  EXPECT_TRUE(probe.seenDisabled);
  EXPECT_TRUE(probe.seenRunning);
  // Exactly one run finished, so the click on the disabled button started none.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(IsWindowEnabled(probe.generate));
  EXPECT_EQ(textOf(get("编辑框和尾")), "0123456789");
  EXPECT_EQ(countCaption(), "共0注");
}

std::string clipboardText() {
  std::string text;
  // A marker stands for a clipboard held by another window; no Unicode text gives an empty string,
  // and CRs are dropped so lines compare with "\n".
  if (!OpenClipboard(nullptr)) return "<not opened>";
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    text = utf8(win32::withoutCr(static_cast<const wchar_t*>(GlobalLock(memory))));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

TEST_F(Win32Panel, CopyPutsUnicodeTextOnTheClipboardAndSaysSoOnlyWhenItDid) {
  type(get("编辑框胆组1"), "5");
  click("按钮做号");
  click("按钮复制");
  EXPECT_EQ(clipboardText(), "05 15 25 35 45 50 51 52 53 54 55 56 57 58 59 65 75 85 95");
  EXPECT_EQ(messages_, std::vector<std::string>{"ok:复制成功"});

  messages_.clear();
  type(get("编辑框胆组1"), "");
  type(get("编辑框胆组2"), "abc");
  click("按钮做号");  // an empty result box
  click("按钮复制");
  EXPECT_EQ(clipboardText(), "");
  // Even an empty result counts as a successful copy.
  EXPECT_EQ(messages_, std::vector<std::string>{"ok:复制成功"});

  // Another window holds the clipboard open: the copy fails and says so.
  messages_.clear();
  type(get("编辑框胆组1"), "5");
  click("按钮做号");
  // A hidden popup opens the clipboard and keeps it open until CloseClipboard below, so the
  // panel's own open fails meanwhile.
  HWND other = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(other));
  EmptyClipboard();
  click("按钮复制");
  CloseClipboard();
  DestroyWindow(other);
  ASSERT_EQ(messages_.size(), 1u);
  // rfind with position 0 checks a prefix, since the rest of the message may carry more text.
  EXPECT_EQ(messages_[0].rfind("fail:复制失败", 0), 0u) << messages_[0];
}

TEST_F(Win32Panel, VisitBlogOpensTheWebAddressOrTellsIt) {
  click("按钮访问博客");
  EXPECT_EQ(opened_, std::vector<std::string>{"https://twostar.example.org/"});
  EXPECT_TRUE(messages_.empty());
  // With opening reported as failed, the panel shows one message naming the address instead.
  browser_ = false;
  click("按钮访问博客");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("https://twostar.example.org/"), std::string::npos);
}

// Keys arrive through the message loop's filter, as they do in the program.
void pressKey(HWND w, WPARAM key) {
  // As in the program's loop, the panel's key filter sees the key first, and only a key it leaves
  // is translated and dispatched to the window.
  MSG msg = {w, WM_KEYDOWN, key, 0, 0, {0, 0}};
  if (!win32::handlePanelKeys(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  win32::processPendingMessages();
}

TEST_F(Win32Panel, EnterAndF5RunTabMovesTheFocusAndWideDigitsBecomeAscii) {
  HWND dan = get("编辑框胆组1");
  type(dan, "５");  // a full-width digit, as an input method types it
  EXPECT_EQ(textOf(dan), "5");
  pressKey(dan, VK_RETURN);
  // The same 19 numbers the copy test expects for 5.
  EXPECT_EQ(countCaption(), "共19注");
  type(dan, "");
  // F5 works with the focus on a check box too; with every box empty, no condition takes part.
  pressKey(get("选择框胆组容错3"), VK_F5);
  EXPECT_EQ(countCaption(), "0条件参与缩水");

  // SetFocus only moves the focus within the foreground window's thread, so the panel is brought
  // forward first.
  SetForegroundWindow(panel_->handle());
  SetFocus(dan);
  pressKey(dan, VK_TAB);
  EXPECT_EQ(GetFocus(), get("选择框胆组出零个1"));
  pressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), get("选择框胆组出一个1"));
  // The run-time digit boxes stand where their template stands.
  SetFocus(panel_->widget(panel_->toolkit().findByTag(10)));
  pressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), get("单选框定胆留1"));
  // Tab leaves a multi-line box instead of typing a tab into it.
  SetFocus(get("编辑框二码"));
  pressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(textOf(get("编辑框二码")), "");
  EXPECT_NE(GetFocus(), get("编辑框二码"));
}

TEST_F(Win32Panel, RandomRunsThroughTheWindowsMatchTheEngine) {
  // Twelve fixed seeds make the random conditions repeatable, and the trace names the seed of any
  // failure.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    test::RandomPanel random(seed);
    Conditions c = random.next();
    // A single-line box takes no line breaks from the keyboard.
    for (KillListRow* r : {&c.shape.sumTail, &c.shape.span}) std::replace(r->text.begin(), r->text.end(), '\n', ' ');
    runThroughWindows(c);
  }
}

TEST_F(Win32Panel, HandPickedRunMatchesTheEngine) {
  Conditions c;
  // Only row 1's text is set, and rows 2 and 3 are set whole; everything else in c keeps its
  // default.
  c.danGroup.rows[0].danText = "5";
  c.danGroup.rows[1] = {"6", {false, true, true}, KeepMode::Keep, true};
  c.danGroup.rows[2] = {"1", {false, true, true}, KeepMode::Keep, true};
  c.danGroup.range = {0, 1};
  c.positionDigits.units = {{true, false, true, false, true, false, true, false, true, false}, KeepMode::Kill, false};
  c.shape.oddEven = {{false, true, true, false}, KeepMode::Keep, false};
  // The line break in this text is typed as '\r', as Enter would send it.
  c.shape.twoDigit = {"56\n65 57", false};
  runThroughWindows(c);
  // At least one condition took part in the run.
  EXPECT_NE(countCaption(), "0条件参与缩水");
}

TEST_F(Win32Panel, MegabytePasteRunsToTheRightResult) {
  std::string pasted;
  // 400000 pieces of three characters each come to 1,200,000 bytes, alternating "21\n" and "12 ".
  for (int n = 0; n < 400000; ++n) pasted += (n % 2 ? "12 " : "21\n");  // 1.2 MB
  HWND twoDigit = get("编辑框二码");
  // WM_SETTEXT puts the whole text in at once, as a paste would; the sizes can compare equal only
  // if textOf gives the text back without the added CRs.
  SendMessageW(twoDigit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::withCrLf(wide(pasted)).c_str()));
  EXPECT_EQ(textOf(twoDigit).size(), pasted.size());  // nothing cut off
  click("按钮做号");
  EXPECT_EQ(countCaption(), "共98注");
  // Neither listed pair appears among the results.
  EXPECT_EQ(resultText().find("12"), std::string::npos);
  EXPECT_EQ(resultText().find("21"), std::string::npos);
}

// Texts cross the Win32 boundary as UTF-16 with CRLF line breaks and come back unchanged.
TEST(Win32Text, RoundTripsUtf8AndLineBreaks) {
  // The cases are the empty text, CJK, single, repeated and lone line breaks, a CRLF already
  // present, a character outside the BMP with full-width digits and a tab, and a NUL kept inside
  // by the explicit length.
  const std::string texts[] = {"", "做号", "a\nb\n\nc", "\n", "x\r\ny", "😀 ０５ \t end", std::string("nul\0mid", 7)};
  for (const std::string& t : texts) {
    EXPECT_EQ(utf8(wide(t)), t);
    // Only the text holding a CR changes, since withoutCr drops it: "x\r\ny" comes back as "x\ny".
    EXPECT_EQ(utf8(win32::withoutCr(win32::withCrLf(wide(t)))), t.find('\r') == std::string::npos ? t : "x\ny");
  }
  EXPECT_EQ(win32::withCrLf(L"a\nb\r\nc"), L"a\r\nb\r\nc");  // an existing CRLF is not doubled
  EXPECT_EQ(wide("做"), std::wstring(1, L'\x505A'));
  EXPECT_EQ(wide("😀").size(), 2u);  // a surrogate pair
}

TEST(Win32MainWindow, TabFrameAndEmbeddedPanel) {
  EngineData engine;
  // A data folder of its own under the test temp folder, emptied first, so nothing left from a
  // previous run gets loaded.
  const std::filesystem::path data = pathFromUtf8(testing::TempDir()) / pathFromUtf8("主窗口 数据");
  std::filesystem::remove_all(data);
  win32::MainWindow window(engine, data);
  RECT outer;
  GetWindowRect(window.handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 918);
  EXPECT_EQ(outer.bottom - outer.top, 605);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Centres are compared as doubled coordinates, so a tolerance of 1 allows for rounding an odd
  // difference.
  EXPECT_LE(std::abs((outer.left + outer.right) - (work.left + work.right)), 1);  // centred
  EXPECT_LE(std::abs((outer.top + outer.bottom) - (work.top + work.bottom)), 1);
  const LONG style = GetWindowLongW(window.handle(), GWL_STYLE);
  EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION && (style & WS_MINIMIZEBOX) && (style & WS_SYSMENU));
  EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));  // fixed size
  EXPECT_NE(SendMessageW(window.handle(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window.handle(), WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(textOf(window.handle()).rfind("云帆终极缩水软件 ", 0), 0u);

  // ASSERT, since the loop below reads exactly three items.
  ASSERT_EQ(SendMessageW(window.tabs(), TCM_GETITEMCOUNT, 0, 0), 3);
  const char* pages[] = {"二星做号", "方案与分析", "历史与回测"};
  for (int i = 0; i < 3; ++i) {
    wchar_t caption[32] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 32;
    SendMessageW(window.tabs(), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(utf8(caption), pages[i]);
  }
  const RECT frame = placeOf(window.frame());
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 24);
  EXPECT_EQ(frame.right - frame.left, 910);
  EXPECT_EQ(frame.bottom - frame.top, 550);
  EXPECT_EQ(paintedBackground(window.frame()), RGB(170, 213, 244));

  // The panel: a child of the frame at 0, 0, whole, without a caption of its own.
  HWND panel = window.panel()->handle();
  EXPECT_EQ(GetParent(panel), window.frame());
  EXPECT_TRUE(GetWindowLongW(panel, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(GetWindowLongW(panel, GWL_STYLE) & (WS_POPUP | WS_CAPTION));
  const RECT place = placeOf(panel);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);
  EXPECT_EQ(place.right - place.left, 910);
  EXPECT_TRUE(GetWindowLongW(panel, GWL_STYLE) & WS_VISIBLE);

  // Each tab shows its own page in the frame's place and nothing else.
  HWND shownFor[] = {window.frame(), window.analysisPage()->handle(), window.historyPage()->handle()};
  // The order 1, 2, 0 shows each page after a different one and leaves the panel page up at the
  // end.
  for (int i : {1, 2, 0}) {
    window.showPage(i);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ((GetWindowLongW(shownFor[j], GWL_STYLE) & WS_VISIBLE) != 0, i == j) << i << " " << j;
    }
    EXPECT_EQ(SendMessageW(window.tabs(), TCM_GETCURSEL, 0, 0), i);
    const RECT at = placeOf(shownFor[i]);
    EXPECT_EQ(at.left, 0);
    EXPECT_EQ(at.top, 24);
    EXPECT_EQ(at.right - at.left, 910);
    EXPECT_EQ(at.bottom - at.top, 550);
  }

  // A run right after start: every row finds its controls, and nothing took part.
  SendMessageW(window.panel()->control("按钮做号"), BM_CLICK, 0, 0);
  EXPECT_EQ(textOf(window.panel()->control("标签注数")), "0条件参与缩水");

  // Closing the window ends the message loop.
  SendMessageW(window.handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window.handle()));
  MSG msg;
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
  EXPECT_TRUE(quit);
}

// F5, Ctrl+S and Ctrl+O work wherever the focus is, the tab strip included
// (where it stays after a click on a tab), and on every page.
TEST(Win32MainWindow, ProgramKeysWhereverTheFocusIs) {
  EngineData engine;
  const std::filesystem::path data = pathFromUtf8(testing::TempDir()) / pathFromUtf8("主窗口 按键");
  std::filesystem::remove_all(data);
  test::ScriptedDialogs dialogs;
  win32::MainWindow window(engine, data, &dialogs);
  ShowWindow(window.handle(), SW_SHOWNA);
  win32::processPendingMessages();
  const auto press = [&](HWND focus, WPARAM key, bool control) {
    // SetKeyboardState marks Ctrl as held for this thread's key state queries; it is cleared
    // afterwards, so no later press sees Ctrl by mistake.
    std::array<BYTE, 256> keys{};
    if (control) keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys.data());
    MSG msg = {focus, WM_KEYDOWN, key, 0, 0, {0, 0}};
    // The program's key filter comes first, as in the real loop; the return value tells whether it
    // took the key.
    const bool used = win32::handleProgramKeys(msg);
    if (!used) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    SetKeyboardState(std::array<BYTE, 256>{}.data());
    win32::processPendingMessages();
    return used;
  };
  HWND count = window.panel()->control("标签注数");
  // The text is set directly, not typed, so the focus stays wherever each case puts it.
  SetWindowTextW(window.panel()->control("编辑框胆组1"), L"5");
  // The first tab stop of each page stands for a focus inside that page.
  HWND analysisFocus = GetNextDlgTabItem(window.analysisPage()->handle(), nullptr, FALSE);
  HWND historyFocus = GetNextDlgTabItem(window.historyPage()->handle(), nullptr, FALSE);
  ASSERT_NE(analysisFocus, nullptr);
  ASSERT_NE(historyFocus, nullptr);
  const struct {
    int page;
    HWND focus;
  } places[] = {{0, window.tabs()}, {1, window.tabs()}, {2, window.tabs()}, {1, analysisFocus}, {2, historyFocus}};
  int saved = 0;
  for (const auto& at : places) {
    SCOPED_TRACE(testing::Message() << "page " << at.page << " focus " << textOf(at.focus));
    window.showPage(at.page);
    // The caption is emptied, so each F5 has to write it anew.
    SetWindowTextW(count, L"");
    EXPECT_TRUE(press(at.focus, VK_F5, false));
    EXPECT_EQ(textOf(count), "共19注");

    dialogs.prompts.clear();
    // The scripted answer names the saved set; each save gets a new name, so the store grows by
    // one each time.
    dialogs.answers = {"按键" + std::to_string(++saved)};
    EXPECT_TRUE(press(at.focus, 'S', true));
    EXPECT_EQ(dialogs.prompts, std::vector<std::string>{"方案名称："});
    EXPECT_EQ(window.analysisPage()->store().list().size(), static_cast<std::size_t>(saved));

    dialogs.prompts.clear();
    dialogs.answers = {};
    EXPECT_TRUE(press(at.focus, 'O', true));
    EXPECT_EQ(dialogs.prompts.size(), 1u);  // the sets offered to choose from
    // Opening leaves the page shown where it was.
    EXPECT_EQ(window.currentPage(), at.page);
  }
  // Without Ctrl the letters are no keys of the program.
  dialogs.prompts.clear();
  // Without Ctrl, handleProgramKeys does not take S, and no prompt appears.
  EXPECT_FALSE(press(window.tabs(), 'S', false));
  EXPECT_TRUE(dialogs.prompts.empty());
}

}  // namespace
