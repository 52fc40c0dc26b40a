#pragma once
// Attributes of a number 00..99 as players chart them: each attribute sorts
// the hundred numbers into a few values, listed in a fixed order. Also the
// one definition of 012路, 大中小 and 形态 of a number.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twostar {

enum class Attribute {
  Tens,            // "0".."9"
  Units,           // "0".."9"
  SumTail,         // (tens + units) mod 10, "0".."9"
  Span,            // |tens - units|, "0".."9"
  Sum,             // tens + units, "0".."18"
  Route,           // 012路: "00" "01" "02" "10" "11" "12" "20" "21" "22"
  SizeClass,       // 大中小: 大大 大中 大小 中大 中中 中小 小大 小中 小小
  Form,            // 形态: 对子 连号 对码 杂号
  BigSmall,        // the pattern rows' four patterns, in tag order
  OddEven,
  PrimeComposite,
  Number,          // "00".."99"
};

inline constexpr std::array kAllAttributes = {
    Attribute::Tens,      Attribute::Units, Attribute::SumTail,  Attribute::Span,
    Attribute::Sum,       Attribute::Route, Attribute::SizeClass, Attribute::Form,
    Attribute::BigSmall,  Attribute::OddEven, Attribute::PrimeComposite, Attribute::Number,
};

// 012路 of a number: tens mod 3, then units mod 3, as the index 0..8 of
// "00".."22" ("37" -> "01", index 1).
constexpr int routeOf(int number) { return number / 10 % 3 * 3 + number % 10 % 3; }

// 大中小 of a digit: 大 7–9 (0), 中 3–6 (1), 小 0–2 (2); of a number, tens
// first, as the index 0..8 of 大大 大中 大小 中大 中中 中小 小大 小中 小小.
constexpr int sizeClassOfDigit(int digit) { return digit >= 7 ? 0 : digit >= 3 ? 1 : 2; }
constexpr int sizeClassOf(int number) { return sizeClassOfDigit(number / 10) * 3 + sizeClassOfDigit(number % 10); }

// 形态 of a number, as the index 0..3 of 对子 (equal digits), 连号 (digits
// differ by 1; "09" is not 连号), 对码 (digits differ by 5), 杂号 (every other).
constexpr int formOf(int number) {
  const int d = number / 10 - number % 10;
  const int span = d < 0 ? -d : d;
  return span == 0 ? 0 : span == 1 ? 1 : span == 5 ? 2 : 3;
}

// "tens", "units", "sumTail", "span", "sum", "route", "sizeClass", "form",
// "bigSmall", "oddEven", "primeComposite", "number".
std::string_view attributeKey(Attribute attribute);
// "十位", "个位", "和尾", "跨度", "和值", "012路", "大中小", "形态", "大小", "奇偶", "质合", "号码".
std::string_view attributeName(Attribute attribute);
// The attribute whose key is `key`, or nothing.
std::optional<Attribute> attributeFromKey(std::string_view key);

// The attribute's values in their order, as texts.
const std::vector<std::string>& valueTextsOf(Attribute attribute);
inline int valueCountOf(Attribute attribute) { return static_cast<int>(valueTextsOf(attribute).size()); }

// The index in valueTextsOf(attribute) of the value of `number` (0..99).
int valueOf(Attribute attribute, int number);

// Every number's value of every attribute: valueTable()[attribute][number].
using ValueTable = std::array<std::array<unsigned char, 100>, kAllAttributes.size()>;
const ValueTable& valueTable();

}  // namespace twostar
