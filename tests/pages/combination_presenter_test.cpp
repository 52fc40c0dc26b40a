// The page "综合缩水" through its presenter, with a fake view and scripted dialogs.

#include "twostar/pages/combination_presenter.h"

#include <fstream>

#include <gtest/gtest.h>

#include "scripted_dialogs.h"
#include "test_files.h"

namespace twostar::pages {
namespace {

namespace fs = std::filesystem;

// Keeps what the presenter shows; ticks and the miss range are set by the test.
class FakeView : public CombinationView {
 public:
  // Each entry the presenter last listed, in its own order; tickedEntries() walks this list, so
  // ticked names come back in list order (e.g. "个位9" before "十位1"), not in the order a test wrote
  // them.
  std::vector<CombinationEntry> entries;
  std::set<std::string> ticks;  // names the user ticked
  ToleranceRange range{};
  int highest = -1;
  std::string numbers, caption, summary, statusText;
  bool statusFailed = false;
  std::vector<SetCountRow> setCounts;
  std::vector<CombinationDraw> draws;
  std::vector<SetRemovalRow> removals;

  void showEntries(const std::vector<CombinationEntry>& e) override {
    entries = e;
    // A new list resets the ticks to the entries' own ticked flags, so a test that sets ticks must
    // do so after any call that relists.
    ticks.clear();
    for (const CombinationEntry& entry : e) {
      if (entry.ticked) ticks.insert(entry.name);
    }
  }
  std::vector<std::string> tickedEntries() override {
    std::vector<std::string> out;
    for (const CombinationEntry& e : entries) {
      if (ticks.contains(e.name)) out.push_back(e.name);
    }
    return out;
  }
  // h is the number of ticked sets, the largest miss count a range can use; the test reads it as
  // highest.
  void showMissRange(int h, ToleranceRange r) override {
    highest = h;
    range = r;
  }
  ToleranceRange missRange() override { return range; }
  void showResult(const std::string& n, const std::string& c, const std::vector<SetCountRow>& s) override {
    numbers = n;
    caption = c;
    setCounts = s;
  }
  void showBacktest(const std::string& s, const std::vector<CombinationDraw>& d,
                    const std::vector<SetRemovalRow>& r) override {
    summary = s;
    draws = d;
    removals = r;
  }
  void showStatus(const std::string& text, bool failed) override {
    statusText = text;
    statusFailed = failed;
  }
};

// A set with one condition: only the given tens digit is allowed, so it keeps 10 of the 100
// numbers (tens(1) keeps 10–19).
Conditions tens(int digit) {
  Conditions c;
  c.positionDigits.tens.digitBoxes[static_cast<std::size_t>(digit)] = true;
  return c;
}
Conditions units(int digit) {
  Conditions c;
  c.positionDigits.units.digitBoxes[static_cast<std::size_t>(digit)] = true;
  return c;
}

// The members depend on their order: data_ must exist before sets_ and page_ use it, and page_
// holds references to view_ and dialogs_.
class CombinationPage : public testing::Test {
 protected:
  void SetUp() override {
    // Clears leftovers from an earlier run so the list holds exactly the three sets saved below.
    fs::remove_all(data_);
    ASSERT_TRUE(sets_.save("十位1", tens(1)).ok());
    ASSERT_TRUE(sets_.save("个位9", units(9)).ok());
    // A set with no conditions; it is listed but never removes a number.
    ASSERT_TRUE(sets_.save("空", Conditions{}).ok());
    page_.refresh();
  }
  void TearDown() override { fs::remove_all(data_); }

  fs::path data_ = test::ownTestFolder("综合 ");
  ConditionSetStore sets_{data_};
  FakeView view_;
  test::ScriptedDialogs dialogs_;
  CombinationPresenter page_{view_, dialogs_, data_};
};

TEST_F(CombinationPage, TicksAndRangeRunTheCombinationWithPerSetCounts) {
  // The list is sorted by name, so "个位9" comes first.
  ASSERT_EQ(view_.entries.size(), 3u);
  EXPECT_EQ(view_.entries[0].name, "个位9");
  EXPECT_EQ(view_.entries[0].note, "1个条件");
  EXPECT_FALSE(page_.run());
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"fail:先勾选要综合的方案。"});

  view_.ticks = {"十位1", "个位9", "空"};
  page_.ticksChanged();
  // Three ticks give a highest of 3.
  EXPECT_EQ(view_.highest, 3);
  // Up to one miss. The empty set takes no part, so a number passes when at least one of the other
  // two sets keeps it: 10 + 10 − 1 shared (19) = 19.
  view_.range = {0, 1};
  ASSERT_TRUE(page_.run());
  EXPECT_EQ(view_.caption, "共19注");
  ASSERT_EQ(view_.setCounts.size(), 3u);
  EXPECT_EQ(view_.setCounts[0].name, "个位9");
  EXPECT_EQ(view_.setCounts[0].countCaption, "共10注");
  EXPECT_EQ(view_.setCounts[0].holds, 10);
  EXPECT_EQ(view_.setCounts[2].countCaption, "0条件参与缩水");
  EXPECT_EQ(view_.setCounts[2].holds, 0);

  // Fewer ticks narrow the range's choices.
  view_.range = {2, 3};
  view_.ticks = {"十位1"};
  page_.ticksChanged();
  EXPECT_EQ(view_.highest, 1);
  // Both ends of the old {2,3} are clamped to the new highest of 1.
  EXPECT_EQ(view_.range, (ToleranceRange{1, 1}));

  // The result goes to the clipboard, to a file and to 大底.
  view_.ticks = {"十位1", "个位9"};
  view_.range = {0, 0};
  ASSERT_TRUE(page_.run());
  // With no miss allowed only the overlap of 10–19 and x9 remains: 19.
  EXPECT_EQ(view_.numbers, "19");
  std::string base;
  page_.useAsBase = [&](const std::string& numbers) { base = numbers; };
  EXPECT_TRUE(page_.useResultAsBase());
  EXPECT_EQ(base, "19");
  EXPECT_TRUE(page_.copyResult());
  EXPECT_EQ(dialogs_.clipboard, "19");
  const fs::path out = data_ / pathFromUtf8("结果.txt");
  ASSERT_TRUE(page_.exportResult(out));
  std::ifstream in(out, std::ios::binary);
  // The exported file ends each line with a newline.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "19\n");
}

TEST_F(CombinationPage, ASetThatIsGoneOrUnreadableIsNamedAndTakesNoPart) {
  view_.ticks = {"十位1", "个位9", "空"};
  view_.range = {0, 1};
  // Both faults are set up after ticking, so run() meets them itself.
  ASSERT_TRUE(sets_.remove("个位9").ok());
  // "{" is not valid JSON, so the set "空" can no longer be read.
  std::ofstream(data_ / pathFromUtf8("空.json"), std::ios::binary) << "{";
  ASSERT_TRUE(page_.run());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].find("方案「个位9」已被删除"), std::string::npos) << dialogs_.messages[0];
  EXPECT_NE(dialogs_.messages[0].find("方案「空」无法读取"), std::string::npos) << dialogs_.messages[0];
  // Both faults arrive as one failure message.
  EXPECT_EQ(dialogs_.messages[0].rfind("fail:", 0), 0u);
  // Only the set that was read ran: it alone decides.
  ASSERT_EQ(view_.setCounts.size(), 1u);
  EXPECT_EQ(view_.setCounts[0].name, "十位1");
  EXPECT_EQ(page_.lastCombination().sets.size(), 1u);
  // With one set and up to one miss, that set's own misses are allowed too, so all 100 numbers
  // pass.
  EXPECT_EQ(view_.caption, "共100注");  // one set, up to one miss: every number
  // The list shows what is there now.
  ASSERT_EQ(view_.entries.size(), 2u);
  EXPECT_EQ(view_.entries[1].name, "空");
  EXPECT_NE(view_.entries[1].note.find("无法读取"), std::string::npos);

  // When none can be read nothing runs, and the old result is not shown as new.
  view_.ticks = {"空"};
  dialogs_.messages.clear();
  // Cleared so that a result still on screen from the earlier run would show up as a failure here.
  view_.caption.clear();
  EXPECT_FALSE(page_.run());
  EXPECT_EQ(view_.caption, "");
  EXPECT_TRUE(view_.statusFailed);
  EXPECT_NE(dialogs_.messages.at(0).find("没有方案可以综合"), std::string::npos);
}

TEST_F(CombinationPage, SavesOpensImportsAndExportsCombinations) {
  view_.ticks = {"十位1", "个位9"};
  view_.range = {1, 2};
  // The name comes back trimmed, so the combination is saved as "周末".
  dialogs_.answers = {" 周末 "};
  page_.saveAsked();
  const LoadedCombination saved = CombinationStore(CombinationStore::folderIn(data_)).load("周末");
  ASSERT_TRUE(saved.combination) << saved.error;
  // Names are kept in list order.
  EXPECT_EQ(saved.combination->names, (std::vector<std::string>{"个位9", "十位1"}));
  EXPECT_EQ(saved.combination->range, (ToleranceRange{1, 2}));

  // Replacing asks first.
  dialogs_.confirmAnswer = false;
  view_.ticks = {"空"};
  // The confirmation is answered no, so save() returns false and the stored combination stays as
  // it was.
  EXPECT_FALSE(page_.save("周末"));
  EXPECT_EQ(dialogs_.questions.size(), 1u);
  EXPECT_EQ(CombinationStore(CombinationStore::folderIn(data_)).load("周末").combination, saved.combination);

  // Opening shows the combination's own sets, ticked, even once the saved ones changed.
  ASSERT_TRUE(sets_.save("十位1", tens(5), true).ok());
  dialogs_.answers = {"周末"};
  page_.openAsked();
  EXPECT_EQ(dialogs_.offered, std::vector<std::string>{"周末"});
  EXPECT_EQ(view_.ticks, (std::set<std::string>{"个位9", "十位1"}));
  EXPECT_EQ(view_.entries[0].note, "组合内");
  EXPECT_EQ(view_.range, (ToleranceRange{1, 2}));
  ASSERT_TRUE(page_.run());
  // Running from the opened copy gives back the exact combination that was saved.
  EXPECT_EQ(page_.lastCombination(), *saved.combination);

  // Export and import as files; a refused file is named and changes nothing.
  const fs::path file = data_ / "shared.json";
  ASSERT_TRUE(page_.exportTo(file));
  EXPECT_EQ(loadCombinationFile(file).combination, saved.combination);
  // Valid JSON whose first set has a wrong shape; the refusal must name the field path.
  std::ofstream(data_ / "bad.json", std::ios::binary) << R"({"sets": [{"shape": 1}]})";
  EXPECT_FALSE(page_.importFile(data_ / "bad.json"));
  EXPECT_NE(dialogs_.messages.back().find("sets[0].shape"), std::string::npos) << dialogs_.messages.back();
  EXPECT_EQ(view_.ticks, (std::set<std::string>{"个位9", "十位1"}));
  ASSERT_TRUE(page_.importFile(file));
}

TEST_F(CombinationPage, BacktestsOnTheKeptHistory) {
  view_.ticks = {"十位1", "个位9"};
  EXPECT_FALSE(page_.backtest(std::nullopt));
  EXPECT_NE(dialogs_.messages.back().find("还没有开奖历史"), std::string::npos);

  // Draws 115, 312, 534, 219 give the numbers 15, 12, 34, 19, since a number is the last two
  // digits of a draw.
  HistoryStore history(data_);
  ASSERT_TRUE(history.importText("2026001 115\n2026002 312\n2026003 534\n2026004 219\n",
                                 HistoryStore::ImportMode::Replace)
                  .ok());
  ASSERT_TRUE(page_.backtest(std::nullopt));
  // Only 19 passes both sets, so 1 of 4 draws is kept (25.0%). The chance figure is 1 kept number
  // out of 100 times 4 draws, which is 0.04 and shows as 0.0.
  EXPECT_EQ(view_.summary, "综合缩水回测4期：保留1期，淘汰3期，保留率25.0%，随机期望0.0期；本组条件保留1注。");
  ASSERT_EQ(view_.draws.size(), 4u);
  // Draws are listed oldest first, so draws[2] is 534: 34 is removed by both sets.
  EXPECT_EQ(view_.draws[2].misses, 2);
  ASSERT_EQ(view_.removals.size(), 2u);
  EXPECT_EQ(view_.removals[0].name, "个位9");
  // 个位9 removes 15, 12 and 34, so its count is 3; 十位1 removes only 34.
  EXPECT_EQ(view_.removals[0].removed, "3");
  ASSERT_TRUE(page_.backtest(2));
  // Only the two newest draws are tested.
  EXPECT_EQ(view_.draws.size(), 2u);
}

}  // namespace
}  // namespace twostar::pages
