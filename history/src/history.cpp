/*
 * Reads text of draw results, one draw per line, into draws, and also writes, merges and checks
 * such histories. classify and digitTokens split a line into digit runs, accepting ASCII or
 * full-width digits and ASCII, full-width and CJK separators. readTokens then decides which run is
 * the 期号 and which digits form the draw, and makeDraw takes the last two digits as the number.
 * readHistory drives this over the whole text with progress and cancel checks, lists unreadable
 * lines, lets a repeated 期号 take the later line's draw and orders a fully numbered history by 期号.
 * parseHistory keeps the draws, while indexHistory keeps only offsets and numbers.
 */
#include "twostar/history.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "twostar/report.h"
#include "twostar/text.h"

namespace twostar {

namespace {

enum class CharClass { Digit, Separator, Other };

// Classifies the character at `p` and sets `len` to its length in bytes and
// `digit` to its value when it is a digit (ASCII or full-width).
CharClass classify(const unsigned char* p, const unsigned char* end, std::size_t& len, char& digit) {
  const unsigned char c = *p;
  len = 1;
  if (c >= '0' && c <= '9') {
    digit = static_cast<char>(c);
    return CharClass::Digit;
  }
  // Any other ASCII byte, including letters, '-' and '.', is Other, so it spoils the token it
  // stands in.
  if (c < 0x80) {
    switch (c) {
      case ' ': case '\t': case ',': case ';': case '|': case '"': case '\'': case '\r': case '\v': case '\f':
        return CharClass::Separator;
      default: return CharClass::Other;
    }
  }
  // The bytes left are counted so the multi-byte checks never read past the line.
  const auto left = static_cast<std::size_t>(end - p);
  if (c == 0xC2 && left >= 2 && p[1] == 0xA0) {  // no-break space
    len = 2;
    return CharClass::Separator;
  }
  if (c == 0xEF && left >= 3 && p[1] == 0xBC) {
    len = 3;
    // Full-width digits share the EF BC lead bytes, and a non-negative result from wideDigitAt is
    // taken as the digit's value.
    if (const int wide = wideDigitAt({reinterpret_cast<const char*>(p), 3}); wide >= 0) {
      digit = static_cast<char>('0' + wide);
      return CharClass::Digit;
    }
    if (p[2] == 0x8C || p[2] == 0x9B) return CharClass::Separator;  // full-width comma, semicolon
    return CharClass::Other;
  }
  if (c == 0xEF && left >= 3 && p[1] == 0xBD && p[2] == 0x9C) {  // full-width '|'
    len = 3;
    return CharClass::Separator;
  }
  if (c == 0xEF && left >= 3 && p[1] == 0xBB && p[2] == 0xBF) {  // U+FEFF, a byte order mark inside the text
    len = 3;
    return CharClass::Separator;
  }
  if (c == 0xE3 && left >= 3 && p[1] == 0x80 && (p[2] == 0x80 || p[2] == 0x81)) {  // ideographic space, 、
    len = 3;
    return CharClass::Separator;
  }
  // "第" before and "期" after a 期号 are separators.
  if (left >= 3 && ((c == 0xE7 && p[1] == 0xAC && p[2] == 0xAC) || (c == 0xE6 && p[1] == 0x9C && p[2] == 0x9F))) {
    len = 3;
    return CharClass::Separator;
  }
  // Any other character, or a byte that is not UTF-8: one byte at a time.
  return CharClass::Other;
}

// The tokens of a line: the runs of digits, and before each the first token
// passed over since the previous run (a date, a word, a decimal: one that
// holds a letter or a digit; lone punctuation is not kept).
struct Tokens {
  std::vector<std::string> digits;
  std::vector<std::string> passedBefore;
  void clear() {
    digits.clear();
    passedBefore.clear();
  }
};

// Splits a line into tokens; tokens with any character but digits are passed
// over. Returns false when the line holds no character but separators.
bool digitTokens(std::string_view line, Tokens& tokens) {
  tokens.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const auto* end = p + line.size();
  std::string token;
  const unsigned char* tokenStart = nullptr;
  // Set once the current token holds a non-digit character, which makes the token passed over
  // rather than kept.
  bool other = false;
  // Set by any character that is not a separator; a line of separators only counts as blank.
  bool anything = false;
  std::string passed;
  // Ends the token before `at`. Example: "2024-01-05 123 45" keeps 123 and 45, with "2024-01-05"
  // passed before 123 and nothing before 45, because `passed` is cleared at each kept run and only
  // the first meaningful token is remembered.
  auto close = [&](const unsigned char* at) {
    if (!token.empty() && !other) {
      tokens.digits.push_back(token);
      tokens.passedBefore.push_back(std::move(passed));
      passed.clear();
    } else if (other && passed.empty()) {
      const std::string_view raw(reinterpret_cast<const char*>(tokenStart), static_cast<std::size_t>(at - tokenStart));
      // A passed token counts if it holds a digit, a letter or any non-ASCII byte, so a lone "-"
      // or "." is not remembered.
      const bool meaningful = !token.empty() || std::any_of(raw.begin(), raw.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c));
      });
      if (meaningful) passed = raw;
    }
    token.clear();
    other = false;
    tokenStart = nullptr;
  };
  while (p < end) {
    std::size_t len = 1;
    char digit = 0;
    const CharClass kind = classify(p, end, len, digit);
    // Records the token's first byte so the raw text of a passed token can be cut out when it
    // closes.
    if (kind != CharClass::Separator && !tokenStart) tokenStart = p;
    switch (kind) {
      case CharClass::Digit:
        token += digit;
        anything = true;
        break;
      case CharClass::Separator: close(p); break;
      case CharClass::Other:
        other = true;
        anything = true;
        break;
    }
    p += len;
  }
  // Closes the last token, which stays open when the line does not end with a separator.
  close(end);
  return anything;
}

constexpr std::string_view kNotUtf8 = "not UTF-8 text (save the file as UTF-8)";

std::string digitRange() {
  return std::to_string(kMinDrawDigits) + " to " + std::to_string(kMaxDrawDigits);
}

LineParse readTokens(const Tokens& all) {
  const std::vector<std::string>& tokens = all.digits;
  LineParse r;
  if (tokens.empty()) {
    r.reason = "no draw: the line holds no number";
    return r;
  }
  // All runs of one digit form the draw with no 期号: "3 8 5" gives 385.
  const bool allSingle = std::all_of(tokens.begin(), tokens.end(), [](const std::string& t) { return t.size() == 1; });
  std::string issue;
  std::string digits;
  if (allSingle) {
    for (const std::string& t : tokens) digits += t;
  } else if (tokens.size() == 1) {
    if (tokens[0].size() > 5) {
      r.reason = "only one number of " + std::to_string(tokens[0].size()) + " digits: a 期号 without a draw?";
      return r;
    }
    digits = tokens[0];
  } else {
    // With several runs the first is the 期号 and the rest is one run or all single digits: "2024001
    // 3 8 5" gives draw 385, while "2024001 38 5" is refused.
    issue = tokens[0];
    if (tokens.size() == 2) {
      digits = tokens[1];
    } else if (std::all_of(tokens.begin() + 1, tokens.end(), [](const std::string& t) { return t.size() == 1; })) {
      for (auto t = tokens.begin() + 1; t != tokens.end(); ++t) digits += *t;
    } else {
      r.reason = "the draw must be one run of digits or single digits; after the 期号 come " +
                 std::to_string(tokens.size() - 1) + " numbers, not all single digits";
      return r;
    }
    if (issue.size() > kMaxIssueDigits) {
      r.reason = "期号 of " + std::to_string(issue.size()) + " digits; at most " + std::to_string(kMaxIssueDigits);
      return r;
    }
  }
  // Something passed over among the draw's single digits is a typo, not a
  // column: "3 O 8", "3 -5 9", "1,2.5,3" must not read as 38, 39, 13.
  if (digits.size() > 1 && tokens.size() > 1) {
    // The check starts at the second draw token, because what comes before the 期号 or before the
    // first draw digit is not among the digits. Example: "3 O 8" has "O" passed before 8, so it is
    // refused.
    const std::size_t first = issue.empty() ? 0 : 1;
    for (std::size_t k = first + 1; k < tokens.size(); ++k) {
      if (!all.passedBefore[k].empty()) {
        r.reason = "\"" + all.passedBefore[k] + "\" stands among the draw's digits";
        return r;
      }
    }
  }
  // This range check covers every case above, including a lone run of up to five digits.
  if (digits.size() < kMinDrawDigits || digits.size() > kMaxDrawDigits) {
    r.reason = "a draw of " + std::to_string(digits.size()) + (digits.size() == 1 ? " digit" : " digits") +
               "; " + digitRange() + " expected";
    return r;
  }
  r.draw = makeDraw(issue, digits);
  return r;
}

// Drops leading zeros so that "007" and "7" compare and hash as the same 期号.
std::string_view stripZeros(std::string_view issue) {
  const std::size_t first = issue.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : issue.substr(first);
}

bool allHaveIssues(const std::vector<Draw>& draws) {
  return std::all_of(draws.begin(), draws.end(), [](const Draw& d) { return !d.issue.empty(); });
}

// Only a history where every draw has a 期号 is reordered, into ascending 期号.
void sortIfNumbered(std::vector<Draw>& draws) {
  if (!allHaveIssues(draws)) return;
  const auto before = [](const Draw& a, const Draw& b) { return compareIssues(a.issue, b.issue) < 0; };
  if (std::is_sorted(draws.begin(), draws.end(), before)) return;
  // Newest first throughout: turning round keeps it stable.
  const auto after = [&](const Draw& a, const Draw& b) { return before(b, a); };
  // No adjacent pair breaks strictly descending order, so the whole vector runs newest first and
  // one reverse makes it ascending.
  if (std::adjacent_find(draws.begin(), draws.end(), [&](const Draw& a, const Draw& b) { return !after(a, b); }) ==
      draws.end()) {
    std::reverse(draws.begin(), draws.end());
    return;
  }
  // stable_sort keeps draws whose 期号 are equal after stripping zeros in their current relative
  // order.
  std::stable_sort(draws.begin(), draws.end(), before);
}

// Adds `d` to `out`, replacing the draw of the same 期号; returns true when it replaced one.
bool addDraw(std::vector<Draw>& out, std::unordered_map<std::string_view, std::size_t>& byIssue, Draw d) {
  // A draw without a 期号 can never be matched, so it is always appended.
  if (d.issue.empty()) {
    out.push_back(std::move(d));
    return false;
  }
  // Keys point into `out`'s strings, which stay put: `out` is reserved beforehand.
  const auto it = byIssue.find(stripZeros(d.issue));
  if (it != byIssue.end()) {
    const std::size_t at = it->second;
    // The old key views the string that is about to be overwritten, so it is erased first and
    // re-added from the new draw's 期号.
    byIssue.erase(it);
    out[at] = std::move(d);
    byIssue.emplace(stripZeros(out[at].issue), at);
    return true;
  }
  out.push_back(std::move(d));
  byIssue.emplace(stripZeros(out.back().issue), out.size() - 1);
  return false;
}

}  // namespace

std::optional<Draw> makeDraw(std::string_view issue, std::string_view digits) {
  const auto isDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Both strings must be digits only; the number is the last two digits, so "385" gives 85.
  if (digits.size() < kMinDrawDigits || digits.size() > kMaxDrawDigits || !isDigits(digits)) return std::nullopt;
  if (issue.size() > kMaxIssueDigits || !isDigits(issue)) return std::nullopt;
  const std::size_t n = digits.size();
  return Draw{std::string(issue), std::string(digits), (digits[n - 2] - '0') * 10 + (digits[n - 1] - '0')};
}

// Always gives two characters from the last two digits: 7 gives "07", and 123 gives "23".
std::string numberText(int number) {
  return {static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte's top bits give the length: 110xxxxx means two bytes, 1110xxxx three and
    // 11110xxx four. Anything else, such as a stray continuation byte, is invalid.
    const std::size_t len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // C0 and C1 could only start overlong two-byte forms, and F5 or above would exceed the Unicode
    // range.
    if (len == 0 || i + len > s.size() || c < 0xC2 || c > 0xF4) return false;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
      return false;
    for (std::size_t k = 1; k < len; ++k) {
      // Every following byte must have the form 10xxxxxx.
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

LineParse parseHistoryLine(std::string_view line) {
  Tokens tokens;
  // Tokenizing comes first, so a blank line gives an empty result and is never reported as bad
  // encoding.
  if (!digitTokens(line, tokens)) return {};
  if (!isValidUtf8(line)) return {std::nullopt, std::string(kNotUtf8)};
  return readTokens(tokens);
}

namespace {

// A 期号 as a number of up to 20 digits, comparable as compareIssues compares.
struct IssueKey {
  std::uint64_t high = 0;  // all but the last 10 digits
  std::uint64_t low = 0;   // the last 10 digits
  std::uint32_t at = 0;    // the draw's place in the order of the lines
  bool sameIssue(const IssueKey& o) const { return high == o.high && low == o.low; }
  bool before(const IssueKey& o) const { return high != o.high ? high < o.high : low < o.low; }
};

// Example: "0012345678901" is stripped to 11 digits and split after one, giving high 1 and low
// 2345678901.
IssueKey issueKey(std::string_view issue, std::uint32_t at) {
  issue = stripZeros(issue);
  IssueKey k;
  k.at = at;
  const std::size_t split = issue.size() > 10 ? issue.size() - 10 : 0;
  for (std::size_t i = 0; i < issue.size(); ++i) {
    std::uint64_t& part = i < split ? k.high : k.low;
    part = part * 10 + static_cast<std::uint64_t>(issue[i] - '0');
  }
  return k;
}

// Gives the line that starts at offset, stopping at the first CR or LF and excluding it.
std::string_view lineAt(std::string_view text, std::size_t offset) {
  const std::size_t eol = text.find_first_of("\r\n", offset);
  return text.substr(offset, eol == std::string_view::npos ? std::string_view::npos : eol - offset);
}

}  // namespace

namespace {

// Reads `text` into `index`. With `draws`, every draw read is kept there too
// and index.lines holds places in `draws` instead of offsets in the text.
HistoryIndex readHistory(std::string_view text, const ParseOptions& options, std::vector<Draw>* draws) {
  HistoryIndex index;
  HistoryParse& r = index.info;
  // Cancelling discards everything read so far, so the index returned holds only the refusal and
  // the cancelled flag.
  const auto cancelled = [&] {
    index = HistoryIndex{};
    index.info.refusal = "cancelled";
    index.info.cancelled = true;
    return std::move(index);
  };
  if (text.size() > kMaxHistoryBytes) {
    // The size is rounded up to whole MiB, so 1 MiB plus one byte reports 2.
    r.refusal = "the text is " + std::to_string((text.size() + (1 << 20) - 1) >> 20) + " MiB; at most " +
                std::to_string(kMaxHistoryBytes >> 20) + " MiB is read";
    return index;
  }
  if (auto why = notTextReason(text)) {
    r.refusal = *why + (why->starts_with("binary") ? ", not a text of draws" : "");
    return index;
  }
  const std::size_t total = text.size();
  std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;

  // One offset per draw (and a key per draw with a 期号): a few bytes a line.
  std::vector<std::uint32_t>& lines = index.lines;
  std::vector<std::uint8_t>& numbers = index.numbers;
  // Each line gives at most one draw, so the newline count plus one bounds every reservation.
  const std::size_t lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  lines.reserve(lineCount);
  numbers.reserve(lineCount);
  if (draws) draws->reserve(lineCount);
  std::vector<IssueKey> keys;
  Tokens tokens;
  std::size_t lineNo = 0;
  bool seenNonBlank = false;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const std::string_view line = lineAt(text, start);
    pos = start + line.size();
    // Steps over a CRLF pair, a lone CR or a lone LF.
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    ++lineNo;
    // The callbacks run once every progressEvery lines, treated as at least 1. A false result from
    // progress cancels, just as cancelled() returning true does.
    if ((options.progress || options.cancelled) && lineNo % std::max<std::size_t>(options.progressEvery, 1) == 0 &&
        ((options.cancelled && options.cancelled()) || (options.progress && !options.progress(pos, total)))) {
      return cancelled();
    }
    if (!digitTokens(line, tokens)) continue;
    // Text in another encoding could hide a 期号 or a date: such lines are not read.
    LineParse lp = isValidUtf8(line) ? readTokens(tokens) : LineParse{std::nullopt, std::string(kNotUtf8)};
    // The first non-blank line that is not a draw is taken as a header and skipped without an
    // error.
    const bool first = !seenNonBlank;
    seenNonBlank = true;
    if (lp.draw) {
      // The key stores the draw's place in lines, so the dedup step can later find and rewrite its
      // entries.
      if (!lp.draw->issue.empty()) keys.push_back(issueKey(lp.draw->issue, static_cast<std::uint32_t>(lines.size())));
      numbers.push_back(static_cast<std::uint8_t>(lp.draw->number));
      if (draws) {
        lines.push_back(static_cast<std::uint32_t>(draws->size()));
        draws->push_back(std::move(*lp.draw));
      } else {
        // Without `draws`, the line's byte offset is kept so that drawAt can reparse the line on
        // demand.
        lines.push_back(static_cast<std::uint32_t>(start));
      }
      continue;
    }
    if (first) {
      r.headerSkipped = true;
      continue;
    }
    // Only the first kMaxListedLineErrors reasons are listed, but errorCount counts them all.
    if (r.errors.size() < kMaxListedLineErrors) r.errors.push_back({lineNo, std::move(lp.reason)});
    ++r.errorCount;
  }
  // A final check and a full progress report are made here, so a text shorter than progressEvery
  // lines still reports progress once.
  if ((options.cancelled && options.cancelled()) || (options.progress && !options.progress(total, total))) {
    return cancelled();
  }
  if (lines.empty()) {
    r.refusal = !seenNonBlank ? "no draws: the text is empty"
                              : "no line could be read as a draw (" + std::to_string(r.errorCount + r.headerSkipped) +
                                    " unreadable)";
    return index;
  }

  // Repeated 期号: the later line wins, in the place of the first.
  const bool allNumbered = keys.size() == lines.size();
  constexpr std::uint32_t kGone = UINT32_MAX;
  // Sorted by 期号 and then by line, so each run of equal 期号 starts at its first line and ends at
  // its last.
  std::sort(keys.begin(), keys.end(), [](const IssueKey& a, const IssueKey& b) {
    return a.before(b) || (a.sameIssue(b) && a.at < b.at);
  });
  std::vector<IssueKey> kept;  // one per 期号, by 期号
  if (allNumbered) kept.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t j = i + 1;
    while (j < keys.size() && keys[j].sameIssue(keys[i])) ++j;
    if (j - i > 1) {
      lines[keys[i].at] = lines[keys[j - 1].at];
      numbers[keys[i].at] = numbers[keys[j - 1].at];
      for (std::size_t k = i + 1; k < j; ++k) lines[keys[k].at] = kGone;
      r.replacedCount += j - i - 1;
    }
    if (allNumbered) kept.push_back(keys[i]);
    i = j;
  }
  // Frees the keys' memory, since only `kept` is needed from here on.
  std::vector<IssueKey>().swap(keys);
  if (allNumbered) {
    // Every draw has a 期号: the history runs by 期号.
    const auto [oldest, newest] = std::minmax_element(
        kept.begin(), kept.end(), [](const IssueKey& a, const IssueKey& b) { return a.at < b.at; });
    // reversed is set when the last line's 期号 comes before the first line's, as in a text written
    // newest first. The output runs by 期号 either way.
    r.reversed = newest->before(*oldest);
    std::vector<std::uint32_t> ordered;
    std::vector<std::uint8_t> orderedNumbers;
    ordered.reserve(kept.size());
    orderedNumbers.reserve(kept.size());
    // kept is in 期号 order with one key per 期号, so this rebuilds lines and numbers in ascending 期号
    // and leaves out the gone slots.
    for (const IssueKey& k : kept) {
      ordered.push_back(lines[k.at]);
      orderedNumbers.push_back(numbers[k.at]);
    }
    lines = std::move(ordered);
    numbers = std::move(orderedNumbers);
  } else {
    // Otherwise the line order stays as it is, and gone slots are squeezed out in place.
    std::size_t out = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == kGone) continue;
      lines[out] = lines[i];
      numbers[out++] = numbers[i];
    }
    lines.resize(out);
    numbers.resize(out);
  }
  lines.shrink_to_fit();
  numbers.shrink_to_fit();
  return index;
}

}  // namespace

HistoryIndex indexHistory(std::string_view text, const ParseOptions& options) {
  return readHistory(text, options, nullptr);
}

// Re-reads one line from an offset held in index.lines; a line that does not parse gives a default
// Draw.
Draw drawAt(std::string_view text, std::uint32_t offset) {
  LineParse lp = parseHistoryLine(lineAt(text, offset));
  return lp.draw ? std::move(*lp.draw) : Draw{};
}

HistoryParse parseHistory(std::string_view text, const ParseOptions& options) {
  std::vector<Draw> read;
  HistoryIndex index = readHistory(text, options, &read);
  HistoryParse r = std::move(index.info);
  // Most texts keep every line in place: the draws read are the history.
  bool inPlace = index.lines.size() == read.size();
  for (std::size_t i = 0; inPlace && i < index.lines.size(); ++i) inPlace = index.lines[i] == i;
  if (inPlace) {
    r.draws = std::move(read);
    return r;
  }
  r.draws.reserve(index.lines.size());
  // Otherwise lines holds places in `read` in their final order, and each place appears at most
  // once, so each draw is moved once.
  for (const std::uint32_t at : index.lines) r.draws.push_back(std::move(read[at]));
  return r;
}


// Kept draws are added first, then incoming ones, each replacing a draw of the same 期号 in its
// place. The count is reset between the two loops, so `replaced` counts only replacements made by
// incoming draws.
std::vector<Draw> mergeHistory(std::span<const Draw> kept, std::span<const Draw> incoming, std::size_t* replaced) {
  std::vector<Draw> out;
  out.reserve(kept.size() + incoming.size());
  std::unordered_map<std::string_view, std::size_t> byIssue;
  byIssue.reserve(kept.size() + incoming.size());
  std::size_t count = 0;
  for (const Draw& d : kept) count += addDraw(out, byIssue, d);
  count = 0;
  for (const Draw& d : incoming) count += addDraw(out, byIssue, d);
  if (replaced) *replaced = count;
  // The merged history is reordered by 期号 only when every draw has one.
  sortIfNumbered(out);
  return out;
}

std::string exportHistory(std::span<const Draw> draws) {
  std::string out;
  out.reserve(draws.size() * 20);
  for (const Draw& d : draws) {
    if (!d.issue.empty()) {
      out += d.issue;
      out += ' ';
      out += d.digits;
    } else {
      // Single digits: a run of six or seven alone would read as a 期号.
      for (std::size_t i = 0; i < d.digits.size(); ++i) {
        if (i > 0) out += ' ';
        out += d.digits[i];
      }
    }
    out += '\n';
  }
  return out;
}

// Checks that each draw rebuilds to itself through makeDraw with the same number, and that no 期号
// repeats once leading zeros are dropped. The first problem found is returned.
std::optional<std::string> historyProblem(std::span<const Draw> draws) {
  std::unordered_map<std::string_view, std::size_t> seen;
  seen.reserve(draws.size());
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const Draw& d = draws[i];
    const std::optional<Draw> valid = makeDraw(d.issue, d.digits);
    if (!valid || valid->number != d.number)
      return "draw " + std::to_string(i + 1) + " is not a valid draw";
    if (!d.issue.empty() && !seen.emplace(stripZeros(d.issue), i).second)
      return "期号 " + d.issue + " appears twice";
  }
  return std::nullopt;
}

int compareIssues(std::string_view a, std::string_view b) {
  a = stripZeros(a);
  b = stripZeros(b);
  // Numeric order without parsing: a shorter stripped 期号 is smaller, and equal lengths compare as
  // text, so "099" against "100" gives -1.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

NumberStats numberStats(std::span<const Draw> draws, std::optional<int> lastN) {
  NumberStats s;
  const int size = static_cast<int>(draws.size());
  s.drawCount = size;
  // A lastN that is absent, negative or not smaller than the history gives a window of the whole
  // history.
  s.window = lastN && *lastN >= 0 && *lastN < size ? *lastN : size;
  s.missing.fill(size);
  // Walks from newest to oldest, so a number's first sighting gives its omission: a number seen in
  // the last draw gets 0, and one never seen keeps size.
  for (int i = size - 1; i >= 0; --i) {
    const auto n = static_cast<std::size_t>(draws[static_cast<std::size_t>(i)].number);
    // A negative number wraps to a huge size_t when cast, so this skips it as well as numbers of
    // 100 or more.
    if (n >= 100) continue;
    if (!s.seen[n]) {
      s.seen[n] = true;
      s.missing[n] = size - 1 - i;
    }
    // Only draws size-window through size-1 are counted toward frequency.
    if (i >= size - s.window) ++s.frequency[n];
  }
  return s;
}

}  // namespace twostar
