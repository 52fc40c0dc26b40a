#pragma once
// PanelWindow: the filter panel in Win32. A window without border whose
// controls are native Win32 controls made by Win32Toolkit, the panel core's
// Toolkit; the panel's logic lives in panel::Panel. The main window makes it
// a child of its frame.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "twostar/filter.h"
#include "twostar/panel/panel.h"

namespace twostar::win32 {

class Win32Toolkit;

// Registers the window classes of the panel and its containers and loads the
// common controls; repeated calls do nothing.
void registerWindowClasses();
// The panel's font: a Chinese font of 12 pixels (9 pt at 96 dpi).
HFONT panelFont();

// A tool-tip window for the controls of `owner` (null when it cannot be made).
HWND createToolTips(HWND owner);
// Shows `text` over `control`, a child of `owner`, through `toolTips`;
// `update` when the control has a tip there already.
void setToolTipText(HWND toolTips, HWND owner, HWND control, std::string_view text, bool update = false);

// Offers a message taken from the queue to every panel for its keys (Enter in
// a single-line box and F5 run 做号; Tab and Shift+Tab move the focus).
// True when a panel used it: then it is neither translated nor dispatched.
bool handlePanelKeys(MSG& msg);
// Processes every pending window message once, as the message loop does;
// a WM_QUIT found is put back for the loop.
void processPendingMessages();
// The program's own keys (its main window's), offered every message taken
// from the queue before the panels' keys, in the message loop and while a run
// yields alike; true when used. Null for none.
void setKeyFilter(std::function<bool(MSG&)> filter);
// What the message loop does with a message before translating it: the
// program's keys, then the panels'. True when used.
bool handleProgramKeys(MSG& msg);

class PanelWindow {
 public:
  // Creates the window (not shown) and its controls, and runs the panel's
  // created event. `engine` must outlive the panel.
  explicit PanelWindow(EngineData& engine);
  ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;

  HWND handle() const;
  panel::Panel& core() { return *core_; }
  panel::Toolkit& toolkit();
  // The control named `name` in the description, or null.
  HWND control(std::string_view name) const;
  // The window of a core control id (kNoControl: the panel itself).
  HWND widget(panel::ControlId id) const;

  // How messages reach the user and how a web address is opened; tests
  // replace them. `ok` is false for a failure.
  std::function<void(const std::string& text, const std::string& title, bool ok)> showMessage;
  std::function<bool(const std::string& address)> openAddress;

 private:
  std::unique_ptr<Win32Toolkit> toolkit_;
  std::unique_ptr<panel::Panel> core_;
};

}  // namespace twostar::win32
