#include "twostar/win32/panel_window.h"

#include <shellapi.h>

#include <stdexcept>

#include "twostar/win32/desktop.h"
#include "twostar/win32/text.h"
#include "win32_toolkit.h"

namespace twostar::win32 {

// --- PanelWindow -------------------------------------------------------------

PanelWindow::PanelWindow(EngineData& engine) {
  registerWindowClasses();
  const std::wstring title = wide(panel::panelTitle());
  // Created as a window of its own, without border or title bar, and not
  // shown; the main window makes it a child of its frame.
  HWND window = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_TOOLWINDOW, Win32Toolkit::kPanelClass, title.c_str(),
                                WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) throw std::runtime_error("the panel window cannot be created");
  placeControl(window, 50, 50, 910, 550);
  toolkit_ = std::make_unique<Win32Toolkit>(*this, window);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(toolkit_.get()));
  showMessage = [this](const std::string& text, const std::string& title, bool ok) {
    MessageBoxW(GetAncestor(handle(), GA_ROOT), wide(text).c_str(), wide(title).c_str(),
                MB_OK | (ok ? MB_ICONINFORMATION : MB_ICONWARNING));
  };
  openAddress = [](const std::string& address) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
  };
  try {
    core_ = std::make_unique<panel::Panel>(*toolkit_, engine);
  } catch (...) {
    DestroyWindow(window);
    throw;
  }
}

PanelWindow::~PanelWindow() {
  HWND window = toolkit_->window();
  core_.reset();
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (IsWindow(window)) DestroyWindow(window);
}

HWND PanelWindow::handle() const { return toolkit_->window(); }

panel::Toolkit& PanelWindow::toolkit() { return *toolkit_; }

HWND PanelWindow::control(std::string_view name) const {
  const panel::ControlId id = core_ ? core_->control(name) : panel::kNoControl;
  return id == panel::kNoControl ? nullptr : toolkit_->hwnd(id);
}

HWND PanelWindow::widget(panel::ControlId id) const { return toolkit_->hwnd(id); }

}  // namespace twostar::win32
