#pragma once
// Putting a value of a chart's attribute into the conditions, and taking it
// out again: the row a value belongs to, and the change a click makes.
//   和尾, 跨度, 和值: the value is added to the row's kill list (never twice);
//   十位, 个位: the digit's box of the 定胆 row;
//   大小, 奇偶, 质合: the pattern's box;
//   012路, 大中小, 形态: the value's box of that row (where the panel has it);
//   号码: nothing (杀二码 would kill both orders of the pair).

#include <optional>
#include <string>
#include <string_view>

#include "twostar/attributes.h"
#include "twostar/conditions.h"
#include "twostar/types.h"

namespace twostar {

struct ValueTarget {
  enum class Kind {
    None,      // the value goes into no row
    KillList,  // `token` in the kill list of `row`
    Box,       // box `box` of `row` (RowView::boxes)
    Extra,     // box `box` of the extended row named by the attribute; not in Conditions here
  };
  Kind kind = Kind::None;
  RowRef row{ConditionGroup::DanGroup, 0};
  int box = -1;
  std::string token;  // the value as written in a kill list: "7", "15"
};

// Where value `value` (an index into valueTextsOf(attribute)) goes.
ValueTarget targetOf(Attribute attribute, int value);

// Whether the value is in its row now: its box ticked, or its kill list
// killing exactly that value. False for values without a row.
bool valueIsIn(const Conditions& conditions, Attribute attribute, int value);

struct ValueToggle {
  bool changed = false;  // false for values without a row in Conditions
  bool added = false;    // true: put in; false: taken out
  RowRef row{ConditionGroup::DanGroup, 0};
};

// Puts the value into its row when it is not there, takes it out when it is.
// A second call restores the conditions exactly as they were before the first.
ValueToggle toggleValue(Conditions& conditions, Attribute attribute, int value);

// The line a page shows after a toggle: "已将和值 15 加入「和值」" or
// "已将十位 3 从「十位」取消", or why nothing changed.
std::string toggleText(const ValueToggle& toggle, Attribute attribute, int value);

// Kill-list text edits used by toggleValue. `token` is a run of ASCII digits.
// addKillToken appends the token after the text: with a blank before it when
// the text ends in a digit, with a blank after it when the text ends in a
// blank, alone otherwise. removeKillToken removes every whole run equal to
// `token` with the blank after it, or else the one before it; so removing what
// addKillToken added gives the text back byte for byte.
std::string addKillToken(std::string_view text, std::string_view token);
std::string removeKillToken(std::string_view text, std::string_view token);
// For the 和尾 and 跨度 lists, where every digit counts on its own: removes
// every occurrence of `digit`, a run of its own like a token, a digit within
// a longer run alone.
std::string removeKillDigit(std::string_view text, char digit);

}  // namespace twostar
