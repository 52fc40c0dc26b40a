#pragma once
// What the panel core needs of a window toolkit. One implementation per
// toolkit (Qt, Win32) and a fake one for tests; each only maps these calls to
// its controls and holds no panel logic of its own.
//
// Controls are named by a ControlId that the toolkit hands out when it
// creates or copies a control. Texts are UTF-8.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/panel/description.h"

namespace twostar::panel {

// A toolkit's handle of one control; kNoControl is none.
using ControlId = int;
inline constexpr ControlId kNoControl = -1;

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Creates the control `entry` inside `parent` (kNoControl: the panel
  // window itself) with its place, size, caption or text, items, ticked
  // state, visibility, tool tip and accessible name. Returns its id, or
  // kNoControl when it cannot be made.
  virtual ControlId create(const ControlEntry& entry, ControlId parent) = 0;
  // A new control of the same kind and properties as `model`, in the same
  // container, not ticked, not yet shown.
  virtual ControlId copyControl(ControlId model) = 0;

  // Edit boxes.
  virtual std::string text(ControlId edit) = 0;
  virtual void setText(ControlId edit, std::string_view text) = 0;
  // Check boxes and radio buttons.
  virtual bool ticked(ControlId box) = 0;
  virtual void setTicked(ControlId box, bool ticked) = 0;
  // Combo boxes.
  virtual int selectedIndex(ControlId combo) = 0;
  virtual void setSelectedIndex(ControlId combo, int index) = 0;
  // Captions of labels, boxes and buttons.
  virtual std::string caption(ControlId control) = 0;
  virtual void setCaption(ControlId control, std::string_view caption) = 0;
  // A text per control, empty until set.
  virtual std::string tag(ControlId control) = 0;
  virtual void setTag(ControlId control, std::string_view tag) = 0;
  virtual void setVisible(ControlId control, bool visible) = 0;
  virtual void setDisabled(ControlId control, bool disabled) = 0;
  virtual void setToolTip(ControlId control, std::string_view toolTip) = 0;
  // The background of a frame, a label or the panel window (kNoControl).
  virtual void setBackground(ControlId control, Colour colour) = 0;
  // Moves a control inside its container, keeping its size.
  virtual void move(ControlId control, int x, int y) = 0;
  // The first control of the panel, in control order, whose tag read as an
  // integer by its leading decimal digits equals `tag`; kNoControl if none.
  virtual ControlId findByTag(int tag) = 0;
  // Keyboard focus moves through `order` with Tab and back with Shift+Tab.
  virtual void setFocusOrder(const std::vector<ControlId>& order) = 0;

  // Calls `handler` when a button is clicked.
  virtual void onClick(ControlId button, std::function<void()> handler) = 0;
  // Calls `handler` when Enter is pressed in a single-line edit box.
  virtual void onEnter(ControlId edit, std::function<void()> handler) = 0;
  // Calls `handler` when F5 is pressed anywhere in the panel.
  virtual void onRefreshKey(std::function<void()> handler) = 0;

  // Processes pending window messages once.
  virtual void yield() = 0;
  // Clears the clipboard and puts `text` on it; returns what the clipboard
  // holds afterwards (so a failed copy is never reported as done).
  virtual std::string putOnClipboard(std::string_view text) = 0;
  // A modal message box with an OK button: the information icon when `ok`,
  // a warning otherwise.
  virtual void messageBox(std::string_view text, std::string_view title, bool ok) = 0;
  // Opens `address` in the default browser; false when that is not possible.
  virtual bool openWebAddress(std::string_view address) = 0;
};

// A tag read as an integer by its leading decimal digits; none reads as 0.
int tagNumber(std::string_view tag);

}  // namespace twostar::panel
