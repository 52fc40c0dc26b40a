// The extra group's rows: values of the candidate (012路, 大中小, 形态) and
// values relative to the last draw (重号, 邻号, 和值振幅, 遗漏).

#include <array>
#include <climits>
#include <cstdint>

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

// Per candidate, worked out once: its sum and the box of each ValueBoxes row.
struct CandidateTables {
  std::array<int, kCandidateCount> sum{};
  std::array<std::array<std::uint8_t, kCandidateCount>, 3> valueBox{};
};
constexpr CandidateTables makeTables() {
  CandidateTables t;
  for (int i = 0; i < kCandidateCount; ++i) {
    t.sum[static_cast<std::size_t>(i)] = tensOf(i) + unitsOf(i);
    for (int r = 0; r < 3; ++r) {
      t.valueBox[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(valueBoxOf(static_cast<ExtraRow>(r), i));
    }
  }
  return t;
}
constexpr CandidateTables kTables = makeTables();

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

namespace {

// Calls visit(i, meets) for every candidate in pool order. What does not
// depend on the candidate is worked out once.
template <typename Visit>
void visitCandidates(const ExtraSelection& s, const LastDraw* last, Visit visit) {
  switch (s.row) {
    case ExtraRow::Route:
    case ExtraRow::SizeClass:
    case ExtraRow::Form: {
      const auto& boxes = kTables.valueBox[static_cast<std::size_t>(s.row)];
      for (int i = 0; i < kCandidateCount; ++i) visit(i, ((s.boxes >> boxes[static_cast<std::size_t>(i)]) & 1u) != 0);
      return;
    }
    case ExtraRow::Repeat:
    case ExtraRow::Neighbour: {
      const unsigned digits = s.row == ExtraRow::Repeat ? digitsOf(last->number) : neighboursOf(last->number);
      for (int i = 0; i < kCandidateCount; ++i) visit(i, (((s.boxes >> positionsIn(i, digits)) & 1u) != 0) == s.keep);
      return;
    }
    case ExtraRow::SumSwing: {
      const int lastSum = tensOf(last->number) + unitsOf(last->number);
      const unsigned long killed = s.killed.to_ulong();
      for (int i = 0; i < kCandidateCount; ++i) {
        const int swing = distance(kTables.sum[static_cast<std::size_t>(i)], lastSum);
        visit(i, ((killed >> swing) & 1u) == 0);
      }
      return;
    }
    case ExtraRow::Omission: break;
  }
  // An empty bound is open.
  const int min = s.min.value_or(0);
  const int max = s.max.value_or(INT_MAX);
  for (int i = 0; i < kCandidateCount; ++i) {
    const int value = last->omission[static_cast<std::size_t>(i)];
    visit(i, (value >= min && value <= max) == s.keep);
  }
}

}  // namespace

bool extraRowMarks(const ExtraSelection& s, const LastDraw* last, std::array<std::uint8_t, kCandidateCount>& marks) {
  if (!s.hasValue || (readsLastDraw(extraRow(s.row)) && !last)) return false;
  visitCandidates(s, last, [&marks](int i, bool meets) { marks[static_cast<std::size_t>(i)] = meets; });
  return true;
}

std::optional<NumberSet> extraRowKeeps(const ExtraSelection& s, const LastDraw* last) {
  std::array<std::uint8_t, kCandidateCount> marks;
  if (!extraRowMarks(s, last, marks)) return std::nullopt;
  NumberSet keeps;
  for (std::size_t i = 0; i < kCandidateCount; ++i) keeps.set(i, marks[i] != 0);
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
  visitCandidates(s, last, [&](int i, bool meets) {
    inputs.yield();
    if (meets) ++data.levelHits[static_cast<std::size_t>(i)];
  });
}

}  // namespace twostar
