#pragma once
// The 19 condition rows and uniform access to one row's values inside
// Conditions. This is the one place that knows which field of Conditions
// belongs to which row; everything else iterates kAllRows.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "twostar/conditions.h"
#include "twostar/types.h"

namespace twostar {

// Every row, in evaluation order (group by group, rows in their group's order).
inline constexpr std::array<RowRef, 19> kAllRows = {{
    {ConditionGroup::DanGroup, 0},          {ConditionGroup::DanGroup, 1},
    {ConditionGroup::DanGroup, 2},          {ConditionGroup::DanGroup, 3},
    {ConditionGroup::DanGroup, 4},          {ConditionGroup::DanGroup, 5},
    {ConditionGroup::DanSumSpanProduct, 0}, {ConditionGroup::DanSumSpanProduct, 1},
    {ConditionGroup::DanSumSpanProduct, 2}, {ConditionGroup::DanSumSpanProduct, 3},
    {ConditionGroup::PositionDigits, 0},    {ConditionGroup::PositionDigits, 1},
    {ConditionGroup::Shape, 0},             {ConditionGroup::Shape, 1},
    {ConditionGroup::Shape, 2},             {ConditionGroup::Shape, 3},
    {ConditionGroup::Shape, 4},             {ConditionGroup::Shape, 5},
    {ConditionGroup::Shape, 6},
}};

// What a row is made of.
enum class RowKind { Dan, DanSumSpanProduct, PositionDigits, Pattern, KillList };

constexpr RowKind rowKindOf(RowRef row) {
  switch (row.group) {
    case ConditionGroup::DanGroup: return RowKind::Dan;
    case ConditionGroup::DanSumSpanProduct: return RowKind::DanSumSpanProduct;
    case ConditionGroup::PositionDigits: return RowKind::PositionDigits;
    case ConditionGroup::Shape: break;
  }
  return row.index < kFirstKillListRow ? RowKind::Pattern : RowKind::KillList;
}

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
// "十位", "个位", "大小", "奇偶", "质合", "和尾", "跨度", "和值", "二码".
std::string rowName(RowRef row);
// The group's caption: "后二胆", "胆合跨积", "定胆", "型态".
std::string_view groupName(ConditionGroup group);

// One row's values, as pointers into a Conditions. Fields a row does not have
// are null or empty: kill lists have no mode and no boxes, box rows no text.
// `boxes` are the count boxes of dan rows ("0" up), the ten digit boxes of
// position rows, or the four pattern boxes of pattern rows in tag order.
template <bool Const>
struct BasicRowView {
  template <typename T>
  using Ptr = std::conditional_t<Const, const T*, T*>;
  Ptr<bool> tolerant;
  Ptr<KeepMode> mode;
  Ptr<std::string> text;
  std::span<std::conditional_t<Const, const bool, bool>> boxes;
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
