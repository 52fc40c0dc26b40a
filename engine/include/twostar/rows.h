#pragma once
// The 26 condition rows and uniform access to one row's values inside
// Conditions. This is the one place that knows which field of Conditions
// belongs to which row; everything else iterates kAllRows.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "twostar/conditions.h"
#include "twostar/types.h"

namespace twostar {

// Every row, in evaluation order (group by group, rows in their group's order).
inline constexpr std::array<RowRef, 26> kAllRows = {{
    {ConditionGroup::DanGroup, 0},          {ConditionGroup::DanGroup, 1},
    {ConditionGroup::DanGroup, 2},          {ConditionGroup::DanGroup, 3},
    {ConditionGroup::DanGroup, 4},          {ConditionGroup::DanGroup, 5},
    {ConditionGroup::DanSumSpanProduct, 0}, {ConditionGroup::DanSumSpanProduct, 1},
    {ConditionGroup::DanSumSpanProduct, 2}, {ConditionGroup::DanSumSpanProduct, 3},
    {ConditionGroup::PositionDigits, 0},    {ConditionGroup::PositionDigits, 1},
    {ConditionGroup::Shape, 0},             {ConditionGroup::Shape, 1},
    {ConditionGroup::Shape, 2},             {ConditionGroup::Shape, 3},
    {ConditionGroup::Shape, 4},             {ConditionGroup::Shape, 5},
    {ConditionGroup::Shape, 6},             {ConditionGroup::Extra, 0},
    {ConditionGroup::Extra, 1},             {ConditionGroup::Extra, 2},
    {ConditionGroup::Extra, 3},             {ConditionGroup::Extra, 4},
    {ConditionGroup::Extra, 5},             {ConditionGroup::Extra, 6},
}};

// The 19 rows of the filter panel (the groups of kPanelGroups): the first of kAllRows.
inline constexpr std::span<const RowRef> kPanelRows{kAllRows.data(), 19};

// What a row is made of. The extra group's rows: ValueBoxes (012路, 大中小,
// 形态), LastDrawCount (重号, 邻号), SumSwing (和值振幅, a kill list of swings)
// and Omission (遗漏, a range).
enum class RowKind { Dan, DanSumSpanProduct, PositionDigits, Pattern, KillList, ValueBoxes, LastDrawCount, SumSwing, Omission };

constexpr RowKind rowKindOf(RowRef row) {
  switch (row.group) {
    case ConditionGroup::DanGroup: return RowKind::Dan;
    case ConditionGroup::DanSumSpanProduct: return RowKind::DanSumSpanProduct;
    case ConditionGroup::PositionDigits: return RowKind::PositionDigits;
    case ConditionGroup::Shape: return row.index < kFirstKillListRow ? RowKind::Pattern : RowKind::KillList;
    case ConditionGroup::Extra: break;
  }
  switch (static_cast<ExtraRow>(row.index)) {
    case ExtraRow::Route:
    case ExtraRow::SizeClass:
    case ExtraRow::Form: return RowKind::ValueBoxes;
    case ExtraRow::Repeat:
    case ExtraRow::Neighbour: return RowKind::LastDrawCount;
    case ExtraRow::SumSwing: return RowKind::SumSwing;
    case ExtraRow::Omission: break;
  }
  return RowKind::Omission;
}

// Whether a row reads the last draw of a history; without one it takes no part.
constexpr bool readsLastDraw(RowRef row) {
  const RowKind kind = rowKindOf(row);
  return kind == RowKind::LastDrawCount || kind == RowKind::SumSwing || kind == RowKind::Omission;
}
// Whether a row reads the 遗漏 of the last draw; the other rows that read the
// last draw read only its number.
constexpr bool readsOmission(RowRef row) { return rowKindOf(row) == RowKind::Omission; }

// Position of `row` in kAllRows.
constexpr int rowOrdinal(RowRef row) {
  int n = 0;
  for (ConditionGroup g : kAllGroups) {
    if (g == row.group) return n + row.index;
    n += rowCountOf(g);
  }
  return -1;
}

// The row's name as the panel shows it: "后二胆1".."后二胆6", "胆合跨积1".."胆合跨积4",
// "十位", "个位", "大小", "奇偶", "质合", "和尾", "跨度", "和值", "二码",
// "012路", "大中小", "形态", "重号", "邻号", "和值振幅", "遗漏".
std::string rowName(RowRef row);
// The group's caption: "后二胆", "胆合跨积", "定胆", "型态", "扩展".
std::string_view groupName(ConditionGroup group);

// The caption of box `box` of a ValueBoxes or LastDrawCount row, in box order:
// 012路 "00" "01" "02" "10" .. "22" (tens mod 3, units mod 3); 大中小 "大大" "大中"
// "大小" "中大" .. "小小" (小 0-2, 中 3-6, 大 7-9, tens first); 形态 "对子" "连号"
// "对码" "杂号"; 重号 and 邻号 "0" "1" "2". Empty for other rows and boxes.
std::string_view extraBoxCaption(RowRef row, int box);

// One row's values, as pointers into a Conditions. Fields a row does not have
// are null or empty: kill lists have no mode and no boxes, box rows no text.
// `boxes` are the count boxes of dan and LastDrawCount rows ("0" up), the ten
// digit boxes of position rows, the four pattern boxes of pattern rows in tag
// order, or the boxes of a ValueBoxes row. `bounds` (min, max) only the
// omission row has.
template <bool Const>
struct BasicRowView {
  template <typename T>
  using Ptr = std::conditional_t<Const, const T*, T*>;
  Ptr<bool> tolerant;
  Ptr<KeepMode> mode;
  Ptr<std::string> text;
  std::span<std::conditional_t<Const, const bool, bool>> boxes;
  std::span<std::conditional_t<Const, const std::optional<int>, std::optional<int>>> bounds;
};
using RowView = BasicRowView<false>;
using ConstRowView = BasicRowView<true>;

RowView rowView(Conditions& conditions, RowRef row);
ConstRowView rowView(const Conditions& conditions, RowRef row);

// The group's tolerance range, and its "重复算1个" box (null for groups without one).
ToleranceRange& rangeOf(Conditions& conditions, ConditionGroup group);
const ToleranceRange& rangeOf(const Conditions& conditions, ConditionGroup group);
bool* countRepeatsOnceOf(Conditions& conditions, ConditionGroup group);
const bool* countRepeatsOnceOf(const Conditions& conditions, ConditionGroup group);

}  // namespace twostar
