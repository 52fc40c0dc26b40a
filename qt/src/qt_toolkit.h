/*
 * QtToolkit implements the panel core's Toolkit interface over Qt widgets owned by a PanelWindow.
 * Each created or copied widget is appended to widgets_, and its index there is the ControlId the
 * core uses afterwards. Every override turns an id back into a widget and acts on it, while
 * window-wide services such as yielding, the clipboard and messages go through window_.
 */
#pragma once
// The panel core's Toolkit over Qt widgets.

#include <vector>

#include <QWidget>

#include "twostar/panel/toolkit.h"

namespace twostar::qt {

class PanelWindow;

class QtToolkit final : public panel::Toolkit {
 public:
  // The window must outlive the toolkit, which keeps only a reference to it.
  explicit QtToolkit(PanelWindow& window) : window_(window) {}

  // Returns the window for kNoControl, and nullptr for an id that was never issued.
  QWidget* widget(panel::ControlId id) const;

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

 private:
  // Appends the widget and returns its new index as its id.
  panel::ControlId add(QWidget* w);

  // window_ is both the parent of top-level controls and the provider of the clipboard, message
  // and yield hooks.
  PanelWindow& window_;
  std::vector<QWidget*> widgets_;  // by ControlId
};

}  // namespace twostar::qt
