#pragma once
// MainWindow for Windows: a fixed-size window with one tab "二星做号" whose
// frame 外形框二星窗口 hosts the filter panel, made its child with SetParent.

#include <windows.h>

#include <memory>

#include "twostar/filter.h"
#include "twostar/win32/panel_window.h"

namespace twostar::win32 {

class MainWindow {
 public:
  // Creates the window centred on the screen (not shown), its tab control
  // and frame, and runs onMainWindowCreated (skin, then the panel).
  explicit MainWindow(EngineData& engine);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  HWND tabs() const { return tabs_; }
  HWND frame() const { return frame_; }
  PanelWindow* panel() const { return panel_.get(); }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
  void onMainWindowCreated();
  void embedPanel();

  EngineData& engine_;
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  HWND frame_ = nullptr;
  HBRUSH frameBrush_ = nullptr;
  std::unique_ptr<PanelWindow> panel_;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
};

// The program: engine data, the main window, the message loop. Returns the exit code.
int runApplication();

// The program icon drawn at `size` pixels (16 to 128).
HICON programIcon(int size);

}  // namespace twostar::win32
