#include "twostar/rows.h"

#include <stdexcept>

namespace twostar {

namespace {

template <bool Const, typename C>
BasicRowView<Const> viewOf(C& c, RowRef row) {
  const auto i = static_cast<std::size_t>(row.index);
  switch (rowKindOf(row)) {
    case RowKind::Dan: {
      auto& r = c.danGroup.rows.at(i);
      return {&r.tolerant, &r.mode, &r.danText, r.countBoxes};
    }
    case RowKind::DanSumSpanProduct: {
      auto& r = c.danSumSpanProduct.rows.at(i);
      return {&r.tolerant, &r.mode, &r.danText, r.countBoxes};
    }
    case RowKind::PositionDigits: {
      if (i > 1) break;
      auto& r = i == 0 ? c.positionDigits.tens : c.positionDigits.units;
      return {&r.tolerant, &r.mode, nullptr, r.digitBoxes};
    }
    case RowKind::Pattern: {
      auto* rows = std::array{&c.shape.bigSmall, &c.shape.oddEven, &c.shape.primeComposite}.at(i);
      return {&rows->tolerant, &rows->mode, nullptr, rows->boxes};
    }
    case RowKind::KillList: {
      if (i >= 7) break;
      auto* r = std::array{&c.shape.sumTail, &c.shape.span, &c.shape.sum, &c.shape.twoDigit}.at(i - kFirstKillListRow);
      return {&r->tolerant, nullptr, &r->text, {}};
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
    case ConditionGroup::Shape: break;
  }
  return c.shape.range;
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
  const std::string n = std::to_string(row.index + 1);
  switch (rowKindOf(row)) {
    case RowKind::Dan: return "后二胆" + n;
    case RowKind::DanSumSpanProduct: return "胆合跨积" + n;
    case RowKind::PositionDigits: return row.index == 0 ? "十位" : "个位";
    case RowKind::Pattern:
    case RowKind::KillList: break;
  }
  static const char* const kShape[] = {"大小", "奇偶", "质合", "和尾", "跨度", "和值", "二码"};
  return kShape[row.index];
}

std::string_view groupName(ConditionGroup group) {
  switch (group) {
    case ConditionGroup::DanGroup: return "后二胆";
    case ConditionGroup::DanSumSpanProduct: return "胆合跨积";
    case ConditionGroup::PositionDigits: return "定胆";
    case ConditionGroup::Shape: break;
  }
  return "型态";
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
