/*
 * Text and money helpers for bets on the 100 two-digit candidates. They turn a NumberSet into
 * separated text and read it back, convert between direct and group sets, and parse and print
 * amounts held as whole fen (100 fen to a yuan, as parseMoney and moneyText compute). They also
 * check one draw number against a bet set. The caption and cost lines reuse moneyText and
 * betCountCaption, so all displayed amounts share one format.
 */
#include "twostar/bets.h"

#include "twostar/candidate.h"
#include "twostar/text.h"

namespace twostar {

// Only these three exact lower-case names are recognised; anything else, including an empty name,
// gives nullopt.
std::optional<Separator> separatorFromName(std::string_view name) {
  if (name == "blank") return Separator::Blank;
  if (name == "comma") return Separator::Comma;
  if (name == "line") return Separator::Line;
  return std::nullopt;
}

// Candidates are walked in ascending order, so the output is sorted however the set was filled.
// The separator goes only between numbers, never at the end.
std::string joinNumbers(const NumberSet& numbers, Separator separator) {
  const char between = separator == Separator::Blank ? ' ' : separator == Separator::Comma ? ',' : '\n';
  std::string text;
  text.reserve(numbers.count() * 3);
  for (int n = 0; n < kCandidateCount; ++n) {
    if (!numbers[static_cast<std::size_t>(n)]) continue;
    if (!text.empty()) text += between;
    text += candidateText(n);
  }
  return text;
}

// Any non-digit character separates tokens, and each digit run must be exactly two digits long.
// "12,34 5" stops at "5" with badToken "5", keeping {12, 34} read so far. Repeated numbers just
// set the same bit again.
TwoDigitNumbers readTwoDigitNumbers(std::string_view text) {
  TwoDigitNumbers read;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isAsciiDigit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isAsciiDigit(text[end])) ++end;
    if (end - i != 2) {
      read.badToken = std::string(text.substr(i, end - i));
      return read;
    }
    read.numbers.set(static_cast<std::size_t>(text[i] - '0') * 10 + static_cast<std::size_t>(text[i + 1] - '0'));
    i = end;
  }
  return read;
}

NumberSet groupOf(const NumberSet& direct) {
  NumberSet group;
  for (int n = 0; n < kCandidateCount; ++n) {
    if (direct[static_cast<std::size_t>(n)]) group.set(static_cast<std::size_t>(pairOf(n)));
  }
  return group;
}

// This is the inverse of the grouping: each group number sets both itself and its digit reverse.
// For example, 37 sets 37 and 73, while 55 sets only 55.
NumberSet directOf(const NumberSet& group) {
  NumberSet direct;
  for (int n = 0; n < kCandidateCount; ++n) {
    if (!group[static_cast<std::size_t>(n)]) continue;
    direct.set(static_cast<std::size_t>(n));
    direct.set(static_cast<std::size_t>(n % 10) * 10 + static_cast<std::size_t>(n / 10));
  }
  return direct;
}

std::string betCountCaption(int count, BetForm form) {
  return (form == BetForm::Group ? "组选共" : "共") + std::to_string(count) + "注";
}

// Accepts only "digits" or "digits.d" / "digits.dd", with no sign, spaces or leading dot. Checking
// yuan against kMaxMoney / 100 after each digit keeps the running value bounded. The final check
// catches the fen part pushing the total over the limit.
std::optional<Fen> parseMoney(std::string_view text) {
  Fen yuan = 0;
  std::size_t i = 0;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    yuan = yuan * 10 + (text[i] - '0');
    if (yuan > kMaxMoney / 100) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  Fen fen = 0;
  if (i < text.size()) {
    if (text[i] != '.') return std::nullopt;
    const std::string_view decimals = text.substr(i + 1);
    if (decimals.empty() || decimals.size() > 2) return std::nullopt;
    for (char c : decimals) {
      if (!isAsciiDigit(c)) return std::nullopt;
    }
    // A single decimal means tenths: "12.5" gives 1250 fen, and "3.05" gives 305.
    fen = (decimals[0] - '0') * 10 + (decimals.size() == 2 ? decimals[1] - '0' : 0);
  }
  const Fen total = yuan * 100 + fen;
  if (total > kMaxMoney) return std::nullopt;
  return total;
}

// Trailing zeros are dropped: 1250 prints "12.5", 305 prints "3.05", and 1200 prints "12".
std::string moneyText(Fen fen) {
  std::string text = std::to_string(fen / 100);
  const Fen cents = fen % 100;
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

// count is widened to Fen before multiplying, so the product is computed in Fen's range rather
// than int's.
Fen costOf(int count, Fen unitPrice) { return static_cast<Fen>(count) * unitPrice; }

std::string costLine(int count, BetForm form, Fen unitPrice) {
  return betCountCaption(count, form) + "，" + moneyText(costOf(count, unitPrice)) + "元";
}

DrawCheck checkDraw(const NumberSet& bets, BetForm form, int number, const PrizeTable& prizes) {
  DrawCheck check;
  check.number = number;
  check.form = form;
  // A number outside 0–99 returns early, with hit and prize left at their defaults.
  if (number < 0 || number >= kCandidateCount) return check;
  // A group bet hits when the draw's pairOf value is in groupOf(bets), so any bet sharing the
  // draw's pair counts.
  check.hit = form == BetForm::Direct ? bets[static_cast<std::size_t>(number)]
                                      : groupOf(bets)[static_cast<std::size_t>(pairOf(number))];
  // The prize is taken from the table only on a hit. An empty table entry is shown by
  // drawCheckText as not set.
  if (check.hit) check.prize = form == BetForm::Direct ? prizes.direct : prizes.group;
  return check;
}

std::string drawCheckText(const DrawCheck& check) {
  const bool group = check.form == BetForm::Group;
  std::string text = "开奖号码" + candidateText(check.number) + "：" + (group ? "组选" : "直选");
  if (!check.hit) return text + "未中奖";
  text += "中奖";
  if (group) text += "（" + candidateText(pairOf(check.number)) + "）";
  return text + "，奖金" + (check.prize ? moneyText(*check.prize) + "元" : std::string("未设置"));
}

}  // namespace twostar
