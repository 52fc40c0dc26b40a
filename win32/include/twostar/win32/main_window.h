#pragma once
// MainWindow for Windows: a fixed-size window whose tab "二星做号" has the
// frame 外形框二星窗口 that hosts the filter panel, made its child with
// SetParent, followed by the pages "方案与分析" and "历史与回测".

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "twostar/filter.h"
#include "twostar/win32/desktop.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32/analysis_page.h"
#include "twostar/win32/history_page.h"
#include "twostar/win32/page_dialogs.h"

namespace twostar::win32 {

class MainWindow {
 public:
  // Creates the window centred on the screen (not shown), its tab control
  // and frame, runs onMainWindowCreated (skin, then the panel) and adds the
  // pages. Condition sets and the draw history are kept in `dataFolder`;
  // empty: the user's data folder (see userDataFolder). The pages ask and
  // tell through `dialogs` (tests script it), or through Windows' dialogs when null.
  explicit MainWindow(EngineData& engine, const std::filesystem::path& dataFolder = {},
                      pages::Dialogs* dialogs = nullptr);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  HWND tabs() const { return tabs_; }
  HWND frame() const { return frame_; }
  PanelWindow* panel() const { return panel_.get(); }
  AnalysisPage* analysisPage() const { return analysis_.get(); }
  HistoryPage* historyPage() const { return history_.get(); }
  // The dialogs the pages use.
  pages::Dialogs& dialogs() { return *dialogs_; }
  // Brings tab `index` forward (0 "二星做号", 1 "方案与分析", 2 "历史与回测").
  void showPage(int index);
  int currentPage() const;
  // Puts the focus on the first control of the page shown.
  void focusPage();

  // Offers a message from the queue to every window's keys (handleProgramKeys).
  // The main window's own, wherever the focus is, the tabs included: F5 runs
  // 做号, Ctrl+S and Ctrl+O save and open condition sets; Ctrl+Tab / Ctrl+PgDn
  // go to the next page and Ctrl+Shift+Tab / Ctrl+PgUp back; Tab from the tabs
  // goes into the page. True when used: then it is neither translated nor
  // dispatched.
  bool handleKeys(MSG& msg);

  // The result box of the panel explains its numbers: the number at a point
  // of its client area, its context menu there (destroyed by the caller),
  // and what a chosen item of that menu does.
  std::optional<int> resultNumberAt(POINT at) const;
  HMENU resultMenu(POINT at) const;
  void resultMenuChosen(UINT id);
  // Brings "方案与分析" forward and explains `number`.
  void explainNumber(int number);
  static constexpr UINT kExplainItem = 0x7100;       // + the number: "查看NN为何保留或淘汰"
  static constexpr UINT kExplainOtherItem = 0x7200;  // "诊断其他号码……"

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
  void onMainWindowCreated();
  void embedPanel();
  void addPages();
  void addKeys();
  static LRESULT CALLBACK resultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);

  EngineData& engine_;
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  HWND frame_ = nullptr;
  HBRUSH frameBrush_ = nullptr;
  std::filesystem::path dataFolder_;
  std::unique_ptr<PanelWindow> panel_;
  std::unique_ptr<PageDialogs> ownDialogs_;
  pages::Dialogs* dialogs_ = nullptr;
  std::unique_ptr<AnalysisPage> analysis_;
  std::unique_ptr<HistoryPage> history_;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  HWND result_ = nullptr;
  HWND lastFocus_ = nullptr;  // the focused control when the window was left
  std::unique_ptr<KeyMap> keys_;
  int dpi_ = 96;  // the DPI the window is laid out for
};

// The program: engine data, the main window, the message loop. Returns the exit code.
int runApplication();

// %APPDATA%\twostar, where the program keeps what the user saves.
std::filesystem::path userDataFolder();

// The program icon drawn at `size` pixels (16 to 128).
HICON programIcon(int size);

}  // namespace twostar::win32
