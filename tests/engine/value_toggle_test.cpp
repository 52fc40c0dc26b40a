// A chart value put into the conditions and taken out again.

#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "random_panel.h"
#include "twostar/analysis.h"
#include "twostar/rows.h"
#include "twostar/value_toggle.h"

namespace twostar {
namespace {

// These three Shape rows hold kill-list texts rather than boxes.
constexpr RowRef kSumTailRow{ConditionGroup::Shape, 3};
constexpr RowRef kSpanRow{ConditionGroup::Shape, 4};
constexpr RowRef kSumRow{ConditionGroup::Shape, 5};

Attribute attributeOfKillRow(RowRef row) {
  // Rows other than the sum-tail and span rows are read as the sum row.
  return row == kSumTailRow ? Attribute::SumTail : row == kSpanRow ? Attribute::Span : Attribute::Sum;
}

// The values a kill-list text kills, as the engine runs the row.
std::set<int> killedValues(RowRef row, const std::string& text) {
  // The row is run alone in an otherwise empty panel, so that only its own text decides what is
  // kept.
  Conditions c;
  *rowView(c, row).text = text;
  const Analysis a = analyse(c);
  const RowAnalysis& r = a.rows[static_cast<std::size_t>(rowOrdinal(row))];
  std::set<int> killed;
  // An idle row kills nothing, so the set is empty.
  if (r.idle != RowIdle::None) return killed;
  for (int n = 0; n < 100; ++n) {
    // Several numbers can share one value, and the set records each value once.
    if (!r.keeps[static_cast<std::size_t>(n)]) killed.insert(valueOf(attributeOfKillRow(row), n));
  }
  return killed;
}

TEST(ValueToggle, EachAttributeGoesToItsRow) {
  struct Case {
    Attribute attribute;
    int value;
    ValueTarget::Kind kind;
    RowRef row;
  };
  const Case cases[] = {
      {Attribute::Tens, 3, ValueTarget::Kind::Box, {ConditionGroup::PositionDigits, 0}},
      {Attribute::Units, 9, ValueTarget::Kind::Box, {ConditionGroup::PositionDigits, 1}},
      {Attribute::BigSmall, 1, ValueTarget::Kind::Box, {ConditionGroup::Shape, 0}},
      {Attribute::OddEven, 3, ValueTarget::Kind::Box, {ConditionGroup::Shape, 1}},
      {Attribute::PrimeComposite, 0, ValueTarget::Kind::Box, {ConditionGroup::Shape, 2}},
      {Attribute::SumTail, 7, ValueTarget::Kind::KillList, kSumTailRow},
      {Attribute::Span, 0, ValueTarget::Kind::KillList, kSpanRow},
      {Attribute::Sum, 15, ValueTarget::Kind::KillList, kSumRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(attributeKey(c.attribute)) + " " + std::to_string(c.value));
    // Box targets name the box whose index is the value. Kill-list targets name the row whose text
    // holds the value.
    const ValueTarget t = targetOf(c.attribute, c.value);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.row, c.row);
    Conditions conditions;
    // The first toggle on an empty panel must report a change and an addition.
    const ValueToggle on = toggleValue(conditions, c.attribute, c.value);
    EXPECT_TRUE(on.changed);
    EXPECT_TRUE(on.added);
    EXPECT_EQ(on.row, c.row);
    EXPECT_TRUE(valueIsIn(conditions, c.attribute, c.value));
    // Exactly that row changed.
    for (RowRef r : kAllRows) {
      if (r == c.row) continue;
      const Conditions untouched;
      const ConstRowView a = rowView(std::as_const(conditions), r), b = rowView(untouched, r);
      EXPECT_TRUE(std::equal(a.boxes.begin(), a.boxes.end(), b.boxes.begin(), b.boxes.end())) << rowName(r);
      if (a.text) {
        EXPECT_EQ(*a.text, *b.text) << rowName(r);
      }
    }
    if (c.kind == ValueTarget::Kind::Box) {
      EXPECT_TRUE(rowView(conditions, c.row).boxes[static_cast<std::size_t>(c.value)]);
    } else {
      // On an empty kill list, the text becomes just the value in decimal.
      EXPECT_EQ(*rowView(conditions, c.row).text, std::to_string(c.value));
    }
    const ValueToggle off = toggleValue(conditions, c.attribute, c.value);
    EXPECT_TRUE(off.changed);
    EXPECT_FALSE(off.added);
    // The second toggle must bring back a panel equal to the default one.
    EXPECT_EQ(conditions, Conditions{});
  }
  // 012路, 大中小, 形态 name their row's box; a number goes nowhere.
  EXPECT_EQ(targetOf(Attribute::Route, 4).kind, ValueTarget::Kind::Extra);
  EXPECT_EQ(targetOf(Attribute::Form, 2).box, 2);
  EXPECT_EQ(targetOf(Attribute::Number, 37).kind, ValueTarget::Kind::None);
  Conditions c;
  // On an empty panel, toggling a number or a SizeClass value leaves the conditions unchanged.
  EXPECT_FALSE(toggleValue(c, Attribute::Number, 37).changed);
  EXPECT_FALSE(toggleValue(c, Attribute::SizeClass, 4).changed);
  EXPECT_EQ(c, Conditions{});
}

TEST(ValueToggle, KillListsAddToWhatIsThereNeverTwice) {
  struct Case {
    RowRef row;
    std::string before;
    int value;
    std::string after;
  };
  const Case cases[] = {
      {kSumRow, "3 5", 15, "3 5 15"},
      {kSumRow, "3 5 ", 15, "3 5 15 "},
      {kSumRow, "3\n5\n", 15, "3\n5\n15"},
      {kSumRow, "05", 5, "05 5"},           // "05" kills no sum: 5 is not in yet
      {kSumRow, "3 5 15", 5, "3 15"},       // in: taken out
      {kSumRow, "15 5 15", 15, "5"},        // every run of it
      {kSumTailRow, "10", 7, "10 7"},
      {kSumTailRow, "10", 1, "0"},          // every digit counts on its own
      {kSumTailRow, "3 7 9", 7, "3 9"},
      {kSpanRow, "abc", 4, "abc4"},
  };
  // Each case sets the row's text, toggles once and checks the text. An added value keeps the
  // existing separators, and a removed value takes out every run or digit that kills it.
  for (const Case& c : cases) {
    SCOPED_TRACE(rowName(c.row) + " [" + c.before + "] " + std::to_string(c.value));
    Conditions conditions;
    *rowView(conditions, c.row).text = c.before;
    const Attribute a = attributeOfKillRow(c.row);
    toggleValue(conditions, a, c.value);
    EXPECT_EQ(*rowView(conditions, c.row).text, c.after);
  }
  Conditions conditions;
  conditions.shape.sum.text = "3,5,";
  toggleValue(conditions, Attribute::Sum, 15);
  // After a trailing comma the value is written with no extra separator, and removing it brings
  // back "3,5," exactly.
  EXPECT_EQ(conditions.shape.sum.text, "3,5,15");
  toggleValue(conditions, Attribute::Sum, 15);
  EXPECT_EQ(conditions.shape.sum.text, "3,5,");
}

// On random panels, for every value of every attribute with a row: a click
// puts the value in (its box ticked, or its kill list killing it with every
// other value as before), and a second click gives the conditions back exactly.
TEST(ValueToggle, SecondClickRestoresOnRandomPanels) {
  // The seed 2020 gives the same 30 random panels on every run.
  test::RandomPanel panels(2020);
  for (int round = 0; round < 30; ++round) {
    const Conditions original = panels.next();
    for (Attribute a : kAllAttributes) {
      for (int v = 0; v < valueCountOf(a); ++v) {
        const ValueTarget t = targetOf(a, v);
        // Only values that have a box or a kill list are toggled. Extra and None targets are
        // skipped.
        if (t.kind != ValueTarget::Kind::Box && t.kind != ValueTarget::Kind::KillList) continue;
        SCOPED_TRACE(std::string(attributeKey(a)) + " " + std::to_string(v) + " round " + std::to_string(round));
        Conditions c = original;
        const bool wasIn = valueIsIn(c, a, v);
        std::set<int> killedBefore;
        if (t.kind == ValueTarget::Kind::KillList) {
          killedBefore = killedValues(t.row, *rowView(c, t.row).text);
          // For kill lists, "in" must mean the engine really kills that value.
          EXPECT_EQ(wasIn, killedBefore.count(v) == 1);
        }
        const ValueToggle first = toggleValue(c, a, v);
        ASSERT_TRUE(first.changed);
        EXPECT_EQ(first.added, !wasIn);
        EXPECT_EQ(valueIsIn(c, a, v), !wasIn);
        if (t.kind == ValueTarget::Kind::KillList) {
          std::set<int> expected = killedBefore;
          if (wasIn) expected.erase(v); else expected.insert(v);
          // After the click, exactly this value's killed state has flipped, and every other killed
          // value stays as it was.
          EXPECT_EQ(killedValues(t.row, *rowView(c, t.row).text), expected) << *rowView(c, t.row).text;
        }
        // Restoring is checked only after an addition, because removing a value can rewrite the
        // text and adding it back then gives a different layout, such as "15 5 15" becoming "5".
        if (!wasIn) {
          toggleValue(c, a, v);
          EXPECT_EQ(c, original);
        }
      }
    }
  }
}

TEST(ValueToggle, TheLineThePageShows) {
  Conditions c;
  ValueToggle t = toggleValue(c, Attribute::Sum, 15);
  EXPECT_EQ(toggleText(t, Attribute::Sum, 15), "已将和值 15加入「杀和值」");
  t = toggleValue(c, Attribute::Sum, 15);
  EXPECT_EQ(toggleText(t, Attribute::Sum, 15), "已将和值 15从「杀和值」取出");
  t = toggleValue(c, Attribute::Tens, 3);
  EXPECT_EQ(toggleText(t, Attribute::Tens, 3), "已将十位 3加入「十位」");
  t = toggleValue(c, Attribute::Number, 37);
  // Adding a plain number is refused, and the message says why.
  EXPECT_EQ(toggleText(t, Attribute::Number, 37), "号码不加入条件：杀二码会同时杀掉两种顺序。");
  t = toggleValue(c, Attribute::Route, 1);
  // The 012路 value is not added because the panel has no 012路 condition yet.
  EXPECT_EQ(toggleText(t, Attribute::Route, 1), "还没有「012路」条件，012路 01没有加入。");
}

}  // namespace
}  // namespace twostar
