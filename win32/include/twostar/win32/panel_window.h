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
#include "twostar/win32/desktop.h"

namespace twostar::win32 {

class Win32Toolkit;

// Registers the window classes of the panel and its containers and loads the
// common controls; repeated calls do nothing.
void registerWindowClasses();

// The panels' keys, offered with every window's (see handleProgramKeys).
inline bool handlePanelKeys(MSG& msg) { return handleProgramKeys(msg); }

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
