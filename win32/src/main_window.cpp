/*
 * Builds the program's main window: a tab control whose first page is a frame holding the
 * reparented PanelWindow and whose other two pages are the analysis and history pages. The
 * constructor must keep its order: window, icons and tabs first, then the panel, then the pages
 * that take references to it, and last the keys whose handlers call into all of them. Window
 * messages reach message() through the pointer stored at WM_NCCREATE. The result edit box is
 * subclassed so that a number in it opens its explanation on the analysis page. runApplication
 * owns the engine data and the message loop.
 */
#include "twostar/win32/main_window.h"

#include <commctrl.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "twostar/panel/description.h"
#include "twostar/pages/analysis_texts.h"
#include "twostar/pages/texts.h"
#include "twostar/report.h"
#include "twostar/win32/desktop.h"
#include "twostar/win32/text.h"
#include "twostar/win32/skin.h"

namespace twostar::win32 {

namespace {

constexpr wchar_t kMainClass[] = L"TwostarMain";
constexpr wchar_t kFrameClass[] = L"TwostarHostFrame";
constexpr int kWidth = 918, kHeight = 605;  // outer size at 96 DPI
constexpr RECT kPageArea = {0, 24, 910, 574};  // the frame's and each page's place on the tabs

// The frame class only carries the background brush that is set on it after creation; every
// message gets default handling.
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

MainWindow::MainWindow(EngineData& engine, const std::filesystem::path& dataFolder, pages::Dialogs* dialogs)
    : engine_(engine), dataFolder_(dataFolder.empty() ? userDataFolder() : dataFolder), dialogs_(dialogs) {
  // Both classes are registered once per process, on the first construction; the frame class is
  // registered from the same structure before the main class adds its procedure, background and
  // name.
  static const bool registered = [] {
    registerWindowClasses();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = frameProc;
    wc.lpszClassName = kFrameClass;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = &MainWindow::proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);  // the system's window face
    wc.lpszClassName = kMainClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  const std::wstring title =
      L"云帆终极缩水软件 twostar " + wide(TWOSTAR_VERSION) + L" " + wide(panel::webAddress());
  // Centred on the work area of the primary screen.
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  dpi_ = systemDpi();
  const int width = scaled(kWidth, dpi_), height = scaled(kHeight, dpi_);
  // A window larger than the screen keeps its title bar on it.
  const int x = std::max<int>(work.left, work.left + (work.right - work.left - width) / 2);
  const int y = std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2);
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kMainClass, title.c_str(),
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y, width,
                            height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  // Nothing else can be built without window_, and a throwing constructor means the destructor
  // never runs.
  if (!window_) throw std::runtime_error("the main window cannot be created");

  bigIcon_ = programIcon(GetSystemMetrics(SM_CXICON));
  smallIcon_ = programIcon(GetSystemMetrics(SM_CXSMICON));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

  // 选择夹 with its pages; on the first, the frame that receives the panel.
  tabs_ = CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                          0, 0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  placeControl(tabs_, 0, 0, 918, 585);
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(panelFont(dpi_)), FALSE);
  int index = 0;
  // Each title is held by value because pszText needs a writable buffer; TCM_INSERTITEMW copies
  // the text before the next turn.
  for (std::wstring page : {wide(std::string(pages::kPanelTabTitle)), wide(std::string(pages::kAnalysisTabTitle)),
                            wide(std::string(pages::kHistoryTabTitle))}) {
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = page.data();
    SendMessageW(tabs_, TCM_INSERTITEMW, index++, reinterpret_cast<LPARAM>(&item));
  }
  frameBrush_ = CreateSolidBrush(RGB(panel::panelBlue.red, panel::panelBlue.green, panel::panelBlue.blue));
  frame_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClass, L"外形框二星窗口", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                           0, 0, 0, 0, tabs_, nullptr, GetModuleHandleW(nullptr), nullptr);
  placeControl(frame_, kPageArea.left, kPageArea.top, kPageArea.right - kPageArea.left,
               kPageArea.bottom - kPageArea.top);
  // The brush goes on the frame's class once the frame exists, and is deleted only in the
  // destructor.
  SetClassLongPtrW(frame_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(frameBrush_));

  // addPages dereferences panel_, and addKeys' handlers call into the panel and both pages, so
  // this order must hold.
  onMainWindowCreated();
  addPages();
  addKeys();
  // Made on a screen of another DPI than the primary one.
  if (const int shownAt = dpiOf(window_); shownAt != dpi_) {
    SetWindowPos(window_, nullptr, 0, 0, scaled(kWidth, shownAt), scaled(kHeight, shownAt),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // std::exchange hands relayout the old DPI while dpi_ takes the DPI the window is actually on.
    relayout(window_, shownAt, std::exchange(dpi_, shownAt));
  }
}

MainWindow::~MainWindow() {
  // Torn down in reverse: keys first, then the subclass that points at this object, then history
  // before analysis because history holds the analysis store, and the panel after both pages that
  // refer to it.
  keys_.reset();
  if (result_ && IsWindow(result_)) RemoveWindowSubclass(result_, &MainWindow::resultProc, 1);
  history_.reset();
  analysis_.reset();
  panel_.reset();
  if (IsWindow(window_)) {
    // With the pointer cleared, the destruction messages go to DefWindowProcW: message() is not
    // called on a half-destroyed object and WM_DESTROY posts no quit.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (frameBrush_) DeleteObject(frameBrush_);
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

void MainWindow::onMainWindowCreated() {
  applySkin(2);
  embedPanel();
}

void MainWindow::embedPanel() {
  panel_ = std::make_unique<PanelWindow>(engine_);  // loaded without owner, then made a child of the frame
  HWND panel = panel_->handle();
  // Reparented into the frame and restyled from popup to child, so it moves with the first page
  // and is clipped to it.
  SetParent(panel, frame_);
  const auto style = static_cast<DWORD>(GetWindowLongW(panel, GWL_STYLE));
  SetWindowLongW(panel, GWL_STYLE, static_cast<LONG>((style & ~WS_POPUP) | WS_CHILD));
  // At 0, 0 in the frame; as a child without caption it cannot be dragged.
  moveControl(panel, 0, 0);
  // SWP_FRAMECHANGED makes Windows recompute the non-client area after the style change.
  SetWindowPos(panel, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  ShowWindow(panel, SW_SHOW);
}

void MainWindow::addPages() {
  ownDialogs_ = std::make_unique<PageDialogs>(window_);
  // Dialogs passed to the constructor take precedence; the window's own are used only when none
  // were given.
  if (!dialogs_) dialogs_ = ownDialogs_.get();
  analysis_ = std::make_unique<AnalysisPage>(tabs_, kPageArea, *panel_, dataFolder_, *dialogs_);
  // Built after analysis_, because it takes analysis_->store().
  history_ = std::make_unique<HistoryPage>(tabs_, kPageArea, *panel_, analysis_->store(), dataFolder_, *dialogs_);
  analysis_->setsChanged = [this] { history_->refreshSetChoices(); };
  // These handlers capture this, so they are only valid while this window lives.
  panel_->core().runFinished = [this] {
    analysis_->runFinished();
    history_->runFinished();
  };
  // A number in the result box explains itself: double-click or context menu.
  result_ = panel_->control("编辑框缩水结果");
  // Subclass id 1, with this as reference data read back in resultProc; removed at WM_NCDESTROY or
  // in the destructor.
  if (result_) SetWindowSubclass(result_, &MainWindow::resultProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

int MainWindow::currentPage() const { return static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)); }

void MainWindow::addKeys() {
  keys_ = std::make_unique<KeyMap>(window_, false);
  // 做号 from every page, the tabs included.
  keys_->onKey(VK_F5, KeyMap::kNone, [this](HWND) {
    panel_->core().generate();
    return true;
  });
  // Save and open condition sets from every page (the sets' flows refuse
  // while a run reads the panel).
  keys_->onKey('S', KeyMap::kControl, [this](HWND) {
    analysis_->saveAsked();
    return true;
  });
  keys_->onKey('O', KeyMap::kControl, [this](HWND) {
    analysis_->openAsked();
    return true;
  });
  // Ctrl+Tab and Ctrl+PgDn to the next page, with Shift or PgUp back.
  const auto turn = [this](int by) {
    return [this, by](HWND) {
      // Going back adds 2 instead of subtracting 1, keeping the remainder non-negative: from page
      // 0, (0 + 2) % 3 is 2.
      showPage((currentPage() + by) % 3);
      focusPage();
      return true;
    };
  };
  keys_->onKey(VK_TAB, KeyMap::kControl, turn(1));
  keys_->onKey(VK_NEXT, KeyMap::kControl, turn(1));
  keys_->onKey(VK_TAB, KeyMap::kControl | KeyMap::kShift, turn(2));
  keys_->onKey(VK_PRIOR, KeyMap::kControl, turn(2));
  // Tab from the tabs into the page shown.
  keys_->onKey(VK_TAB, KeyMap::kNone, [this](HWND focus) {
    // Any other focus returns false, so this handler leaves that Tab alone.
    if (focus != tabs_) return false;
    focusPage();
    return true;
  });
}

// The same check the message loop in runApplication makes before translating.
bool MainWindow::handleKeys(MSG& msg) { return handleProgramKeys(msg); }

void MainWindow::focusPage() {
  const int index = currentPage();
  // Any index other than 1 or 2 falls back to the panel; the first tab stop inside the chosen
  // window takes the focus, and nothing changes when there is none.
  HWND into = index == 1 ? analysis_->handle() : index == 2 ? history_->handle() : panel_->handle();
  if (HWND first = GetNextDlgTabItem(into, nullptr, FALSE)) SetFocus(first);
}

void MainWindow::explainNumber(int number) {
  showPage(1);
  // Padded to two digits: 7 becomes "07", 42 stays "42".
  const std::string text = number < 10 ? "0" + std::to_string(number) : std::to_string(number);
  analysis_->explain(text);
}

std::optional<int> MainWindow::resultNumberAt(POINT at) const {
  if (!result_) return std::nullopt;
  // The reply packs the character index in the low word and the line in the high word; a reply of
  // -1 gives no number.
  const LRESULT hit = SendMessageW(result_, EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y));
  if (hit == -1) return std::nullopt;
  // The index comes in 16 bits: it is completed from the start of its line.
  const auto line = static_cast<WPARAM>(HIWORD(hit));
  const auto lineStart = static_cast<std::size_t>(SendMessageW(result_, EM_LINEINDEX, line, 0));
  // Unsigned wrap-around recovers the full index when it lies within 65535 characters of the line
  // start: line start 70000 and true index 70010 give a low word of 4474, and (4474 - 70000) &
  // 0xFFFF is 10, so 70010.
  const std::size_t index = lineStart + ((LOWORD(hit) - lineStart) & 0xFFFF);
  const int length = GetWindowTextLengthW(result_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The buffer has room for the terminator; the string is then cut to the count actually copied.
  text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextW(result_, text.data(), length + 1))));
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return numberAt(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()), index);
}

namespace {

// The result box's own commands in its context menu.
enum : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };

}  // namespace

// Edit commands enabled to match the box's state, then the explain items; the caller destroys the
// menu.
HMENU MainWindow::resultMenu(POINT at) const {
  HMENU menu = CreatePopupMenu();
  DWORD start = 0, end = 0;
  SendMessageW(result_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool selection = start != end;
  const bool readOnly = (GetWindowLongW(result_, GWL_STYLE) & ES_READONLY) != 0;
  const auto flags = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
  // Undo, cut, paste and delete need a writable box; cut, copy and delete also need a selection.
  AppendMenuW(menu, flags(!readOnly && SendMessageW(result_, EM_CANUNDO, 0, 0)), kUndo, L"撤销(&U)");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, flags(!readOnly && selection), kCut, L"剪切(&T)");
  AppendMenuW(menu, flags(selection), kCopy, L"复制(&C)");
  AppendMenuW(menu, flags(!readOnly && IsClipboardFormatAvailable(CF_UNICODETEXT)), kPaste, L"粘贴(&P)");
  AppendMenuW(menu, flags(!readOnly && selection), kDelete, L"删除(&D)");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, flags(GetWindowTextLengthW(result_) > 0), kSelectAll, L"全选(&A)");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  if (const auto number = resultNumberAt(at)) {
    // The item's id carries the number, kExplainItem + 42 for 42, and resultMenuChosen takes it
    // back out.
    AppendMenuW(menu, MF_STRING, kExplainItem + static_cast<UINT>(*number),
                wide(pages::analysis::explainItem(*number)).c_str());
  }
  AppendMenuW(menu, MF_STRING, kExplainOtherItem, wide(std::string(pages::analysis::kExplainOther)).c_str());
  return menu;
}

void MainWindow::resultMenuChosen(UINT id) {
  switch (id) {
    case kUndo: SendMessageW(result_, WM_UNDO, 0, 0); return;
    case kCut: SendMessageW(result_, WM_CUT, 0, 0); return;
    case kCopy: SendMessageW(result_, WM_COPY, 0, 0); return;
    case kPaste: SendMessageW(result_, WM_PASTE, 0, 0); return;
    case kDelete: SendMessageW(result_, WM_CLEAR, 0, 0); return;
    case kSelectAll: SendMessageW(result_, EM_SETSEL, 0, -1); return;
    case kExplainOtherItem:
      showPage(1);
      analysis_->focusTypedNumber();
      return;
    default:
      // The range matches the numbers 0 to 99 that resultMenu encodes.
      if (id >= kExplainItem && id < kExplainItem + 100) explainNumber(static_cast<int>(id - kExplainItem));
      return;
  }
}

LRESULT CALLBACK MainWindow::resultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  switch (message) {
    case WM_LBUTTONDBLCLK:
      // A double-click on a number is consumed so the edit's own word selection does not run;
      // anywhere else the message falls through to the box.
      if (const auto number = self->resultNumberAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        self->explainNumber(*number);
        return 0;
      }
      break;
    case WM_CONTEXTMENU: {
      POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      POINT at = screen;
      // (-1, -1) is how Windows marks a menu opened from the keyboard.
      if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: at the caret.
        DWORD start = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        const LRESULT place = SendMessageW(hwnd, EM_POSFROMCHAR, start, 0);
        // EM_POSFROMCHAR gives -1 past the last character, and the menu then opens near the
        // top-left corner.
        at = place == -1 ? POINT{2, 2} : POINT{GET_X_LPARAM(place), GET_Y_LPARAM(place)};
        screen = at;
        ClientToScreen(hwnd, &screen);
      } else {
        ScreenToClient(hwnd, &at);
      }
      HMENU menu = self->resultMenu(at);
      const auto chosen = static_cast<UINT>(
          TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, hwnd, nullptr));
      DestroyMenu(menu);
      if (chosen) self->resultMenuChosen(chosen);
      return 0;
    }
    // The subclass is removed before its window is gone; the destructor then finds result_ no
    // longer a window.
    case WM_NCDESTROY: RemoveWindowSubclass(hwnd, &MainWindow::resultProc, id); break;
    default: break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void MainWindow::showPage(int index) {
  if (index < 0 || index > 2) return;
  // The tab selection is set only when it differs, as when the call comes from a key or the result
  // box rather than a click.
  if (SendMessageW(tabs_, TCM_GETCURSEL, 0, 0) != index) SendMessageW(tabs_, TCM_SETCURSEL, index, 0);
  // Index 0 has no Page: the panel page is the frame.
  Page* pages[] = {nullptr, analysis_.get(), history_.get()};
  // The new page first, so that nothing of the old one shows through.
  if (pages[index]) {
    ShowWindow(pages[index]->handle(), SW_SHOW);
  } else {
    ShowWindow(frame_, SW_SHOW);
  }
  if (index != 0) ShowWindow(frame_, SW_HIDE);
  for (int i = 1; i < 3; ++i) {
    if (i != index) ShowWindow(pages[i]->handle(), SW_HIDE);
  }
  if (pages[index]) pages[index]->shown();
}

std::filesystem::path userDataFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder))) path = folder;
  // CoTaskMemFree also takes the null left by a failure.
  CoTaskMemFree(folder);
  // Without a roaming application data folder the temporary folder is used; either way the twostar
  // subfolder is appended.
  if (path.empty()) path = std::filesystem::temp_directory_path();
  return path / L"twostar";
}

LRESULT CALLBACK MainWindow::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the this passed to CreateWindowExW, so window_ is set before
  // CreateWindowExW returns; messages before it get default handling.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && self->window_ == hwnd) return self->message(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT MainWindow::message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // A run still yielding finishes at once; the windows stay until it has.
      if (panel_ && panel_->core().isRunning()) panel_->core().stopRun();
      DestroyWindow(window_);
      return 0;
    // Ends the message loop in runApplication.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_DPICHANGED: {
      // Moved to a screen of another DPI: the place Windows suggests, and everything laid out again.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      // The high word is the new vertical DPI; Windows sends equal horizontal and vertical values.
      const int dpi = HIWORD(wParam);
      relayout(window_, dpi, std::exchange(dpi_, dpi));
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
        showPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
        return 0;
      }
      break;
    }
    case WM_ACTIVATE:
      // Leaving the window: its focused control gets the focus back on return.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) lastFocus_ = focus;
      }
      break;
    case WM_SETFOCUS: {
      // The remembered control is used only while it is still a visible, enabled child; otherwise
      // it is forgotten.
      if (lastFocus_ && IsWindow(lastFocus_) && IsChild(window_, lastFocus_) && IsWindowVisible(lastFocus_) &&
          IsWindowEnabled(lastFocus_)) {
        SetFocus(std::exchange(lastFocus_, nullptr));
        return 0;
      }
      lastFocus_ = nullptr;
      // Into the page shown.
      const int index = currentPage();
      Page* page = index == 1 ? static_cast<Page*>(analysis_.get()) : index == 2 ? history_.get() : nullptr;
      if (page) {
        SetFocus(GetNextDlgTabItem(page->handle(), nullptr, FALSE));
      } else if (panel_) {
        SetFocus(GetNextDlgTabItem(panel_->handle(), nullptr, FALSE));
      }
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

int runApplication() {
  // The engine's data lives from here to the end of the program and is
  // released once, after the window is gone.
  auto engine = std::make_unique<EngineData>();
  {
    // Scoped so the window is destroyed before the engine data it refers to.
    MainWindow window(*engine);
    ShowWindow(window.handle(), SW_SHOW);
    UpdateWindow(window.handle());
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      // A key claimed by handleProgramKeys is neither translated nor dispatched.
      if (handleProgramKeys(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  engine.reset();
  return 0;
}

}  // namespace twostar::win32
