#pragma once
// A Toolkit without windows: every control is a record, clicks are calls.
// It lets the panel core be driven and inspected in plain tests.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "twostar/panel/toolkit.h"

namespace twostar::test {

struct FakeControl {
  panel::ControlEntry entry;  // kind, name, place, caption, ... as created
  panel::ControlId parent = panel::kNoControl;
  std::string text, tag, toolTip;
  bool ticked = false, visible = true, disabled = false;
  int selected = 0;
  std::optional<panel::Colour> background;
  std::function<void()> onClick, onEnter;
};

class FakeToolkit : public panel::Toolkit {
 public:
  std::vector<FakeControl> controls;
  std::vector<panel::ControlId> focusOrder;
  std::function<void()> refreshKey;
  std::optional<panel::Colour> windowBackground;
  std::vector<std::string> messages;  // "ok:..." or "fail:..."
  std::string clipboard;
  bool clipboardAccepts = true;
  bool browserOpens = true;
  std::vector<std::string> opened;
  int yields = 0;
  std::function<void()> onYield;  // runs at every yield (to change controls mid-run)
  // Names the toolkit refuses to make, to show a missing control fails loudly.
  std::vector<std::string> refuse;

  FakeControl& at(panel::ControlId id) { return controls.at(static_cast<std::size_t>(id)); }
  // The control named `name`; throws when there is none.
  FakeControl& named(const std::string& name);
  void click(panel::ControlId id) { at(id).onClick(); }

  panel::ControlId create(const panel::ControlEntry& entry, panel::ControlId parent) override;
  panel::ControlId copyControl(panel::ControlId model) override;
  std::string text(panel::ControlId id) override { return at(id).text; }
  void setText(panel::ControlId id, std::string_view text) override { at(id).text = text; }
  bool ticked(panel::ControlId id) override { return at(id).ticked; }
  void setTicked(panel::ControlId id, bool ticked) override;
  int selectedIndex(panel::ControlId id) override { return at(id).selected; }
  void setSelectedIndex(panel::ControlId id, int index) override { at(id).selected = index; }
  std::string caption(panel::ControlId id) override { return at(id).entry.caption; }
  void setCaption(panel::ControlId id, std::string_view caption) override { at(id).entry.caption = caption; }
  std::string tag(panel::ControlId id) override { return at(id).tag; }
  void setTag(panel::ControlId id, std::string_view tag) override { at(id).tag = tag; }
  void setVisible(panel::ControlId id, bool visible) override { at(id).visible = visible; }
  void setDisabled(panel::ControlId id, bool disabled) override { at(id).disabled = disabled; }
  void setToolTip(panel::ControlId id, std::string_view toolTip) override { at(id).toolTip = toolTip; }
  void setBackground(panel::ControlId id, panel::Colour colour) override;
  void move(panel::ControlId id, int x, int y) override;
  panel::ControlId findByTag(int tag) override;
  void setFocusOrder(const std::vector<panel::ControlId>& order) override { focusOrder = order; }
  void onClick(panel::ControlId id, std::function<void()> handler) override { at(id).onClick = std::move(handler); }
  void onEnter(panel::ControlId id, std::function<void()> handler) override { at(id).onEnter = std::move(handler); }
  void onRefreshKey(std::function<void()> handler) override { refreshKey = std::move(handler); }
  void yield() override;
  std::string putOnClipboard(std::string_view text) override;
  void messageBox(std::string_view text, std::string_view title, bool ok) override;
  bool openWebAddress(std::string_view address) override;
};

}  // namespace twostar::test
