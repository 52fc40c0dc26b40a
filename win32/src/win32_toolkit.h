#pragma once
// The panel core's Toolkit over Win32 controls.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "twostar/panel/toolkit.h"
#include "twostar/win32/desktop.h"

namespace twostar::win32 {

class PanelWindow;

class Win32Toolkit final : public panel::Toolkit {
 public:
  // Control ids of the child windows: kFirstId + ControlId.
  static constexpr int kFirstId = 1000;
  static constexpr wchar_t kPanelClass[] = L"TwostarPanel";

  Win32Toolkit(PanelWindow& owner, HWND window);
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  HWND window() const { return window_; }
  HWND hwnd(panel::ControlId id) const;
  // The id of a child window of the panel, or kNoControl.
  panel::ControlId idOf(HWND child) const;

  panel::ControlId create(const panel::ControlEntry& entry, panel::ControlId parent) override;
  panel::ControlId copyControl(panel::ControlId model) override;
  std::string text(panel::ControlId edit) override;
  void setText(panel::ControlId edit, std::string_view text) override;
  bool ticked(panel::ControlId box) override;
  void setTicked(panel::ControlId box, bool ticked) override;
  int selectedIndex(panel::ControlId combo) override;
  void setSelectedIndex(panel::ControlId combo, int index) override;
  std::string caption(panel::ControlId control) override;
  void setCaption(panel::ControlId control, std::string_view caption) override;
  std::string tag(panel::ControlId control) override;
  void setTag(panel::ControlId control, std::string_view tag) override;
  void setVisible(panel::ControlId control, bool visible) override;
  void setDisabled(panel::ControlId control, bool disabled) override;
  void setToolTip(panel::ControlId control, std::string_view toolTip) override;
  void setBackground(panel::ControlId control, panel::Colour colour) override;
  void move(panel::ControlId control, int x, int y) override;
  panel::ControlId findByTag(int tag) override;
  void setFocusOrder(const std::vector<panel::ControlId>& order) override;
  void onClick(panel::ControlId button, std::function<void()> handler) override;
  void onEnter(panel::ControlId edit, std::function<void()> handler) override;
  void onRefreshKey(std::function<void()> handler) override;
  void yield() override;
  std::string putOnClipboard(std::string_view text) override;
  void messageBox(std::string_view text, std::string_view title, bool ok) override;
  bool openWebAddress(std::string_view address) override;

  // The container windows' messages (the panel, frames and group boxes).
  LRESULT containerMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct Control {
    HWND hwnd = nullptr;
    panel::Kind kind = panel::Kind::Frame;
    std::string tag;
    HBRUSH background = nullptr;  // own background colour, or none
    COLORREF colour = 0;
    std::wstring caption;         // group boxes draw their own caption
    bool hasToolTip = false;
    std::function<void()> onClick;
  };

  Control* find(panel::ControlId id);
  panel::ControlId add(Control control);
  // The brush a control or container is painted on: its own colour, else that of its container.
  HBRUSH backgroundOf(HWND hwnd, COLORREF* colour);
  void narrowDigits(panel::ControlId edit);
  void paintGroupBox(HWND box, const Control& control);

  PanelWindow& owner_;
  HWND window_;
  HBRUSH windowBrush_ = nullptr;
  COLORREF windowColour_ = 0;
  HWND toolTips_ = nullptr;
  std::vector<Control> controls_;  // by ControlId
  KeyMap keys_;  // F5, Enter in a box, Tab, the arrows between radio buttons
  bool narrowing_ = false;  // while the program writes a text (no narrowing then)
};

}  // namespace twostar::win32
