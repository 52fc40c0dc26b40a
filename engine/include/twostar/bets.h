#pragma once
// Turning a result into bets: the 组选 form (37 and 73 are one bet), the
// separators betting tools want, the cost, and checking a draw (对奖).
// Every text is UTF-8.

#include <optional>
#include <string>
#include <string_view>

#include "twostar/analysis.h"

namespace twostar {

// ---- Lists of numbers ------------------------------------------------------

enum class Separator {
  Blank,  // "05 15 25"
  Comma,  // "05,15,25"
  Line,   // "05\n15\n25": one number a line, no line end after the last
};
// "blank", "comma", "line"; nothing for any other name.
std::optional<Separator> separatorFromName(std::string_view name);
// The numbers ascending, two digits each, with `separator` between them.
std::string joinNumbers(const NumberSet& numbers, Separator separator);

// A list typed or pasted for conversion: its runs of ASCII digits are the
// numbers, every other character separates them. Every run must be exactly
// two digits; `badToken` is the first that is not (the numbers are then
// those read before it).
struct TwoDigitNumbers {
  NumberSet numbers;
  std::optional<std::string> badToken;
};
TwoDigitNumbers readTwoDigitNumbers(std::string_view text);

// ---- 组选 -------------------------------------------------------------------

// The pair of a number, smaller digit first: 73 -> 37, 33 -> 33.
constexpr int pairOf(int number) {
  const int t = number / 10, u = number % 10;
  return t <= u ? number : u * 10 + t;
}
// 直→组: every unordered pair of `direct` once, as its pairOf.
NumberSet groupOf(const NumberSet& direct);
// 组→直: every order of each pair of `group` (in either order) once.
NumberSet directOf(const NumberSet& group);

enum class BetForm { Direct, Group };
// "共N注" (直选) or "组选共N注".
std::string betCountCaption(int count, BetForm form);

// ---- Cost --------------------------------------------------------------------

// Money in 分 (1/100 元).
using Fen = long long;
inline constexpr Fen kDefaultUnitPrice = 200;  // 2 元 a bet
inline constexpr Fen kMaxMoney = Fen{100'000'000'000};  // 10^9 元

// "2", "1.5", "0.25" (元; at most two decimals, not above kMaxMoney); nothing otherwise.
std::optional<Fen> parseMoney(std::string_view text);
// "38", "2.5", "0.25", as parseMoney reads it back.
std::string moneyText(Fen fen);
// count × unitPrice.
Fen costOf(int count, Fen unitPrice);
// "共19注，38元" / "组选共10注，20元".
std::string costLine(int count, BetForm form, Fen unitPrice);

// ---- 对奖 ---------------------------------------------------------------------

// What a winning bet pays; nothing where the user has set no amount.
struct PrizeTable {
  std::optional<Fen> direct;
  std::optional<Fen> group;
  friend bool operator==(const PrizeTable&, const PrizeTable&) = default;
};

struct DrawCheck {
  int number = 0;
  BetForm form = BetForm::Direct;
  bool hit = false;           // 直选: the number is a bet; 组选: its pair is
  std::optional<Fen> prize;   // the table's amount for a hit
};
// Checks the bets `bets` of `form` (组选 bets in either order) against a draw's number.
DrawCheck checkDraw(const NumberSet& bets, BetForm form, int number, const PrizeTable& prizes);
// "开奖号码37：直选中奖，奖金98元", "开奖号码73：组选中奖（37），奖金未设置",
// "开奖号码37：直选未中奖".
std::string drawCheckText(const DrawCheck& check);

}  // namespace twostar
