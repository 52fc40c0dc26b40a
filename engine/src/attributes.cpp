/*
 * Gives each property of a two-digit candidate (0–99) a key, a display name, a list of value
 * captions and a value per number. kInfo and the two cached tables are indexed by casting the
 * attribute to an integer, so their order follows the enum. valueTextsOf and valueTable build
 * their tables once, on first call, and valueOf only reads the precomputed table. For tens, units,
 * sum tail, span, sum and number, the value equals the position of its caption, e.g. sum 11 is
 * caption "11". Pattern-based attributes store the position of the number's pattern among the four
 * patterns of that kind.
 */
#include "twostar/attributes.h"

#include "twostar/candidate.h"

namespace twostar {

namespace {

struct AttributeInfo {
  std::string_view key;
  std::string_view name;
};

// Entries must follow the enum order because indexOf uses the enum value directly as the index. An
// extra entry fails to compile, while a missing one is left with an empty key and name.
constexpr std::array<AttributeInfo, kAllAttributes.size()> kInfo = {{
    {"tens", "十位"},
    {"units", "个位"},
    {"sumTail", "和尾"},
    {"span", "跨度"},
    {"sum", "和值"},
    {"route", "012路"},
    {"sizeClass", "大中小"},
    {"form", "形态"},
    {"bigSmall", "大小"},
    {"oddEven", "奇偶"},
    {"primeComposite", "质合"},
    {"number", "号码"},
}};

std::size_t indexOf(Attribute a) { return static_cast<std::size_t>(a); }

std::vector<std::string> decimalTexts(int count, bool twoDigits) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) texts.push_back(twoDigits ? candidateText(i) : std::to_string(i));
  return texts;
}

std::vector<std::string> makeValueTexts(Attribute a) {
  switch (a) {
    case Attribute::Tens:
    case Attribute::Units:
    case Attribute::SumTail:
    // These four single-digit attributes range 0–9, while Sum reaches 18 (9 + 9), which is why it
    // gets 19 captions.
    case Attribute::Span: return decimalTexts(10, false);
    case Attribute::Sum: return decimalTexts(19, false);
    case Attribute::Route: return {"00", "01", "02", "10", "11", "12", "20", "21", "22"};
    case Attribute::SizeClass: return {"大大", "大中", "大小", "中大", "中中", "中小", "小大", "小中", "小小"};
    case Attribute::Form: return {"对子", "连号", "对码", "杂号"};
    case Attribute::BigSmall: return {patternsOf(PatternKind::BigSmall).begin(), patternsOf(PatternKind::BigSmall).end()};
    case Attribute::OddEven: return {patternsOf(PatternKind::OddEven).begin(), patternsOf(PatternKind::OddEven).end()};
    case Attribute::PrimeComposite:
      return {patternsOf(PatternKind::PrimeComposite).begin(), patternsOf(PatternKind::PrimeComposite).end()};
    // Number gets its 100 two-digit captions after the switch, as does any enum value the switch
    // does not name.
    case Attribute::Number: break;
  }
  return decimalTexts(100, true);
}

// The loop reads exactly four entries of patternsOf(kind), so each kind must have at least four
// patterns; the position found becomes the stored value.
int patternIndexOf(int number, PatternKind kind) {
  const std::string pattern = patternOf(candidateText(number), kind);
  const auto& all = patternsOf(kind);
  for (int i = 0; i < 4; ++i) {
    if (all[static_cast<std::size_t>(i)] == pattern) return i;
  }
  return 0;  // every pattern is one of the four
}

int computeValue(Attribute a, int n) {
  // n is 0–99. For n = 47: tens 4, units 7, SumTail (4 + 7) % 10 = 1, Span 3, Sum 11.
  const int tens = n / 10, units = n % 10;
  switch (a) {
    case Attribute::Tens: return tens;
    case Attribute::Units: return units;
    case Attribute::SumTail: return (tens + units) % 10;
    case Attribute::Span: return tens > units ? tens - units : units - tens;
    case Attribute::Sum: return tens + units;
    case Attribute::Route: return routeOf(n);
    case Attribute::SizeClass: return sizeClassOf(n);
    case Attribute::Form: return formOf(n);
    case Attribute::BigSmall: return patternIndexOf(n, PatternKind::BigSmall);
    case Attribute::OddEven: return patternIndexOf(n, PatternKind::OddEven);
    case Attribute::PrimeComposite: return patternIndexOf(n, PatternKind::PrimeComposite);
    case Attribute::Number: break;
  }
  return n;
}

}  // namespace

std::string_view attributeKey(Attribute attribute) { return kInfo[indexOf(attribute)].key; }
std::string_view attributeName(Attribute attribute) { return kInfo[indexOf(attribute)].name; }

// Linear, case-sensitive search over every attribute key; an unknown or empty key gives nullopt.
std::optional<Attribute> attributeFromKey(std::string_view key) {
  for (Attribute a : kAllAttributes) {
    if (attributeKey(a) == key) return a;
  }
  return std::nullopt;
}

const std::vector<std::string>& valueTextsOf(Attribute attribute) {
  // The immediately invoked lambda in a function-local static runs once, on first call, and C++
  // makes that initialisation thread-safe. The returned reference stays valid for the rest of the
  // program.
  static const auto all = [] {
    std::array<std::vector<std::string>, kAllAttributes.size()> texts;
    for (Attribute a : kAllAttributes) texts[indexOf(a)] = makeValueTexts(a);
    return texts;
  }();
  return all[indexOf(attribute)];
}

const ValueTable& valueTable() {
  // Every attribute is computed for all 100 numbers up front. Each value is narrowed to unsigned
  // char, so it must fit in 0–255.
  static const ValueTable table = [] {
    ValueTable t{};
    for (Attribute a : kAllAttributes) {
      for (int n = 0; n < 100; ++n) t[indexOf(a)][static_cast<std::size_t>(n)] = static_cast<unsigned char>(computeValue(a, n));
    }
    return t;
  }();
  return table;
}

// number must lie in 0–99, the range the table was filled for.
int valueOf(Attribute attribute, int number) {
  return valueTable()[indexOf(attribute)][static_cast<std::size_t>(number)];
}

}  // namespace twostar
