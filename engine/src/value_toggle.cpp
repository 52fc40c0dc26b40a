/*
 * Maps an attribute value, such as a tens digit, a shape value or a sum, onto the condition row
 * that records it as a box or a kill-list token, then tests, flips and reports it. targetOf picks
 * the row, valueIsIn reads the current state, toggleValue flips it through a RowView and the
 * kill-text editors, and toggleText phrases the outcome. Extra-group attributes and Number produce
 * no change.
 */
#include "twostar/value_toggle.h"

#include "twostar/rows.h"
#include "twostar/text.h"

namespace twostar {

namespace {

constexpr RowRef kTensRow{ConditionGroup::PositionDigits, 0};
constexpr RowRef kUnitsRow{ConditionGroup::PositionDigits, 1};
// Shape rows 0-2 are the patterns, 3 和尾, 4 跨度, 5 和值.
constexpr RowRef shapeRow(int index) { return {ConditionGroup::Shape, index}; }

// Whether some digit run of `text` is exactly `token`.
bool hasRun(std::string_view text, std::string_view token) {
  bool found = false;
  // A run must equal token whole: in "12 3", token "1" is not found.
  forEachDigitRun(text, [&](std::string_view run) { found = found || run == token; });
  return found;
}

ValueTarget killList(RowRef row, int value) {
  ValueTarget t;
  t.kind = ValueTarget::Kind::KillList;
  t.row = row;
  // The token is the value's decimal text, so 和值 14 becomes "14".
  t.token = std::to_string(value);
  return t;
}

ValueTarget box(ValueTarget::Kind kind, RowRef row, int value) {
  ValueTarget t;
  t.kind = kind;
  t.row = row;
  // The value is used directly as the box index.
  t.box = value;
  return t;
}

// 和尾 and 跨度 kill every digit of their text on its own.
bool killsDigitByDigit(RowRef row) { return row == shapeRow(3) || row == shapeRow(4); }

}  // namespace

ValueTarget targetOf(Attribute attribute, int value) {
  switch (attribute) {
    case Attribute::Tens: return box(ValueTarget::Kind::Box, kTensRow, value);
    case Attribute::Units: return box(ValueTarget::Kind::Box, kUnitsRow, value);
    case Attribute::BigSmall: return box(ValueTarget::Kind::Box, shapeRow(0), value);
    case Attribute::OddEven: return box(ValueTarget::Kind::Box, shapeRow(1), value);
    case Attribute::PrimeComposite: return box(ValueTarget::Kind::Box, shapeRow(2), value);
    case Attribute::SumTail: return killList(shapeRow(3), value);
    case Attribute::Span: return killList(shapeRow(4), value);
    case Attribute::Sum: return killList(shapeRow(5), value);
    case Attribute::Route:
    case Attribute::SizeClass:
    // These attributes get an Extra target with no row, which toggleValue returns without changing
    // anything.
    case Attribute::Form: return box(ValueTarget::Kind::Extra, {}, value);
    case Attribute::Number: break;
  }
  return {};
}

bool valueIsIn(const Conditions& conditions, Attribute attribute, int value) {
  const ValueTarget t = targetOf(attribute, value);
  if (t.kind == ValueTarget::Kind::Box) {
    const ConstRowView view = rowView(conditions, t.row);
    return t.box >= 0 && static_cast<std::size_t>(t.box) < view.boxes.size() && view.boxes[static_cast<std::size_t>(t.box)];
  }
  if (t.kind == ValueTarget::Kind::KillList) {
    const std::string& text = *rowView(conditions, t.row).text;
    // Digit-by-digit rows hold a digit anywhere, so 跨度 text "35" holds 5; other rows need a whole
    // run, so 和值 text "15" does not hold 5.
    if (killsDigitByDigit(t.row)) return text.find(t.token.front()) != std::string::npos;
    return hasRun(text, t.token);
  }
  return false;
}

ValueToggle toggleValue(Conditions& conditions, Attribute attribute, int value) {
  const ValueTarget t = targetOf(attribute, value);
  ValueToggle result;
  if (t.kind != ValueTarget::Kind::Box && t.kind != ValueTarget::Kind::KillList) return result;
  // Presence is read before the mutable view is taken; a box becomes its negation, and a text
  // gains the token or loses it.
  const bool present = valueIsIn(conditions, attribute, value);
  RowView view = rowView(conditions, t.row);
  if (t.kind == ValueTarget::Kind::Box) {
    if (t.box < 0 || static_cast<std::size_t>(t.box) >= view.boxes.size()) return result;
    view.boxes[static_cast<std::size_t>(t.box)] = !present;
  } else if (!present) {
    *view.text = addKillToken(*view.text, t.token);
  } else if (killsDigitByDigit(t.row)) {
    *view.text = removeKillDigit(*view.text, t.token.front());
  } else {
    *view.text = removeKillToken(*view.text, t.token);
  }
  result.changed = true;
  result.added = !present;
  result.row = t.row;
  return result;
}

std::string toggleText(const ValueToggle& toggle, Attribute attribute, int value) {
  const std::string what = std::string(attributeName(attribute)) + " " +
                           valueTextsOf(attribute)[static_cast<std::size_t>(value)];
  if (!toggle.changed) {
    switch (targetOf(attribute, value).kind) {
      case ValueTarget::Kind::Extra: return "还没有「" + std::string(attributeName(attribute)) + "」条件，" + what + "没有加入。";
      case ValueTarget::Kind::None: return "号码不加入条件：杀二码会同时杀掉两种顺序。";
      default: return what + "没有加入。";
    }
  }
  // Kill-list rows are shown with 杀 before their name.
  const bool kill = rowKindOf(toggle.row) == RowKind::KillList;
  const std::string row = "「" + std::string(kill ? "杀" : "") + rowName(toggle.row) + "」";
  return toggle.added ? "已将" + what + "加入" + row : "已将" + what + "从" + row + "取出";
}

std::string addKillToken(std::string_view text, std::string_view token) {
  std::string out(text);
  if (out.empty()) return out.append(token);
  // After a digit a space separates tokens: "12" plus "5" gives "12 5"; a trailing space stays
  // last, "12 " giving "12 5 "; after any other character the token follows directly.
  if (isAsciiDigit(out.back())) return out.append(" ").append(token);
  if (out.back() == ' ') return out.append(token).append(" ");
  return out.append(token);
}

std::string removeKillToken(std::string_view text, std::string_view token) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isAsciiDigit(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isAsciiDigit(text[end])) ++end;
    const std::string_view run = text.substr(i, end - i);
    // Every run equal to token is dropped with one adjoining space, the following one first: "1 5
    // 7" minus "5" gives "1 7", and "1 5" gives "1".
    if (run == token) {
      if (end < text.size() && text[end] == ' ') {
        ++end;
      } else if (!out.empty() && out.back() == ' ') {
        out.pop_back();
      }
    } else {
      out += run;
    }
    i = end;
  }
  return out;
}

std::string removeKillDigit(std::string_view text, char digit) {
  const std::string single(1, digit);
  // Standalone runs go first with their spaces, then the digit is erased inside other runs: "35 5
  // 8" becomes "35 8", then "3 8".
  std::string out = removeKillToken(text, single);
  std::erase(out, digit);
  return out;
}

}  // namespace twostar
