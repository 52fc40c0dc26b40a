// The panel layout. Places are in pixels relative to the containing control.

#include "twostar/panel/description.h"

#include <algorithm>
#include <iterator>

#include "twostar/rows.h"

namespace twostar::panel {

namespace {

using K = Kind;

// A control of a repeated row: its name is `stem` followed by the row number.
struct RowControl {
  Kind kind;
  const char* stem;
  int x, y, width, height;
  const char* caption;
  bool ticked;
  Role role;
  // Only count boxes set this; every other entry keeps 0, the index that findEntry must be given
  // for them.
  int index = 0;
};

// 后二胆 row N in frame 外形框N (label 标签N "后二胆N" at 8, 0, 44 x 20).
constexpr RowControl kDanGroupRow[] = {
    {K::Edit, "编辑框胆组", 53, 0, 68, 20, "", false, Role::RowEdit},
    {K::CheckBox, "选择框胆组出零个", 122, 0, 24, 20, "0", false, Role::CountBox, 0},
    {K::CheckBox, "选择框胆组出一个", 147, 0, 24, 20, "1", true, Role::CountBox, 1},
    {K::CheckBox, "选择框胆组出二个", 172, 0, 24, 20, "2", true, Role::CountBox, 2},
    {K::RadioButton, "单选框胆组留", 197, 0, 32, 20, "留", true, Role::Keep},
    {K::RadioButton, "单选框胆组杀", 230, 0, 32, 20, "删", false, Role::Kill},
    {K::CheckBox, "选择框胆组容错", 264, 0, 48, 20, "容错", false, Role::Tolerant},
};

// 胆合跨积 row N (label at 8, 0, 55 x 20).
constexpr RowControl kDanSumSpanProductRow[] = {
    {K::Edit, "编辑框胆合跨积", 68, 0, 68, 20, "", false, Role::RowEdit},
    {K::CheckBox, "选择框胆合跨积出零个", 141, 0, 24, 20, "0", false, Role::CountBox, 0},
    {K::CheckBox, "选择框胆合跨积出一个", 170, 0, 24, 20, "1", true, Role::CountBox, 1},
    {K::CheckBox, "选择框胆合跨积出二个", 199, 0, 24, 20, "2", true, Role::CountBox, 2},
    {K::CheckBox, "选择框胆合跨积出三个", 228, 0, 24, 20, "3", true, Role::CountBox, 3},
    {K::CheckBox, "选择框胆合跨积出四个", 257, 0, 24, 20, "4", true, Role::CountBox, 4},
    {K::RadioButton, "单选框胆合跨积留", 286, 0, 32, 20, "留", true, Role::Keep},
    {K::RadioButton, "单选框胆合跨积杀", 323, 0, 32, 20, "删", false, Role::Kill},
    {K::CheckBox, "选择框胆合跨积容错", 360, 0, 48, 20, "容错", false, Role::Tolerant},
};

// Each 胆合跨积 row takes its frame and label names from this table, since those names do not carry
// the row number; top is the frame's y inside the group box.
struct DanSumSpanProductFrame {
  const char* frame;
  int top;
  const char* label;
};
// Entry n-1 serves row n; the frames are 30 pixels apart (16, 46, 76, 106).
constexpr DanSumSpanProductFrame kDanSumSpanProductFrames[] = {
    {"外形框12", 16, "标签16"}, {"外形框7", 46, "标签10"}, {"外形框8", 76, "标签11"}, {"外形框9", 106, "标签12"}};

// 定胆 rows: tens and units.
struct PositionRow {
  const char* frame;
  int top;
  const char* label;
  const char* caption;
  const char* templateBox;
  const char* keep;
  const char* kill;
  const char* tolerant;
};
// Entry 0 is the tens row and entry 1 the units row; describe gives them row indexes 0 and 1 in
// this order.
constexpr PositionRow kPositionRows[] = {
    {"外形框14", 16, "标签20", "十位", "选择框定胆1", "单选框定胆留1", "单选框定胆杀1", "选择框定胆容错1"},
    {"外形框10", 43, "标签13", "个位", "选择框定胆2", "单选框定胆留2", "单选框定胆杀2", "选择框定胆容错2"},
};

// 型态 pattern rows.
struct PatternRowFrame {
  const char* frame;
  int top;
  const char* templateBox;
  const char* keep;
  const char* kill;
  const char* tolerant;
};
// Row indexes 0 to 2 of the Shape group, in this order; the kill lists follow from
// kFirstKillListRow. Frames are 36 pixels apart.
constexpr PatternRowFrame kPatternRows[] = {
    {"外形框大小", 16, "选择框型态1", "单选框留型态大小", "单选框杀型态大小", "选择框容错型态大小"},
    {"外形框奇偶", 52, "选择框型态2", "单选框留型态奇偶", "单选框杀型态奇偶", "选择框容错型态奇偶"},
    {"外形框质合", 88, "选择框型态3", "单选框留型态质合", "单选框杀型态质合", "选择框容错型态质合"},
};

// 型态 kill-list rows: frame, label, edit box, "全", "清" and "容错", each with its place.
struct Place {
  int x, y;
};
struct KillListFrame {
  const char* frame;
  int x, y, width, height;
  const char* label;
  const char* caption;
  const char* edit;
  int editX, editY, editWidth, editHeight;
  bool multiLine;
  const char* fill;
  Place fillAt;
  const char* clear;
  Place clearAt;
  const char* tolerant;
  Place tolerantAt;
};
// In the same order as the kill-list tool tips in annotate, which are picked by row index minus
// kFirstKillListRow. The last two have multi-line edit boxes, so their 全, 清 and 容错 controls sit at
// their own places.
constexpr KillListFrame kKillLists[] = {
    {"外形框11", 6, 128, 320, 28, "标签17", "杀和尾", "编辑框和尾", 54, 4, 136, 20, false,
     "按钮全和尾", {197, 4}, "按钮清和尾", {230, 4}, "选择框容错和尾", {264, 4}},
    {"外形框13", 8, 168, 320, 28, "标签21", "杀跨度", "编辑框跨度", 54, 4, 136, 20, false,
     "按钮全跨度", {197, 4}, "按钮清跨度", {230, 4}, "选择框容错跨度", {264, 4}},
    {"外形框15", 8, 208, 320, 52, "标签22", "杀和值", "编辑框和值", 54, 4, 196, 40, true,
     "按钮全和值", {259, 4}, "按钮清和值", {292, 4}, "选择框容错和值", {264, 27}},
    {"外形框16", 8, 270, 320, 104, "标签23", "杀二码", "编辑框二码", 58, 4, 255, 89, true,
     "按钮全二码", {5, 38}, "按钮清二码", {30, 38}, "选择框容错二码", {8, 73}},
};

// A group's tolerance controls: "本级容错", 小 box, "≤容错≤", 大 box.
struct ToleranceControls {
  const char* groupBox;
  const char* label;
  int labelX;
  const char* minBox;
  int minX;
  const char* betweenLabel;
  int betweenX;
  const char* maxBox;
  int maxX;
  int y;
  int items;
};
// Entry i serves one group, in the order describe uses them: 后二胆, 胆合跨积, 定胆, 型态. items is the
// combo's item count, so 7 gives the items "0" to "6"; y places the controls below the rows inside
// the group box.
constexpr ToleranceControls kTolerance[] = {
    {"分组框胆组1", "标签8", 40, "组合框容错小1", 102, "标签7", 144, "组合框容错大1", 208, 208, 7},
    {"分组框胆合跨积", "标签9", 40, "组合框容错小2", 102, "标签15", 144, "组合框容错大2", 208, 136, 5},
    {"分组框定胆", "标签18", 40, "组合框容错小3", 102, "标签19", 144, "组合框容错大3", 208, 71, 3},
    {"分组框型态", "标签14", 56, "组合框容错小4", 118, "标签25", 160, "组合框容错大4", 224, 384, 8},
};

// Collects entries in call order, which becomes the creation order, so a container has to be added
// before anything placed in it. A returned reference points into a vector that may grow on the
// next add, so callers set its extra fields at once.
class Builder {
 public:
  // Adds a control; the returned entry may be given its role.
  ControlEntry& add(Kind kind, const std::string& name, const std::string& parent, int x, int y, int w, int h,
                    const std::string& caption = {}, bool ticked = false) {
    ControlEntry& e = list_.emplace_back();
    e.kind = kind;
    e.name = name;
    e.parent = parent;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    e.caption = caption;
    e.ticked = ticked;
    return e;
  }
  // Entries made by the plain overload keep Role::None and an empty row, so the core never looks
  // them up.
  ControlEntry& add(Role role, RowRef row, Kind kind, const std::string& name, const std::string& parent, int x,
                    int y, int w, int h, const std::string& caption = {}, bool ticked = false) {
    ControlEntry& e = add(kind, name, parent, x, y, w, h, caption, ticked);
    e.role = role;
    e.row = row;
    return e;
  }
  // The hidden check box is the model the row's run-time boxes are copied from; only its role and
  // row let the core find it.
  void hiddenBox(RowRef row, const std::string& name, const std::string& parent, int x, int y, int w, int h,
                 const std::string& caption) {
    add(Role::TemplateBox, row, K::CheckBox, name, parent, x, y, w, h, caption).hidden = true;
  }
  // A control's name is its stem followed by the row number: stem "编辑框胆组" in row 3 gives "编辑框胆组3".
  // Every control of the row gets the frame as parent and the same RowRef; count boxes also get
  // their count as index.
  void row(RowRef ref, const std::string& frame, const RowControl* controls, std::size_t count, int n) {
    for (std::size_t i = 0; i < count; ++i) {
      const RowControl& c = controls[i];
      add(c.role, ref, c.kind, std::string(c.stem) + std::to_string(n), frame, c.x, c.y, c.width, c.height,
          std::string(c.caption), c.ticked)
          .index = c.index;
    }
  }
  // Four controls on one line inside the group box: a caption, the 小 combo, a caption between, the
  // 大 combo. Both combos carry row index 0, since group controls are looked up by group only.
  void tolerance(ConditionGroup group, const ToleranceControls& t) {
    add(K::Label, t.label, t.groupBox, t.labelX, t.y, 49, 20, "本级容错");
    add(Role::MinMisses, {group, 0}, K::ComboBox, t.minBox, t.groupBox, t.minX, t.y, 36, 20).items = t.items;
    add(K::Label, t.betweenLabel, t.groupBox, t.betweenX, t.y, 56, 20, "≤容错≤");
    add(Role::MaxMisses, {group, 0}, K::ComboBox, t.maxBox, t.groupBox, t.maxX, t.y, 36, 20).items = t.items;
  }
  // Moves the list out, leaving the builder empty.
  std::vector<ControlEntry> take() { return std::move(list_); }

 private:
  std::vector<ControlEntry> list_;
};

// Tool tips and screen-reader names, by the part a control plays.
void annotate(ControlEntry& e) {
  // Builds accessible names from the row's name plus the control's part; a count box with index 2
  // becomes the row name followed by " 出2个".
  const RowRef row = e.row;
  const std::string name = rowName(row);
  switch (e.role) {
    case Role::RowEdit:
      e.accessibleName = name;
      switch (rowKindOf(row)) {
        case RowKind::Dan:
          e.toolTip = "胆码：输入数字，如 5 或 0 5 8（只认 0–9，其他字符只作分隔）。"
                      "号码的两位中含几个胆码由右边的 0、1、2 决定。";
          break;
        case RowKind::DanSumSpanProduct:
          e.toolTip = "胆码：输入数字。号码的十位、个位、和尾、跨度、积尾这五个数中含几个胆码，"
                      "由右边的 0–4 决定。";
          break;
        // Only the kill lists reach this branch among the edit boxes describe makes; row.index -
        // kFirstKillListRow gives 0 to 3 into the four tips below.
        default: {
          static const char* const kLists[] = {
              "杀和尾：写要杀的和尾（0–9），两位数字之和的个位在表中的号码被杀。",
              "杀跨度：写要杀的跨度（0–9），两位数字之差在表中的号码被杀。",
              "杀和值：写要杀的和值（0–18），用空格或逗号分开；例如 10 杀掉 19、28、37、46、55 等和为 10 的号码。",
              "杀二码：写要杀的两位数，用空格或逗号分开；不分顺序，例如 59 同时杀 59 和 95。",
          };
          e.toolTip = kLists[row.index - kFirstKillListRow];
        }
      }
      break;
    case Role::CountBox:
      e.accessibleName = name + " 出" + std::to_string(e.index) + "个";
      e.toolTip = rowKindOf(row) == RowKind::Dan
                      ? "号码的两位中恰好含 " + std::to_string(e.index) +
                            " 个胆码时满足本行。可多选，例如勾 1 和 2 表示至少含 1 个。"
                      : "十位、个位、和尾、跨度、积尾中恰好有 " + std::to_string(e.index) +
                            " 个是胆码时满足本行。可多选。";
      break;
    case Role::Keep:
      e.accessibleName = name + " 留";
      e.toolTip = "留：保留满足本行条件的号码。";
      break;
    case Role::Kill:
      e.accessibleName = name + " 删";
      e.toolTip = "删：删去满足本行条件的号码，保留其余的。";
      break;
    case Role::Tolerant:
      e.accessibleName = name + " 容错";
      e.toolTip = "容错：勾选后，本行可以不满足，只要本组不满足的容错行数在“本级容错”的范围内；"
                  "不勾选时，号码必须满足本行。";
      break;
    case Role::MinMisses:
    case Role::MaxMisses:
      e.accessibleName = std::string(groupName(row.group)) + (e.role == Role::MinMisses ? " 本级容错 小" : " 本级容错 大");
      e.toolTip = "本级容错 小 ≤ 容错 ≤ 大：本组勾了“容错”的行中，号码不满足的行数在这个范围内（含两端）才保留。"
                  "小 大于 大 时，本组容错行不参与缩水。";
      break;
    case Role::RepeatsOnce:
      e.accessibleName = std::string(groupName(row.group)) + " 重复算1个";
      e.toolTip = "重复算1个：两位相同的号码（如 55）里重复的胆码只算 1 个。不勾选时算 2 个。";
      break;
    case Role::Fill:
      e.accessibleName = name + " 全";
      e.toolTip = "全：填入全部可选值。";
      break;
    case Role::Clear:
      e.accessibleName = name + " 清";
      e.toolTip = "清：清空本行。";
      break;
    case Role::Generate:
      e.accessibleName = "做号";
      e.toolTip = "做号：按以上条件缩水，结果显示在左边（回车或 F5 也可以）。";
      break;
    case Role::Copy:
      e.accessibleName = "复制";
      e.toolTip = "复制：把结果复制到剪贴板。";
      break;
    case Role::VisitBlog:
      e.accessibleName = "访问博客";
      e.toolTip = "用浏览器打开作者的网页。";
      break;
    case Role::ResultBox:
      e.accessibleName = "做号结果";
      e.toolTip = "缩水后留下的号码，用空格分开。";
      break;
    case Role::CountLabel:
      e.accessibleName = "注数";
      e.toolTip = "共 N 注：留下的号码个数。“0条件参与缩水”表示没有一行条件参与："
                  "胆码行要写数字，定胆和型态要勾选方框，杀号表要写数。";
      break;
    // Frames, template boxes and plain captions get neither tip nor name; boxes copied from a
    // template get their tips later, from digitBoxToolTip or patternBoxToolTip.
    case Role::RowFrame:
    case Role::TemplateBox:
    case Role::None:
      break;
  }
}

// Builds the four groups and then the result area, each group box with an empty parent, meaning
// the panel window. Tool tips and names are added only after the whole list is taken, so annotate
// sees each finished entry.
std::vector<ControlEntry> describe() {
  using G = ConditionGroup;
  Builder b;
  // Group 1: 后二胆.
  b.add(K::GroupBox, "分组框胆组1", {}, 64, 8, 336, 240, "后二胆");
  // Six 后二胆 rows; row n's frame sits at y = 16 + 32(n - 1), so row 6 is at 176, and its RowRef
  // index is n - 1.
  for (int n = 1; n <= 6; ++n) {
    const std::string frame = "外形框" + std::to_string(n);
    b.add(K::Frame, frame, "分组框胆组1", 6, 16 + 32 * (n - 1), 320, 20);
    b.add(K::Label, "标签" + std::to_string(n), frame, 8, 0, 44, 20, "后二胆" + std::to_string(n));
    b.row({G::DanGroup, n - 1}, frame, kDanGroupRow, std::size(kDanGroupRow), n);
  }
  b.tolerance(G::DanGroup, kTolerance[0]);
  // Row index 0 only fills the RowRef; group controls are matched by group alone.
  b.add(Role::RepeatsOnce, {G::DanGroup, 0}, K::CheckBox, "选择框重复算一个_胆组", "分组框胆组1", 250, 208, 76, 20,
        "重复算1个", true);

  // Group 2: 胆合跨积.
  b.add(K::GroupBox, "分组框胆合跨积", {}, 64, 260, 432, 168, "胆合跨积");
  for (int n = 1; n <= 4; ++n) {
    const DanSumSpanProductFrame& f = kDanSumSpanProductFrames[n - 1];
    b.add(K::Frame, f.frame, "分组框胆合跨积", 8, f.top, 416, 20);
    b.add(K::Label, f.label, f.frame, 8, 0, 55, 20, "胆合跨积" + std::to_string(n));
    b.row({G::DanSumSpanProduct, n - 1}, f.frame, kDanSumSpanProductRow, std::size(kDanSumSpanProductRow), n);
  }
  b.tolerance(G::DanSumSpanProduct, kTolerance[1]);
  b.add(Role::RepeatsOnce, {G::DanSumSpanProduct, 0}, K::CheckBox, "选择框重复算一个_胆合跨积", "分组框胆合跨积", 250,
        136, 76, 20, "重复算1个", true);

  // Group 3: 定胆. The ten digit boxes of each row are made at run time.
  b.add(K::GroupBox, "分组框定胆", {}, 64, 440, 432, 100, "定胆");
  // Each 定胆 row is described with only its hidden model box; its ten digit boxes are copied from
  // it at run time.
  for (int i = 0; i < 2; ++i) {
    const PositionRow& r = kPositionRows[i];
    const RowRef row{G::PositionDigits, i};
    b.add(Role::RowFrame, row, K::Frame, r.frame, "分组框定胆", 8, r.top, 416, 20);
    b.add(K::Label, r.label, r.frame, 8, 0, 28, 20, r.caption);
    b.hiddenBox(row, r.templateBox, r.frame, 48, 0, 24, 20, "0");
    b.add(Role::Keep, row, K::RadioButton, r.keep, r.frame, 286, 0, 32, 20, "留", true);
    b.add(Role::Kill, row, K::RadioButton, r.kill, r.frame, 323, 0, 32, 20, "删");
    b.add(Role::Tolerant, row, K::CheckBox, r.tolerant, r.frame, 360, 0, 48, 20, "容错");
  }
  b.tolerance(G::PositionDigits, kTolerance[2]);

  // Group 4: 型态. The four pattern boxes of each row are made at run time.
  b.add(K::GroupBox, "分组框型态", {}, 504, 8, 336, 416, "型态");
  for (int i = 0; i < 3; ++i) {
    const PatternRowFrame& r = kPatternRows[i];
    const RowRef row{G::Shape, i};
    b.add(Role::RowFrame, row, K::Frame, r.frame, "分组框型态", 6, r.top, 320, 28);
    b.hiddenBox(row, r.templateBox, r.frame, 8, 4, 44, 20, "大大");
    b.add(Role::Keep, row, K::RadioButton, r.keep, r.frame, 197, 4, 32, 20, "留", true);
    b.add(Role::Kill, row, K::RadioButton, r.kill, r.frame, 230, 4, 32, 20, "删");
    b.add(Role::Tolerant, row, K::CheckBox, r.tolerant, r.frame, 264, 4, 48, 20, "容错");
  }
  // Kill-list RowRefs continue the Shape group's row indexes after the three pattern rows.
  for (int i = 0; i < 4; ++i) {
    const KillListFrame& k = kKillLists[i];
    const RowRef row{G::Shape, kFirstKillListRow + i};
    b.add(K::Frame, k.frame, "分组框型态", k.x, k.y, k.width, k.height);
    b.add(K::Label, k.label, k.frame, 8, 4, 40, 20, k.caption);
    b.add(Role::RowEdit, row, k.multiLine ? K::MultiLineEdit : K::Edit, k.edit, k.frame, k.editX, k.editY,
          k.editWidth, k.editHeight);
    b.add(Role::Fill, row, K::Button, k.fill, k.frame, k.fillAt.x, k.fillAt.y, 20, 20, "全");
    b.add(Role::Clear, row, K::Button, k.clear, k.frame, k.clearAt.x, k.clearAt.y, 20, 20, "清");
    b.add(Role::Tolerant, row, K::CheckBox, k.tolerant, k.frame, k.tolerantAt.x, k.tolerantAt.y, 48, 20, "容错");
  }
  b.tolerance(G::Shape, kTolerance[3]);

  // The result area.
  b.add(K::GroupBox, "分组框做号结果", {}, 504, 440, 336, 100, "做号结果");
  // The result box starts with the intro text; the count label starts with a blank count.
  b.add(Role::ResultBox, {}, K::MultiLineEdit, "编辑框缩水结果", "分组框做号结果", 8, 16, 216, 74, initialResultText());
  b.add(Role::CountLabel, {}, K::Label, "标签注数", "分组框做号结果", 246, 16, 80, 20, "共   注");
  b.add(Role::Generate, {}, K::Button, "按钮做号", "分组框做号结果", 246, 43, 32, 20, "做号");
  b.add(Role::Copy, {}, K::Button, "按钮复制", "分组框做号结果", 294, 43, 32, 20, "复制");
  b.add(Role::VisitBlog, {}, K::Button, "按钮访问博客", "分组框做号结果", 256, 70, 60, 20, "访问博客");
  std::vector<ControlEntry> list = b.take();
  for (ControlEntry& e : list) annotate(e);
  return list;
}

}  // namespace

// Built on the first call and kept for the program's life; every call returns the same list, so
// pointers from findEntry stay valid.
const std::vector<ControlEntry>& panelDescription() {
  static const std::vector<ControlEntry> description = describe();
  return description;
}

// A linear search; names are unique in the panel, so at most one entry can match.
const ControlEntry* findEntry(std::string_view name) {
  for (const ControlEntry& e : panelDescription()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Role and index must match exactly. For the group-wide roles only the group is compared, so any
// row index may be passed; for every other role the whole RowRef must be equal.
const ControlEntry* findEntry(Role role, RowRef row, int index) {
  const bool groupWide = role == Role::MinMisses || role == Role::MaxMisses || role == Role::RepeatsOnce;
  for (const ControlEntry& e : panelDescription()) {
    if (e.role != role || e.index != index) continue;
    if (groupWide ? e.row.group == row.group : e.row == row) return &e;
  }
  return nullptr;
}

// TWOSTAR_VERSION has to be a string literal, since it is joined to its neighbouring literals at
// compile time.
std::string panelTitle() { return "金鼎终极缩水 twostar " TWOSTAR_VERSION " " + webAddress(); }

std::string digitBoxToolTip(DigitPosition position) {
  return position == DigitPosition::Tens ? "十位：勾选的数字作十位的号码满足本行。" : "个位：勾选的数字作个位的号码满足本行。";
}

// PrimeComposite breaks out to the return after the switch, so it, and any value the switch does
// not name, gets the 质合 tip.
std::string patternBoxToolTip(PatternKind kind) {
  switch (kind) {
    case PatternKind::BigSmall: return "大小形态：5–9 为大，0–4 为小，先十位后个位。勾选的形态满足本行。";
    case PatternKind::OddEven: return "奇偶形态：先十位后个位。勾选的形态满足本行。";
    case PatternKind::PrimeComposite: break;
  }
  return "质合形态：1、2、3、5、7 为质，0、4、6、8、9 为合，先十位后个位。勾选的形态满足本行。";
}

std::string webAddress() { return std::string("https://twostar.example.org/"); }

// The intro line, a blank line, then the web address.
std::string initialResultText() {
  return std::string("二星做号：填好条件，点“做号”，结果就在这里。\n\n") + webAddress();
}

}  // namespace twostar::panel
