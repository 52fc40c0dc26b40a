// 组选 and 直选 lists, separators, cost, checking a draw, and GBK output.

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#if __has_include(<iconv.h>)
#include <iconv.h>
#define TWOSTAR_HAVE_ICONV 1
#endif

#include "twostar/bets.h"
#include "twostar/gbk.h"
#include "twostar/report.h"

namespace twostar {
namespace {

// Each listed number sets its own bit, so a duplicate entry has no further effect.
NumberSet setOf(std::initializer_list<int> numbers) {
  NumberSet s;
  for (int n : numbers) s.set(static_cast<std::size_t>(n));
  return s;
}

// The conversions done plainly on texts.
std::set<std::string> plainGroup(const std::set<std::string>& direct) {
  // The group form is the two digits in ascending order, so 73 and 37 both become 37 and the set
  // merges them.
  std::set<std::string> out;
  for (std::string s : direct) {
    std::sort(s.begin(), s.end());
    out.insert(s);
  }
  return out;
}
std::set<std::string> plainDirect(const std::set<std::string>& group) {
  // The direct form adds each pair reversed as well; a double such as 33 adds itself again, which
  // the set absorbs. Each string is assumed to hold exactly two characters.
  std::set<std::string> out;
  for (const std::string& s : group) {
    out.insert(s);
    out.insert(std::string{s[1], s[0]});
  }
  return out;
}
std::string joined(const std::set<std::string>& numbers, const std::string& separator) {
  // A std::set orders two-digit strings lexicographically, which for equal-length digit strings is
  // numeric order, matching joinNumbers.
  std::string text;
  for (const std::string& s : numbers) text += (text.empty() ? "" : separator) + s;
  return text;
}

TEST(Bets, ConversionsAgreeWithAPlainReferenceOnRandomLists) {
  // A fixed seed keeps the 300 rounds reproducible.
  std::mt19937 rng(21);
  for (int round = 0; round < 300; ++round) {
    std::set<std::string> numbers;
    std::string typed;
    // rng() % 60 gives 0..59 numbers, so some rounds read an empty text.
    for (int k = static_cast<int>(rng() % 60); k > 0; --k) {
      const std::string n{static_cast<char>('0' + rng() % 10), static_cast<char>('0' + rng() % 10)};
      numbers.insert(n);
      // The separators include full-width and ideographic commas, CRLF, a run of blanks and the
      // letter a. All of them must split tokens without producing a bad token.
      static const char* separators[] = {" ", ",", "\n", "，", "、", "\r\n", "a", "  "};
      typed += n + separators[rng() % 8];
    }
    const TwoDigitNumbers read = readTwoDigitNumbers(typed);
    ASSERT_FALSE(read.badToken) << typed;
    // Reading then joining must give the deduplicated, sorted input.
    ASSERT_EQ(joinNumbers(read.numbers, Separator::Blank), joined(numbers, " "));
    EXPECT_EQ(joinNumbers(groupOf(read.numbers), Separator::Blank), joined(plainGroup(numbers), " ")) << typed;
    EXPECT_EQ(joinNumbers(directOf(read.numbers), Separator::Comma), joined(plainDirect(numbers), ",")) << typed;
    EXPECT_EQ(joinNumbers(directOf(groupOf(read.numbers)), Separator::Line),
              joined(plainDirect(plainGroup(numbers)), "\n"));
  }
}

TEST(Bets, GroupFormCaptionsAndSeparators) {
  // Group forms trace as 73→37, 50→05 and 51→15, while 33 and 37 stay, giving 05 15 33 37.
  const NumberSet direct = setOf({37, 73, 33, 5, 50, 51});
  EXPECT_EQ(joinNumbers(groupOf(direct), Separator::Blank), "05 15 33 37");
  // 33 has no distinct reverse, so directOf({73, 33}) adds only 37.
  EXPECT_EQ(joinNumbers(directOf(setOf({73, 33})), Separator::Blank), "33 37 73");
  EXPECT_EQ(joinNumbers(direct, Separator::Comma), "05,33,37,50,51,73");
  EXPECT_EQ(joinNumbers(setOf({7, 18}), Separator::Line), "07\n18");
  // An empty set joins to an empty text, whatever the separator.
  EXPECT_EQ(joinNumbers({}, Separator::Line), "");
  // Only the group form adds the 组选 prefix to the caption.
  EXPECT_EQ(betCountCaption(4, BetForm::Group), "组选共4注");
  EXPECT_EQ(betCountCaption(19, BetForm::Direct), "共19注");
  EXPECT_EQ(separatorFromName("comma"), Separator::Comma);
  EXPECT_EQ(separatorFromName("line"), Separator::Line);
  EXPECT_EQ(separatorFromName("blank"), Separator::Blank);
  // An unknown separator name gives an empty optional rather than a default.
  EXPECT_FALSE(separatorFromName("tab"));
  // pairOf swaps the digits: 73→37, 00 stays 0, and 90→09, which is 9.
  EXPECT_EQ(pairOf(73), 37);
  EXPECT_EQ(pairOf(0), 0);
  EXPECT_EQ(pairOf(90), 9);
}

TEST(Bets, ReadingTwoDigitNumbers) {
  struct Case {
    std::string text;
    std::string numbers;
    std::optional<std::string> bad;
  };
  // Full-width digits only act as separators. A token that is not exactly two digits becomes
  // badToken, and the numbers after it are not read, as "37 123 45" keeps only 37.
  const Case cases[] = {
      {"37,73 05\n", "05 37 73", std::nullopt},
      {"", "", std::nullopt},
      {"３７ 12", "12", std::nullopt},  // full-width digits only separate
      {"37 123 45", "37", "123"},
      {"37 7", "37", "7"},
      {"0718", "", "0718"},
  };
  for (const Case& c : cases) {
    const TwoDigitNumbers r = readTwoDigitNumbers(c.text);
    EXPECT_EQ(joinNumbers(r.numbers, Separator::Blank), c.numbers) << c.text;
    EXPECT_EQ(r.badToken, c.bad) << c.text;
  }
}

TEST(Bets, MoneyAndCost) {
  struct Case {
    std::string text;
    std::optional<Fen> fen;
  };
  // Money is read into fen with at most two decimals and no sign, blank, unit, or bare leading or
  // trailing dot. "1000000000" equals kMaxMoney, and anything larger, including a 20-digit text,
  // gives nullopt.
  const Case cases[] = {{"2", 200},     {"1.5", 150},  {"0.25", 25},   {"0", 0},       {"98", 9800},
                        {"1000000000", kMaxMoney},   {"1000000001", std::nullopt},        {"1.", std::nullopt},
                        {".5", std::nullopt},        {"1.234", std::nullopt},             {"-2", std::nullopt},
                        {"2元", std::nullopt},        {"", std::nullopt},                  {" 2", std::nullopt},
                        {"99999999999999999999", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(parseMoney(c.text), c.fen) << c.text;
    if (c.fen) {
      // Each value that parses must survive the round trip through moneyText.
      EXPECT_EQ(parseMoney(moneyText(*c.fen)), c.fen) << c.text;
    }
  }
  // moneyText drops trailing zeros after the point: 200→"2", 150→"1.5", 205→"2.05".
  EXPECT_EQ(moneyText(200), "2");
  EXPECT_EQ(moneyText(150), "1.5");
  EXPECT_EQ(moneyText(205), "2.05");
  // With 19 bets costing 3800 fen, the default unit price is 200 fen. Likewise 10 group bets at
  // 150 fen cost 1500 fen, which is 15元.
  EXPECT_EQ(costOf(19, kDefaultUnitPrice), 3800);
  EXPECT_EQ(costLine(19, BetForm::Direct, kDefaultUnitPrice), "共19注，38元");
  EXPECT_EQ(costLine(10, BetForm::Group, 150), "组选共10注，15元");
}

TEST(Bets, CheckingADraw) {
  const NumberSet direct = setOf({37, 5});
  const NumberSet group = groupOf(direct);
  // The texts below show the first prize applying to direct hits (98元) and the group prize being
  // unset.
  const PrizeTable prizes{9800, std::nullopt};
  struct Case {
    NumberSet bets;
    BetForm form;
    int number;
    bool hit;
    std::string text;
  };
  // A group hit names the draw's group form in parentheses: 73 shows 37, and 50 shows 05. A bet
  // stored as 73 still hits draw 37.
  const Case cases[] = {
      {direct, BetForm::Direct, 37, true, "开奖号码37：直选中奖，奖金98元"},
      {direct, BetForm::Direct, 73, false, "开奖号码73：直选未中奖"},
      {group, BetForm::Group, 73, true, "开奖号码73：组选中奖（37），奖金未设置"},
      {group, BetForm::Group, 50, true, "开奖号码50：组选中奖（05），奖金未设置"},
      {setOf({73}), BetForm::Group, 37, true, "开奖号码37：组选中奖（37），奖金未设置"},  // a pair in either order
      {group, BetForm::Group, 33, false, "开奖号码33：组选未中奖"},
  };
  for (const Case& c : cases) {
    const DrawCheck check = checkDraw(c.bets, c.form, c.number, prizes);
    EXPECT_EQ(check.hit, c.hit) << c.text;
    EXPECT_EQ(drawCheckText(check), c.text);
  }
  // An empty prize table leaves the hit without a prize, and draw 100 is outside 0..99, so it
  // never hits.
  EXPECT_FALSE(checkDraw(direct, BetForm::Direct, 37, {}).prize);
  EXPECT_FALSE(checkDraw(direct, BetForm::Direct, 100, prizes).hit);
}

TEST(Gbk, CaptionsAndNumbersAndBack) {
  const GbkText t = utf8ToGbk("组选共3注\n05,33,37");
  ASSERT_TRUE(t.bytes);
  // The ASCII digits, newline and comma must pass through unchanged between the encoded
  // characters.
  EXPECT_EQ(*t.bytes, "\xd7\xe9\xd1\xa1\xb9\xb2" "3" "\xd7\xa2\n05,33,37");
  // A list saved in GBK reads back as the same numbers, whatever the separator.
  const NumberSet numbers = setOf({5, 33, 37, 73, 99});
  // Whatever the separator, the GBK bytes of a list must read back as the same numbers with no bad
  // token.
  for (Separator s : {Separator::Blank, Separator::Comma, Separator::Line}) {
    const GbkText gbk = utf8ToGbk(joinNumbers(numbers, s) + "\n");
    ASSERT_TRUE(gbk.bytes) << gbk.unencodable;
    EXPECT_EQ(readTwoDigitNumbers(*gbk.bytes).numbers, numbers);
    EXPECT_FALSE(readTwoDigitNumbers(*gbk.bytes).badToken);
  }
  // The captions' characters never hold an ASCII byte.
  const GbkText captions = utf8ToGbk(costLine(5, BetForm::Group, 200) + "0条件参与缩水" + drawCheckText({}));
  ASSERT_TRUE(captions.bytes) << captions.unencodable;
  std::string digits;
  // Every byte of a GBK double-byte character is at least 0x80, so keeping the bytes below 0x80
  // leaves only the ASCII digits.
  for (char c : *captions.bytes) {
    if (static_cast<unsigned char>(c) < 0x80) digits += c;
  }
  // 5 and 10 come from the cost line (5 × 200 fen = 10元), 0 comes from the literal, and the
  // remaining 00 comes from the default draw check's text.
  EXPECT_EQ(digits, "5100" "00");
  const GbkText emoji = utf8ToGbk("05 😀");
  EXPECT_FALSE(emoji.bytes);
  // The failure names the character that GBK cannot encode.
  EXPECT_EQ(emoji.unencodable, "😀");
  // A lone 0xff byte and a truncated multibyte sequence are not valid UTF-8, so both fail.
  EXPECT_FALSE(utf8ToGbk("05 \xff").bytes);
  EXPECT_FALSE(utf8ToGbk("\xe7\xbb").bytes);  // cut short
  // Empty input still succeeds and yields empty bytes.
  EXPECT_EQ(*utf8ToGbk("").bytes, "");
}

#ifdef TWOSTAR_HAVE_ICONV
// Every character the encoder knows, against the system's converter.
TEST(Gbk, AgreesWithTheSystemConverter) {
  // The string holds the characters the captions use, plus digits, blank, comma and newline.
  const std::string all = "、与中件价元共单参号奖对已开效无期未条水注直码组缩置设选金额（）：，09 ,\n";
  const GbkText gbk = utf8ToGbk(all);
  ASSERT_TRUE(gbk.bytes) << gbk.unencodable;
  // iconv_open takes the target first, so this converts GBK back to UTF-8.
  iconv_t cd = iconv_open("UTF-8", "GBK");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // A two-byte GBK character becomes at most three UTF-8 bytes and ASCII stays one byte, so twice
  // the input size is enough output room.
  std::string in = *gbk.bytes, out(in.size() * 2, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  // A single call must convert the whole input; (size_t)-1 signals a failure.
  ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  // outLeft counts unused room, so trimming it leaves only the converted text.
  out.resize(out.size() - outLeft);
  EXPECT_EQ(out, all);
}
#endif

}  // namespace
}  // namespace twostar
