// Combination files: several condition objects, optional names, a miss range.

#include "twostar/combination_file.h"

#include <string>

#include <gtest/gtest.h>

#include "random_panel.h"

namespace twostar {
namespace {

// A set given as an empty object stays at the initial panel, because only the keys present change
// a set; expected is built the same way, from defaults.
TEST(CombinationFile, ReadsSetsNamesAndRange) {
  const CombinationFileResult r = parseCombinationFile(R"({
    "sets": [{}, {"shape": {"sum": {"text": "0 18", "tolerant": true}, "maxMisses": 1}}, {"danGroup": {"rows": [{"danText": "5"}]}}],
    "names": ["方案A", "", "三"], "minMisses": 1, "maxMisses": 3
  })");
  ASSERT_TRUE(r.combination) << r.error.keyPath << ": " << r.error.problem;
  Combination expected;
  expected.sets.resize(3);
  expected.sets[1].shape.sum = {"0 18", true};
  expected.sets[1].shape.range.maxMisses = 1;
  expected.sets[2].danGroup.rows[0].danText = "5";
  expected.names = {"方案A", "", "三"};
  // The top-level minMisses and maxMisses form the combination's own range over its sets. This is
  // separate from the range each group keeps inside a set.
  expected.range = {1, 3};
  EXPECT_EQ(*r.combination, expected);
  EXPECT_EQ(setLabel(*r.combination, 0), "方案A");

  const CombinationFileResult bare = parseCombinationFile(R"({"sets": [{}]})");
  ASSERT_TRUE(bare.combination);
  EXPECT_TRUE(bare.combination->names.empty());
  EXPECT_EQ(bare.combination->range, ToleranceRange{});
  // Without names, a label is 方案 followed by the one-based set number.
  EXPECT_EQ(setLabel(*bare.combination, 0), "方案1");
}

// Seven random panels must survive writing and reading unchanged, once unnamed and once with names
// that hold a quote and a line break, so the writer's escaping is exercised.
TEST(CombinationFile, WrittenFileReadsBackTheSame) {
  test::RandomPanel panels(19);
  for (const bool named : {false, true}) {
    Combination c;
    for (int i = 0; i < 7; ++i) {
      c.sets.push_back(panels.next());
      if (named) c.names.push_back("方案\"" + std::to_string(i) + "\n");
    }
    c.range = {2, 7};
    const CombinationFileResult r = parseCombinationFile(writeCombinationFile(c));
    ASSERT_TRUE(r.combination) << r.error.keyPath << ": " << r.error.problem;
    EXPECT_EQ(*r.combination, c);
  }
  // The most sets there may be.
  Combination full;
  // kMaxCombinationSets sets, with a range reaching that same count, make the largest file that is
  // accepted.
  full.sets.resize(kMaxCombinationSets);
  full.range = {0, static_cast<int>(kMaxCombinationSets)};
  EXPECT_EQ(parseCombinationFile(writeCombinationFile(full)).combination, full);
}

// Builds a JSON array of count copies of set joined by commas; for example, setsOf(2) gives
// [{},{}].
std::string setsOf(int count, const std::string& set = "{}") {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + set;
  return text + "]";
}

// Syntax errors carry an empty path and a non-object root carries (top level). Errors inside a set
// carry sets[i] before that set's own path.
TEST(CombinationFile, RefusedWholeWithKeyPath) {
  const struct {
    std::string json;
    std::string keyPath;
    std::string problemHas;
  } cases[] = {
      {"", "", "not valid UTF-8 JSON"},
      {R"({"sets": [{}],})", "", "not valid UTF-8 JSON"},
      {"[]", "(top level)", "object"},
      {"{}", "sets", "is missing"},
      {R"({"sets": []})", "sets", "1 to 100 condition objects"},
      {R"({"sets": {}})", "sets", "1 to 100 condition objects"},
      {R"({"sets": )" + setsOf(101) + "}", "sets", "1 to 100 condition objects"},
      {R"({"sets": )" + setsOf(129) + "}", "sets", "more than 128"},
      {R"({"sets": [{}], "maxMises": 1})", "maxMises", "not a known key"},
      // A bad set is named by its place and the path inside it.
      {R"({"sets": [{}, {}, {"danGroup": {"rows": [{"mode": "留"}]}}]})", "sets[2].danGroup.rows[0].mode",
       "\"keep\" or \"kill\""},
      {R"({"sets": [{}, 5]})", "sets[1]", "must be an object"},
      {R"({"sets": [{"shape": {"sum": 1}}]})", "sets[0].shape.sum", "must be an object"},
      {R"({"sets": [{"danGroup": {"maxMisses": 7}}]})", "sets[0].danGroup.maxMisses", "0 to 6"},
      {R"({"sets": [{"bogus": true}]})", "sets[0].bogus", "not a known key"},
      {R"({"sets": [{"shape": {}, "shape": {}}]})", "sets[0].shape", "more than once"},
      {R"({"sets": [{}, {}], "names": ["a"]})", "names", "2 strings, one per set"},
      {R"({"sets": [{}], "names": "a"})", "names", "1 strings, one per set"},
      {R"({"sets": [{}, {}], "names": ["a", 2]})", "names[1]", "must be a string"},
      {R"({"sets": [{}, {}], "maxMisses": 3})", "maxMisses", "0 to 2"},
      {R"({"sets": [{}], "minMisses": -1})", "minMisses", "0 to 1"},
      {R"({"sets": [{}], "minMisses": 0.5})", "minMisses", "0 to 1"},
      {R"({"sets": [{}], "maxMisses": 18446744073709551615})", "maxMisses", "0 to 1"},
  };
  // The range is bounded by the set count, so two sets allow 0 to 2. A negative value, a fraction
  // and a value past 64 bits all get the range message, while 101 and 129 sets get different
  // messages.
  for (const auto& c : cases) {
    const CombinationFileResult r = parseCombinationFile(c.json);
    EXPECT_FALSE(r.combination) << c.json;
    EXPECT_EQ(r.error.keyPath, c.keyPath) << c.json;
    EXPECT_NE(r.error.problem.find(c.problemHas), std::string::npos) << c.json << " -> " << r.error.problem;
    EXPECT_EQ(r.error.problem.find('\n'), std::string::npos) << c.json;
  }
}

// A top-level sets key marks a combination; without it the object is read as a single condition
// set.
TEST(CombinationFile, EitherKindIsToldApartBySets) {
  const ConditionsOrCombination set = parseConditionsOrCombination(R"({"shape": {"sum": {"text": "9"}}})");
  ASSERT_TRUE(set.conditions);
  EXPECT_FALSE(set.combination);
  EXPECT_EQ(set.conditions->shape.sum.text, "9");

  const ConditionsOrCombination both = parseConditionsOrCombination(R"({"sets": [{"shape": {}}], "maxMisses": 1})");
  ASSERT_TRUE(both.combination);
  EXPECT_FALSE(both.conditions);
  EXPECT_EQ(both.combination->range.maxMisses, 1);

  // Each kind is refused with its own paths.
  const struct {
    const char* json;
    const char* keyPath;
  } refused[] = {
      {R"({"shape": {}, "sets": [{}]})", "shape"},
      {R"({"sets": [{"shape": 1}]})", "sets[0].shape"},
      {R"({"shape": 1})", "shape"},
      {"[]", "(top level)"},
      {"{", ""},
  };
  // Mixing a set key with sets is refused at the set key, and each kind reports its paths in its
  // own form.
  for (const auto& c : refused) {
    const ConditionsOrCombination r = parseConditionsOrCombination(c.json);
    EXPECT_FALSE(r.conditions || r.combination) << c.json;
    EXPECT_EQ(r.error.keyPath, c.keyPath) << c.json;
  }
}

}  // namespace
}  // namespace twostar
