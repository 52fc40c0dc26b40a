// Named combinations in their own folder, and combinations of saved sets.

#include "twostar/combination_store.h"

#include <fstream>

#include <gtest/gtest.h>

#include "test_files.h"

namespace twostar {
namespace {

namespace fs = std::filesystem;

using test::slurp;
using test::spill;

// Each test gets its own data folder, made in SetUp and deleted with everything in it in TearDown.
class CombinationStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    data_ = test::ownTestFolder("组合 ");
    fs::create_directories(data_);
  }
  void TearDown() override { fs::remove_all(data_); }
  fs::path data_;
};

// Two sets that each differ from the default in one field, with a name for each and the range 0 to
// 1; the tests compare against this as the expected value.
Combination twoSets() {
  Combination c;
  c.sets.resize(2);
  c.sets[0].shape.sum.text = "0 18";
  c.sets[1].positionDigits.tens.digitBoxes[3] = true;
  c.names = {"早盘", "晚盘"};
  c.range = {0, 1};
  return c;
}

TEST_F(CombinationStoreTest, SavesListsLoadsAndRemovesByName) {
  // folderIn gives the combinations subfolder of the data folder, which is not created until the
  // first save.
  CombinationStore store(CombinationStore::folderIn(data_));
  // Listing a folder that does not exist yet gives an empty list, not an error.
  EXPECT_TRUE(store.list().empty());  // no folder yet
  const Combination c = twoSets();
  ASSERT_TRUE(store.save("周末/组合", c).ok());
  EXPECT_EQ(store.load("周末/组合").combination, c);
  // The file is a combination file, escaped as condition sets are.
  EXPECT_EQ(slurp(data_ / "combinations" / pathFromUtf8("周末%2F组合.json")), writeCombinationFile(c));

  // Saving under a taken name without the overwrite flag fails with an error mentioning exists and
  // leaves the kept combination as it was.
  const Outcome again = store.save("周末/组合", Combination{{Conditions{}}, {}, {}});
  EXPECT_FALSE(again.ok());
  EXPECT_NE(again.error.find("exists"), std::string::npos);
  EXPECT_EQ(store.load("周末/组合").combination, c);
  // With the overwrite flag the same save succeeds and the one-set combination replaces the
  // two-set one.
  ASSERT_TRUE(store.save("周末/组合", Combination{{Conditions{}}, {}, {}}, true).ok());
  EXPECT_EQ(store.load("周末/组合").combination->sets.size(), 1u);

  // An empty name and a name holding a line break are both refused.
  EXPECT_FALSE(store.save("", c).ok());
  EXPECT_FALSE(store.save("a\nb", c).ok());
  // A file put in the folder by hand that fails to parse is still listed, with the parser's key
  // path as its problem.
  spill(data_ / "combinations" / pathFromUtf8("坏.json"), R"({"sets": [{"shape": 1}]})");
  const std::vector<CombinationStore::Entry> listed = store.list();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, "周末/组合");
  EXPECT_EQ(listed[0].sets, 1);
  EXPECT_EQ(listed[1].name, "坏");
  EXPECT_EQ(listed[1].problem, "sets[0].shape: must be an object");
  EXPECT_EQ(store.load("坏").error, "sets[0].shape: must be an object");

  // Removing a name a second time fails because its file is already gone.
  ASSERT_TRUE(store.remove("坏").ok());
  EXPECT_FALSE(store.remove("坏").ok());
  EXPECT_NE(store.load("坏").error.find("no combination named 坏"), std::string::npos);
  // Condition sets in the data folder are not combinations, nor the other way round.
  EXPECT_TRUE(ConditionSetStore(data_).list().empty());
}

TEST_F(CombinationStoreTest, ImportsAndExportsFilesWholeOrNotAtAll) {
  CombinationStore store(CombinationStore::folderIn(data_));
  const fs::path outside = data_ / pathFromUtf8("分享.json");
  ASSERT_TRUE(saveCombinationFile(outside, twoSets()).ok());
  ASSERT_TRUE(store.importFile(outside, "分享").ok());
  EXPECT_EQ(store.load("分享").combination, twoSets());

  const fs::path copy = data_ / "copy.json";
  ASSERT_TRUE(store.exportFile("分享", copy).ok());
  EXPECT_EQ(loadCombinationFile(copy).combination, twoSets());
  EXPECT_FALSE(store.exportFile("没有", copy).ok());

  // A refused file is named with its key path and not kept.
  const fs::path bad = data_ / "bad.json";
  // With two sets, a maxMisses of 3 is out of range, so the whole file is refused.
  spill(bad, R"({"sets": [{}, {}], "maxMisses": 3})");
  const Outcome refused = store.importFile(bad, "坏");
  EXPECT_EQ(refused.error, pathToUtf8(bad) + ": maxMisses: must be an integer from 0 to 2, the number of sets");
  // Nothing was stored for the refused import, and the listing still holds only the earlier
  // import.
  EXPECT_FALSE(store.load("坏").combination);
  EXPECT_EQ(store.list().size(), 1u);
}

TEST_F(CombinationStoreTest, SavedSetsThatAreGoneOrUnreadableAreNamedAndLeftOut) {
  ConditionSetStore sets(data_);
  const Combination two = twoSets();
  ASSERT_TRUE(sets.save("早盘", two.sets[0]).ok());
  ASSERT_TRUE(sets.save("晚盘", two.sets[1]).ok());
  // A file that is not valid JSON is saved next to the two good sets.
  spill(data_ / pathFromUtf8("坏.json"), "{");

  // Of the four ticked names, one was never saved and one cannot be parsed; both are reported in
  // ticked order and left out, while the two readable sets keep their order and names.
  const std::vector<std::string> ticked = {"早盘", "已删", "坏", "晚盘"};
  const SavedSetsCombination r = combineSavedSets(sets, ticked, {1, 3});
  EXPECT_EQ(r.combination.sets, two.sets);
  EXPECT_EQ(r.combination.names, two.names);
  // The range asked for, 1 to 3, comes back as 1 to 2 once only two sets were read.
  EXPECT_EQ(r.combination.range, (ToleranceRange{1, 2}));
  ASSERT_EQ(r.unreadable.size(), 2u);
  EXPECT_EQ(r.unreadable[0].name, "已删");
  EXPECT_NE(r.unreadable[0].reason.find("no set named 已删"), std::string::npos);
  EXPECT_EQ(r.unreadable[1].name, "坏");
  EXPECT_NE(r.unreadable[1].reason.find("not valid UTF-8 JSON"), std::string::npos);
  // What was read can be kept and read back.
  EXPECT_EQ(parseCombinationFile(writeCombinationFile(r.combination)).combination, r.combination);
}

}  // namespace
}  // namespace twostar
