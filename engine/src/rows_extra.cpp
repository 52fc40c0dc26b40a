// The extra group's rows: values of the candidate (012路, 大中小, 形态) and
// values relative to the last draw (重号, 邻号, 和值振幅, 遗漏).

#include <array>

#include "twostar/filter.h"
#include "twostar/rows.h"
#include "twostar/text.h"

namespace twostar {

namespace {

constexpr int tensOf(int i) { return i / 10; }
constexpr int unitsOf(int i) { return i % 10; }
constexpr int distance(int a, int b) { return a > b ? a - b : b - a; }

// 大 0, 中 1, 小 2: the order of the 大中小 boxes.
constexpr int sizeClassOf(int digit) { return digit >= 7 ? 0 : digit >= 3 ? 1 : 2; }

// The box of a candidate's value in a ValueBoxes row.
constexpr int valueBoxOf(ExtraRow row, int i) {
  const int t = tensOf(i);
  const int u = unitsOf(i);
  switch (row) {
    case ExtraRow::Route: return 3 * (t % 3) + u % 3;
    case ExtraRow::SizeClass: return 3 * sizeClassOf(t) + sizeClassOf(u);
    default: break;
  }
  const int d = distance(t, u);
  return d == 0 ? 0 : d == 1 ? 1 : d == 5 ? 2 : 3;  // 对子, 连号, 对码, 杂号
}

constexpr int boxCountOf(ExtraRow row) {
  return row == ExtraRow::Form ? 4 : row == ExtraRow::Repeat || row == ExtraRow::Neighbour ? 3 : 9;
}

// Bits of the digits of `number`.
constexpr unsigned digitsOf(int number) { return (1u << tensOf(number)) | (1u << unitsOf(number)); }
// Bits of the digits next to a digit of `number`, on the ring 0-9.
constexpr unsigned neighboursOf(int number) {
  unsigned bits = 0;
  for (int d : {tensOf(number), unitsOf(number)}) bits |= (1u << (d + 1) % 10) | (1u << (d + 9) % 10);
  return bits;
}
constexpr int positionsIn(int candidate, unsigned digits) {
  return static_cast<int>((digits >> tensOf(candidate)) & 1u) + static_cast<int>((digits >> unitsOf(candidate)) & 1u);
}

}  // namespace

ExtraSelection readExtraRow(ConditionInputs& inputs, ExtraRow which) {
  const RowRef row = extraRow(which);
  ExtraSelection s;
  s.row = which;
  switch (which) {
    case ExtraRow::Route:
    case ExtraRow::SizeClass:
    case ExtraRow::Form:
      // As the pattern rows: with 留 the ticked boxes are listed, with 删 the clear ones.
      s.keep = inputs.keepTicked(row);
      for (int box = 0; box < boxCountOf(which); ++box) {
        inputs.yield();
        if (inputs.boxTicked(row, box) == s.keep) s.boxes |= 1u << box;
      }
      s.hasValue = s.boxes != 0;
      break;
    case ExtraRow::Repeat:
    case ExtraRow::Neighbour:
      // As the dan rows' count boxes.
      s.keep = inputs.keepTicked(row);
      for (int count = 0; count < 3; ++count) {
        if (inputs.countBox(row, count)) s.boxes |= 1u << count;
      }
      s.hasValue = s.boxes != 0;
      break;
    case ExtraRow::SumSwing:
      // As 杀和值: a run of digits kills the swing it spells exactly.
      forEachDigitRun(inputs.text(row), [&](std::string_view token) {
        s.hasValue = true;
        if (token.size() == 1) s.killed.set(static_cast<std::size_t>(token[0] - '0'));
        if (token.size() == 2 && token[0] == '1' && token[1] <= '8')
          s.killed.set(static_cast<std::size_t>(10 + token[1] - '0'));
      });
      break;
    case ExtraRow::Omission:
      s.keep = inputs.keepTicked(row);
      s.min = inputs.bound(row, 0);
      s.max = inputs.bound(row, 1);
      s.hasValue = (s.min || s.max) && !(s.min && s.max && *s.min > *s.max);
      break;
  }
  return s;
}

bool meetsExtraRow(const ExtraSelection& s, int i, const LastDraw* last) {
  switch (s.row) {
    case ExtraRow::Route:
    case ExtraRow::SizeClass:
    case ExtraRow::Form: return (s.boxes >> valueBoxOf(s.row, i)) & 1u;
    case ExtraRow::Repeat:
    case ExtraRow::Neighbour: {
      const unsigned digits = s.row == ExtraRow::Repeat ? digitsOf(last->number) : neighboursOf(last->number);
      const bool allowed = (s.boxes >> positionsIn(i, digits)) & 1u;
      return allowed == s.keep;
    }
    case ExtraRow::SumSwing: {
      const int swing = distance(tensOf(i) + unitsOf(i), tensOf(last->number) + unitsOf(last->number));
      return !s.killed.test(static_cast<std::size_t>(swing));
    }
    case ExtraRow::Omission: break;
  }
  const int value = last->omission[static_cast<std::size_t>(i)];
  const bool inside = (!s.min || value >= *s.min) && (!s.max || value <= *s.max);
  return inside == s.keep;
}

std::optional<NumberSet> extraRowKeeps(const ExtraSelection& s, const LastDraw* last) {
  if (!s.hasValue || (readsLastDraw(extraRow(s.row)) && !last)) return std::nullopt;
  NumberSet keeps;
  for (int i = 0; i < kCandidateCount; ++i) {
    if (meetsExtraRow(s, i, last)) keeps.set(static_cast<std::size_t>(i));
  }
  return keeps;
}

void applyExtraRow(EngineData& data, ConditionInputs& inputs, ExtraRow which) {
  const ExtraSelection s = readExtraRow(inputs, which);
  if (!s.hasValue) return;
  const LastDraw* last = nullptr;
  if (readsLastDraw(extraRow(which))) {
    last = inputs.lastDraw();
    if (!last) return;
  }
  ++data.conditionCount;
  for (int i = 0; i < kCandidateCount; ++i) {
    inputs.yield();
    if (meetsExtraRow(s, i, last)) ++data.levelHits[static_cast<std::size_t>(i)];
  }
}

}  // namespace twostar
