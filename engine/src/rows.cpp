/*
 * Maps a row reference, a group plus an index, onto the fields of Conditions that hold that row,
 * and names rows, groups and extra-group boxes for display. A RowView bundles pointers to the
 * row's tolerant flag, mode and kill text with spans of its boxes and bounds; a null pointer or
 * empty span means the row lacks that control. Each mutable and const pair of accessors forwards
 * to one template, so the mapping exists once.
 */
#include "twostar/rows.h"

#include <stdexcept>

namespace twostar {

namespace {

// Const is true when C is a const Conditions, so the view points at const fields. Refused indices
// and failing at() calls both end as std::out_of_range.
template <bool Const, typename C>
BasicRowView<Const> viewOf(C& c, RowRef row) {
  const auto i = static_cast<std::size_t>(row.index);
  switch (rowKindOf(row)) {
    case RowKind::Dan: {
      auto& r = c.danGroup.rows.at(i);
      return {&r.tolerant, &r.mode, &r.danText, r.countBoxes, {}};
    }
    case RowKind::DanSumSpanProduct: {
      auto& r = c.danSumSpanProduct.rows.at(i);
      return {&r.tolerant, &r.mode, &r.danText, r.countBoxes, {}};
    }
    case RowKind::PositionDigits: {
      // Only 0 (十位) and 1 (个位) exist; larger indices fall through to the throw.
      if (i > 1) break;
      auto& r = i == 0 ? c.positionDigits.tens : c.positionDigits.units;
      return {&r.tolerant, &r.mode, nullptr, r.digitBoxes, {}};
    }
    case RowKind::Pattern: {
      auto* rows = std::array{&c.shape.bigSmall, &c.shape.oddEven, &c.shape.primeComposite}.at(i);
      return {&rows->tolerant, &rows->mode, nullptr, rows->boxes, {}};
    }
    case RowKind::KillList: {
      // Indices from 7 up are refused here; at() on the offset from kFirstKillListRow throws for
      // any offset outside the four kill lists.
      if (i >= 7) break;
      auto* r = std::array{&c.shape.sumTail, &c.shape.span, &c.shape.sum, &c.shape.twoDigit}.at(i - kFirstKillListRow);
      return {&r->tolerant, nullptr, &r->text, {}, {}};
    }
    case RowKind::ValueBoxes: {
      // Index 2 is 形态, stored apart from the other two value-box rows; 0 is 012路 and the remaining
      // case is 大中小, the same order as the kExtra names.
      if (i == 2) return {&c.extra.form.tolerant, &c.extra.form.mode, nullptr, c.extra.form.boxes, {}};
      auto& r = i == 0 ? c.extra.route : c.extra.sizeClass;
      return {&r.tolerant, &r.mode, nullptr, r.boxes, {}};
    }
    case RowKind::LastDrawCount: {
      auto& r = i == 3 ? c.extra.repeat : c.extra.neighbour;
      return {&r.tolerant, &r.mode, nullptr, r.countBoxes, {}};
    }
    case RowKind::SumSwing: return {&c.extra.sumSwing.tolerant, nullptr, &c.extra.sumSwing.text, {}, {}};
    case RowKind::Omission: {
      if (i != 6) break;
      auto& r = c.extra.omission;
      // 遗漏 is the only row whose view carries bounds, and it has no boxes.
      return {&r.tolerant, &r.mode, nullptr, {}, r.bounds};
    }
  }
  throw std::out_of_range("no such condition row");
}

template <typename C>
auto& rangeIn(C& c, ConditionGroup group) {
  switch (group) {
    case ConditionGroup::DanGroup: return c.danGroup.range;
    case ConditionGroup::DanSumSpanProduct: return c.danSumSpanProduct.range;
    case ConditionGroup::PositionDigits: return c.positionDigits.range;
    case ConditionGroup::Shape: return c.shape.range;
    case ConditionGroup::Extra: break;
  }
  return c.extra.range;
}

template <typename C>
auto* repeatsIn(C& c, ConditionGroup group) {
  using Ptr = decltype(&c.danGroup.countRepeatsOnce);
  if (group == ConditionGroup::DanGroup) return &c.danGroup.countRepeatsOnce;
  if (group == ConditionGroup::DanSumSpanProduct) return &c.danSumSpanProduct.countRepeatsOnce;
  return Ptr{};
}

}  // namespace

std::string rowName(RowRef row) {
  // Names count rows from 1, so index 0 of the dan group reads 后二胆1.
  const std::string n = std::to_string(row.index + 1);
  switch (rowKindOf(row)) {
    case RowKind::Dan: return "后二胆" + n;
    case RowKind::DanSumSpanProduct: return "胆合跨积" + n;
    case RowKind::PositionDigits: return row.index == 0 ? "十位" : "个位";
    case RowKind::Pattern:
    case RowKind::KillList: {
      // Pattern and kill-list rows share one table, so shape indices run 0-6 across both kinds:
      // 0-2 are patterns, then 和尾, 跨度, 和值, 二码.
      static const char* const kShape[] = {"大小", "奇偶", "质合", "和尾", "跨度", "和值", "二码"};
      return kShape[row.index];
    }
    default: break;
  }
  static const char* const kExtra[] = {"012路", "大中小", "形态", "重号", "邻号", "和值振幅", "遗漏"};
  return kExtra[row.index];
}

std::string_view extraBoxCaption(RowRef row, int box) {
  static constexpr std::string_view kRoute[] = {"00", "01", "02", "10", "11", "12", "20", "21", "22"};
  static constexpr std::string_view kSize[] = {"大大", "大中", "大小", "中大", "中中", "中小", "小大", "小中", "小小"};
  static constexpr std::string_view kForm[] = {"对子", "连号", "对码", "杂号"};
  static constexpr std::string_view kCounts[] = {"0", "1", "2"};
  // Non-extra rows and negative boxes have no caption; boxes past a row's table also give an empty
  // view.
  if (row.group != ConditionGroup::Extra || box < 0) return {};
  const auto b = static_cast<std::size_t>(box);
  // Captions follow the candidate box layout: for 012路, candidate 45 has 4%3=1 and 5%3=2, so box
  // 3*1+2=5, caption "12"; for 大中小, 84 is 大 then 中, box 1, "大中".
  switch (static_cast<ExtraRow>(row.index)) {
    case ExtraRow::Route: return b < 9 ? kRoute[b] : std::string_view();
    case ExtraRow::SizeClass: return b < 9 ? kSize[b] : std::string_view();
    case ExtraRow::Form: return b < 4 ? kForm[b] : std::string_view();
    case ExtraRow::Repeat:
    case ExtraRow::Neighbour: return b < 3 ? kCounts[b] : std::string_view();
    default: break;
  }
  return {};
}

std::string_view groupName(ConditionGroup group) {
  switch (group) {
    case ConditionGroup::DanGroup: return "后二胆";
    case ConditionGroup::DanSumSpanProduct: return "胆合跨积";
    case ConditionGroup::PositionDigits: return "定胆";
    case ConditionGroup::Shape: return "型态";
    case ConditionGroup::Extra: break;
  }
  return "扩展";
}

RowView rowView(Conditions& conditions, RowRef row) { return viewOf<false>(conditions, row); }
ConstRowView rowView(const Conditions& conditions, RowRef row) { return viewOf<true>(conditions, row); }

ToleranceRange& rangeOf(Conditions& conditions, ConditionGroup group) { return rangeIn(conditions, group); }
const ToleranceRange& rangeOf(const Conditions& conditions, ConditionGroup group) {
  return rangeIn(conditions, group);
}
bool* countRepeatsOnceOf(Conditions& conditions, ConditionGroup group) { return repeatsIn(conditions, group); }
const bool* countRepeatsOnceOf(const Conditions& conditions, ConditionGroup group) {
  return repeatsIn(conditions, group);
}

}  // namespace twostar
