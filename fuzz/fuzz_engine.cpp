// The filter run on arbitrary texts and ticks: the row contract holds at
// every row, the result is well formed, and it agrees with the literal
// reference implementation and with the analysis of the same panel.

#include "fuzz_data.h"

#include <cstdlib>

#include "reference_filter.h"
#include "row_contract.h"
#include "twostar/analysis.h"
#include "twostar/filter.h"
#include "twostar/plain_inputs.h"
#include "twostar/rows.h"

namespace {

using namespace twostar;

// The kill list that takes whatever input is left: 二码.
constexpr RowRef kRestRow{ConditionGroup::Shape, 6};

// Every row in evaluation order, then the groups' own controls, then the rest.
Conditions conditionsFrom(FuzzedDataProvider& in) {
  Conditions c;
  for (RowRef r : kAllRows) {
    const RowView row = rowView(c, r);
    const bool last = r == kRestRow;
    if (row.text) *row.text = last ? std::string() : in.ConsumeRandomLengthString(rowKindOf(r) == RowKind::KillList ? 64 : 16);
    for (bool& box : row.boxes) box = in.ConsumeBool();
    if (row.mode) *row.mode = in.ConsumeBool() ? KeepMode::Keep : KeepMode::Kill;
    for (std::optional<int>& bound : row.bounds) {
      if (in.ConsumeBool()) bound = in.ConsumeIntegralInRange(0, 40);
    }
    *row.tolerant = in.ConsumeBool();
  }
  for (ConditionGroup g : kAllGroups) {
    if (bool* repeats = countRepeatsOnceOf(c, g)) *repeats = in.ConsumeBool();
    const int min = in.ConsumeIntegralInRange(0, rowCountOf(g));
    rangeOf(c, g) = {min, in.ConsumeIntegralInRange(0, rowCountOf(g))};
  }
  *rowView(c, kRestRow).text = in.ConsumeRemainingBytesAsString();
  return c;
}

void check(bool ok) {
  if (!ok) std::abort();
}

void checkResult(const FilterResult& r) {
  if (r.countCaption == "0条件参与缩水") {
    check(r.numbersText.empty());
    return;
  }
  int count = 0, previous = -1;
  for (std::size_t i = 0; i < r.numbersText.size(); i += 3) {
    const std::string_view token = std::string_view(r.numbersText).substr(i, 2);
    check(token.size() == 2 && isdigit(static_cast<unsigned char>(token[0])) && isdigit(static_cast<unsigned char>(token[1])));
    check(i + 2 == r.numbersText.size() || r.numbersText[i + 2] == ' ');
    const int value = (token[0] - '0') * 10 + (token[1] - '0');
    check(value > previous);
    previous = value;
    ++count;
  }
  check(r.countCaption == "共" + std::to_string(count) + "注");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const Conditions c = conditionsFrom(in);
  check(twostar::test::rowContractBreach(c).empty());
  EngineData engine;
  PlainInputs inputs(c);
  const FilterResult result = runFilter(engine, inputs);
  checkResult(result);
  check(result == twostar::test::ReferenceFilter(c).run());
  const Analysis a = analyse(c);
  check(a.result == result);
  for (int i = 0; i < kCandidateCount; ++i) {
    check(a.survivors.test(static_cast<std::size_t>(i)) == (a.levelCount > 0 && !removedByLevel(a, i)));
  }
  return 0;
}
