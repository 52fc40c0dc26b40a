// The engine reads each control when its level or row needs it, in a fixed
// order; a window may change controls between two reads, so the order is
// observable.

#include <gtest/gtest.h>

#include "run_helpers.h"

namespace twostar {
namespace {

using Log = std::vector<std::string>;

// The candidate pool is built before tracing, so the log records only the control reads made by
// the one level function called for the group.
Log readsOf(const Conditions& c, void (*evaluate)(EngineData&, ConditionInputs&, ConditionGroup), ConditionGroup g) {
  EngineData engine;
  buildCandidatePool(engine);
  PlainInputs inputs(c);
  Log log;
  inputs.traceReadsTo(&log);
  evaluate(engine, inputs, g);
  return log;
}

TEST(ReadOrder, DanRowReadsCountBoxesOnlyAfterDigits) {
  Conditions c;
  c.danGroup.rows[1].danText = "7";
  // Labels are group.row, with group 1 the dan group. Each row reads tolerant, keep, repeatsOnce
  // and text; only row 1.1, which has a digit, goes on to its three count boxes.
  const Log log = readsOf(c, evaluateStrictLevel, ConditionGroup::DanGroup);
  const Log expected = {
      "tolerant 1.0", "keep 1.0", "repeatsOnce 1", "text 1.0",                      // empty text: no boxes
      "tolerant 1.1", "keep 1.1", "repeatsOnce 1", "text 1.1", "countBox 1.1 0", "countBox 1.1 1", "countBox 1.1 2",
      "tolerant 1.2", "keep 1.2", "repeatsOnce 1", "text 1.2",
      "tolerant 1.3", "keep 1.3", "repeatsOnce 1", "text 1.3",
      "tolerant 1.4", "keep 1.4", "repeatsOnce 1", "text 1.4",
      "tolerant 1.5", "keep 1.5", "repeatsOnce 1", "text 1.5",
  };
  EXPECT_EQ(log, expected);
}

TEST(ReadOrder, ExtraRowsReadTheirControlsThenTheLastDraw) {
  Conditions c;
  c.extra.repeat.countBoxes[1] = true;
  c.extra.omission.bounds = {4, std::nullopt};
  const Log log = readsOf(c, evaluateStrictLevel, ConditionGroup::Extra);
  // Rows 5.0 and 5.1 read nine boxes each and 5.2 reads four. Row 5.3 asks for the last draw only
  // after its ticked count box, 5.5 reads no keep control, and 5.6 asks for the last draw after
  // both bounds.
  Log expected = {"tolerant 5.0", "keep 5.0"};
  for (int b = 0; b < 9; ++b) expected.push_back("boxTicked 5.0 " + std::to_string(b));
  expected.insert(expected.end(), {"tolerant 5.1", "keep 5.1"});
  for (int b = 0; b < 9; ++b) expected.push_back("boxTicked 5.1 " + std::to_string(b));
  expected.insert(expected.end(), {"tolerant 5.2", "keep 5.2"});
  for (int b = 0; b < 4; ++b) expected.push_back("boxTicked 5.2 " + std::to_string(b));
  expected.insert(expected.end(), {
      "tolerant 5.3", "keep 5.3", "countBox 5.3 0", "countBox 5.3 1", "countBox 5.3 2", "lastDraw",
      "tolerant 5.4", "keep 5.4", "countBox 5.4 0", "countBox 5.4 1", "countBox 5.4 2",  // no box: no last draw asked
      "tolerant 5.5", "text 5.5",
      "tolerant 5.6", "keep 5.6", "bound 5.6 0", "bound 5.6 1", "lastDraw",
  });
  EXPECT_EQ(log, expected);
}

TEST(ReadOrder, TolerantLevelReadsMaxThenMinOnlyWhenRowsTookPart) {
  Conditions c;
  // With no tolerant rows, only each row's tolerant flag is read, never the range.
  Log log = readsOf(c, evaluateTolerantLevel, ConditionGroup::PositionDigits);
  EXPECT_EQ(log, (Log{"tolerant 3.0", "tolerant 3.1"}));

  c.positionDigits.units.tolerant = true;
  // A kill row with no boxes takes part, so the level then reads max followed by min, as its last
  // two reads.
  c.positionDigits.units.mode = KeepMode::Kill;
  log = readsOf(c, evaluateTolerantLevel, ConditionGroup::PositionDigits);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "tolerant 3.0");
  EXPECT_EQ(log[1], "tolerant 3.1");
  EXPECT_EQ(log[2], "keep 3.1");
  EXPECT_EQ(log[log.size() - 2], "max 3");
  EXPECT_EQ(log[log.size() - 1], "min 3");
}

TEST(ReadOrder, BoxRowsReadCaptionsOnlyOfBoxesInTheSet) {
  Conditions c;
  c.shape.oddEven.boxes = {false, true, false, false};
  const Log log = readsOf(c, evaluateStrictLevel, ConditionGroup::Shape);
  // The first six reads belong to the 大小 row (tolerant, keep and four box checks). The odd/even
  // row reads a caption only for its ticked box 1.
  const Log oddEvenReads(log.begin() + 6, log.begin() + 13);
  EXPECT_EQ(oddEvenReads, (Log{"tolerant 4.1", "keep 4.1", "boxTicked 4.1 0", "boxTicked 4.1 1", "boxCaption 4.1 1",
                               "boxTicked 4.1 2", "boxTicked 4.1 3"}));
  EXPECT_EQ(log.back(), "text 4.6");
}

// A control changed while a run is under way affects only what is read after it.
TEST(ReadOrder, ChangeDuringRunAffectsLaterRowsOnly) {
  // Reading dan row 0's text sets the span kill list to 0, and the shape rows are read later in
  // the same run.
  struct Changing : PlainInputs {
    using PlainInputs::PlainInputs;
    std::string text(RowRef row) override {
      std::string t = PlainInputs::text(row);
      if (row == RowRef{ConditionGroup::DanGroup, 0}) conditions().shape.span.text = "0";  // typed meanwhile
      return t;
    }
  };
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  EngineData engine;
  Changing inputs(c);
  // The span row reads the new text and kills 55, whose span is 0, from the 19 numbers holding a
  // 5, leaving 18.
  EXPECT_EQ(runFilter(engine, inputs).numbersText, "05 15 25 35 45 50 51 52 53 54 56 57 58 59 65 75 85 95");
}

}  // namespace
}  // namespace twostar
