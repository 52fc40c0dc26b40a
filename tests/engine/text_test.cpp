/*
 * Tests the text helpers the engine uses to read digits out of free text. It checks how runs of
 * ASCII digits are joined, listed with slashes and turned into digit masks, and how
 * first-occurrence, count and sort helpers behave on digit strings. A random cross-check requires
 * the hand-written run scanner to find exactly what a regex-based scanner finds. Full-width digits
 * are turned into ASCII for both UTF-8 text and single UTF-16 units, and nothing else is changed.
 */
#include "twostar/text.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace twostar {
namespace {

TEST(JoinDigitRuns, KeepsOnlyAsciiDigitsInOrder) {
  struct Case {
    const char* text;
    const char* joined;
  } cases[] = {
      {"1, 2 3", "123"},       {"10 05", "1005"},       {"abc", ""},
      {"", ""},                {"１２３", ""},           {"1胆2", "12"},
      {"\n7\t8/9", "789"},     {"x12y", "12"},          {"0", "0"},
  };
  // Runs are joined with no separator, so "10 05" becomes "1005". Full-width digits never count.
  for (const auto& c : cases) EXPECT_EQ(joinDigitRuns(c.text), c.joined) << c.text;
}

TEST(JoinDigitRuns, ManyRunsCrossBlockBoundaries) {
  std::string text, expected, expectedSlash;
  // The runs 0 to 599 plus their separators make 10+180+1500 digits and 600 separators, 2290
  // bytes, far longer than a short buffer.
  for (int i = 0; i < 600; ++i) {
    text += std::to_string(i) + (i % 2 ? "," : " ");
    expected += std::to_string(i);
    expectedSlash += std::to_string(i) + "/";
  }
  EXPECT_EQ(joinDigitRuns(text), expected);
  EXPECT_EQ(slashList(text), expectedSlash);
}

TEST(DigitRuns, ScanFindsExactlyTheRegexMatches) {
  std::mt19937 rng(11);
  // The alphabet mixes digits with separators, a letter, a newline, two non-ASCII bytes and a NUL
  // byte, all of which must end a run.
  const char alphabet[] = {'0', '5', '9', ' ', ',', '/', 'a', '\n', '\xe8', '\xbf', '\0'};
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    // Texts are 0 to 39 characters long, so empty texts are covered too.
    for (int len = static_cast<int>(rng() % 40); len > 0; --len) text += alphabet[rng() % sizeof alphabet];
    std::vector<std::string> scanned, matched;
    forEachDigitRun(text, [&](std::string_view run) { scanned.emplace_back(run); });
    forEachDigitRunMatch(text, [&](std::string_view run) { matched.emplace_back(run); });
    ASSERT_EQ(scanned, matched) << text;
  }
}

TEST(SlashList, EveryTokenFollowedBySlash) {
  EXPECT_EQ(slashList("3 5,18"), "3/5/18/");
  EXPECT_EQ(slashList("无数字"), "");
  // A run is kept whole, with its leading zeros.
  EXPECT_EQ(slashList("007"), "007/");
}

TEST(DistinctChars, FirstOccurrenceInOrder) {
  EXPECT_EQ(distinctChars("11"), "1");
  // Each character is kept once, where it first appears: "55005" gives "50".
  EXPECT_EQ(distinctChars("55005"), "50");
  EXPECT_EQ(distinctChars("37041"), "37041");
  EXPECT_EQ(distinctChars(""), "");
}

TEST(CountCharsIn, CountsPositionsOfTextNotOfSet) {
  EXPECT_EQ(countCharsIn("11", "1"), 2);
  EXPECT_EQ(countCharsIn("1", "1"), 1);
  EXPECT_EQ(countCharsIn("12", "135"), 1);
  // Counting goes over the positions of the text, so a repeated set character does not count
  // twice: "12" against "1111" gives 1.
  EXPECT_EQ(countCharsIn("12", "1111"), 1);
  EXPECT_EQ(countCharsIn("12", ""), 0);
}

TEST(CountIsAllowed, SearchesTheDecimalText) {
  // The decimal text of the count is looked for in the allowed text: 0 is not in "12" and 5 is not
  // in "01234".
  EXPECT_FALSE(countIsAllowed(0, "12"));
  EXPECT_TRUE(countIsAllowed(1, "12"));
  EXPECT_FALSE(countIsAllowed(5, "01234"));
  // An empty allowed text allows no count.
  for (int n = 0; n <= 5; ++n) EXPECT_FALSE(countIsAllowed(n, ""));
}

TEST(SortedDigits, SortsAscending) {
  EXPECT_EQ(sortedDigits("73"), "37");
  EXPECT_EQ(sortedDigits("105"), "015");
  EXPECT_EQ(sortedDigits("11"), "11");
  EXPECT_EQ(sortedDigits(""), "");
}

TEST(DigitMask, HoldsTheDigitsJoinDigitRunsGives) {
  for (const char* text : {"", "abc", "1, 3 10", "9 8 7 6 5 4 3 2 1 0", "５5"}) {
    DigitMask fromJoin = 0;
    // The expected mask has bit (c − '0') set for each digit that joinDigitRuns keeps, so "５5"
    // sets only bit 5.
    for (char c : joinDigitRuns(text)) fromJoin |= static_cast<DigitMask>(1u << (c - '0'));
    EXPECT_EQ(digitMaskOf(text), fromJoin) << text;
  }
}

// Full-width digits are made ASCII in one place, for UTF-8 texts and for the
// UTF-16 units the windows hold.
TEST(FullWidthDigits, BecomeAsciiAndNothingElseChanges) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"５", "5"},
      {"０１２３４５６７８９", "0123456789"},
      {"1５,胆９a", "15,胆9a"},
      {"\xEF\xBC\x8F", "\xEF\xBC\x8F"},  // full-width solidus (before ０) stays
      {"\xEF\xBC\x9A", "\xEF\xBC\x9A"},  // full-width colon (after ９) stays
      {"\xEF\xBC", "\xEF\xBC"},          // a cut sequence stays
      {"\xEF\xBD\x90", "\xEF\xBD\x90"},  // ｐ stays
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(asciiDigits(in), out) << in;
    // hasWideDigits must be true exactly when asciiDigits changes the text.
    EXPECT_EQ(hasWideDigits(in), in != out) << in;
  }
  EXPECT_EQ(wideDigitAt("０"), 0);
  EXPECT_EQ(wideDigitAt("９x"), 9);
  // Only a full-width digit at the very start is read; otherwise the result is -1, as it is for a
  // cut sequence.
  EXPECT_EQ(wideDigitAt("x９"), -1);
  EXPECT_EQ(wideDigitAt("\xEF\xBC"), -1);
  const std::pair<char16_t, char16_t> units[] = {
      {u'\uFF10', u'0'}, {u'\uFF19', u'9'}, {u'\uFF0F', u'\uFF0F'}, {u'\uFF1A', u'\uFF1A'}, {u'5', u'5'}, {u'胆', u'胆'}};
  // The UTF-16 form maps U+FF10..U+FF19 to '0'..'9' and returns every other unit unchanged,
  // including the neighbours U+FF0F and U+FF1A.
  for (const auto& [in, out] : units) EXPECT_EQ(narrowDigit(in), out) << static_cast<int>(in);
}

}  // namespace
}  // namespace twostar
