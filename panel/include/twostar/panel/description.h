#pragma once
// The panel's controls as data: one entry per control, in creation order,
// each with the part it plays in the panel (its role, and its row where it
// belongs to one). A window toolkit creates the controls from this list; the
// panel core finds every control it needs by role, never by spelling a name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/types.h"

namespace twostar::panel {

enum class Kind { GroupBox, Frame, Label, Edit, MultiLineEdit, CheckBox, RadioButton, ComboBox, Button };

enum class Role {
  None,            // captions and containers the core never touches
  RowFrame,        // the frame of a position or pattern row (carries the start tag)
  RowEdit,         // a row's edit box: dan digits or a kill list
  Keep,            // the row's "留"
  Kill,            // the row's "删" (never read)
  Tolerant,        // the row's "容错"
  CountBox,        // count box `index` ("0".."4") of a dan row
  TemplateBox,     // the hidden box a position or pattern row's boxes are copied from
  MinMisses,       // the group's 小 combo box
  MaxMisses,       // the group's 大 combo box
  RepeatsOnce,     // the group's "重复算1个"
  Fill,            // "全" of kill list `row`
  Clear,           // "清" of kill list `row`
  Generate,        // "做号"
  Copy,            // "复制"
  VisitBlog,       // "访问博客"
  ResultBox,       // 编辑框缩水结果
  CountLabel,      // 标签注数
};

// A colour as red, green, blue.
struct Colour {
  int red, green, blue;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// Background of the panel, its frames and its labels.
inline constexpr Colour panelBlue{170, 213, 244};

// The frame tag prefix; the number after it is the frame's first box tag minus 1.
inline constexpr std::string_view kStartTagPrefix = "本组标记起点";

struct ControlEntry {
  Kind kind = Kind::Frame;
  std::string name;    // the control's name, unique in the panel
  std::string parent;  // empty: the panel window itself
  int x = 0, y = 0, width = 0, height = 0;
  std::string caption;  // caption, initial text, or empty
  bool ticked = false;
  bool hidden = false;
  int items = 0;  // combo boxes: items "0" .. items-1
  Role role = Role::None;
  RowRef row{};        // rows' controls; the group for group controls
  int index = 0;       // CountBox: its count
  std::string toolTip;         // what the control does, in the user's words
  std::string accessibleName;  // for screen readers; empty: not exposed
};

// Every control of the panel, containers before what they contain.
const std::vector<ControlEntry>& panelDescription();
// The entry of `name`, or null.
const ControlEntry* findEntry(std::string_view name);
// The entry playing `role` for `row` (and `index` for count boxes), or null.
// Group controls (MinMisses, MaxMisses, RepeatsOnce) are found by `row.group`.
const ControlEntry* findEntry(Role role, RowRef row = {}, int index = 0);

// Contents of the result box before the first run.
std::string initialResultText();
std::string webAddress();
// The panel window's title.
std::string panelTitle();

// Tool tips of the run-time boxes (copied from their templates at run time).
std::string digitBoxToolTip(DigitPosition position);
std::string patternBoxToolTip(PatternKind kind);

}  // namespace twostar::panel
