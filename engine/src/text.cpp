/*
 * Finds runs of ASCII digits in text, by a hand scan or by a boost regex walk, and builds small
 * strings from them: joined runs, slash lists, distinct characters, sorted digits and digit bit
 * masks. It also recognises full-width digits U+FF10 to U+FF19 in UTF-8 and folds them to ASCII;
 * everything else is handled byte by byte.
 */
#include "twostar/text.h"

#include <boost/regex.hpp>

namespace twostar {

namespace {

const boost::regex& digitRunPattern() {
  static const boost::regex pattern("[0-9]{1,}");
  return pattern;
}

// Joins what `piece` gives for every digit run of `text`. The result is built
// in blocks of 250 runs, so that a long list is not copied again per run.
template <typename Piece>
std::string joinRuns(std::string_view text, Piece piece) {
  // The joining helpers find the runs with the regular expression itself.
  constexpr int kBlockRuns = 250;
  std::string result;
  std::string block;
  int inBlock = 0;
  forEachDigitRunMatch(text, [&](std::string_view run) {
    piece(block, run);
    if (++inBlock == kBlockRuns) {
      result += block;
      block.clear();
      inBlock = 0;
    }
  });
  // The last, partly filled block is added here; text without digits gives an empty string.
  result += block;
  return result;
}

}  // namespace

void forEachDigitRun(std::string_view text, const std::function<void(std::string_view)>& visit) {
  // A plain scan finds exactly the matches of "[0-9]{1,}", several times faster.
  const char* p = text.data();
  const char* const end = p + text.size();
  // Each pass skips non-digits, then takes one run; a trailing non-digit stretch leaves start == p
  // and visits nothing, so "12a3" visits "12" and "3", and empty text visits nothing.
  while (p != end) {
    while (p != end && !isAsciiDigit(*p)) ++p;
    const char* const start = p;
    while (p != end && isAsciiDigit(*p)) ++p;
    if (p != start) visit(std::string_view(start, static_cast<std::size_t>(p - start)));
  }
}

void forEachDigitRunMatch(std::string_view text, const std::function<void(std::string_view)>& visit) {
  using Iterator = boost::regex_iterator<std::string_view::const_iterator>;
  for (Iterator it(text.begin(), text.end(), digitRunPattern()), end; it != end; ++it) {
    const auto& match = (*it)[0];
    // The pattern needs at least one digit, so match.first points into text and the length is
    // positive.
    visit(std::string_view(&*match.first, static_cast<std::size_t>(match.length())));
  }
}

std::string joinDigitRuns(std::string_view text) {
  return joinRuns(text, [](std::string& block, std::string_view run) { block += run; });
}

// Every run is followed by a slash, the last included: "1 23" gives "1/23/".
std::string slashList(std::string_view text) {
  return joinRuns(text, [](std::string& block, std::string_view run) {
    block += run;
    block += '/';
  });
}

// Keeps the first occurrence of each byte, in order: "3131" gives "31".
std::string distinctChars(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (result.find(c) == std::string::npos) result += c;
  }
  return result;
}

int countCharsIn(std::string_view text, std::string_view set) {
  int count = 0;
  for (char c : text) {
    if (set.find(c) != std::string_view::npos) ++count;
  }
  return count;
}

// The count's decimal text is searched as a substring, so 2 is allowed by "02".
bool countIsAllowed(int count, std::string_view allowedCounts) {
  return allowedCounts.find(std::to_string(count)) != std::string_view::npos;
}

// A counting sort that drops non-digits and keeps repeats: "3a13" gives "133".
std::string sortedDigits(std::string_view digits) {
  std::size_t counts[10] = {};
  for (char c : digits) {
    if (isAsciiDigit(c)) ++counts[c - '0'];
  }
  std::string result;
  result.reserve(digits.size());
  for (int d = 0; d < 10; ++d) result.append(counts[d], static_cast<char>('0' + d));
  return result;
}

// Bit d is set for digit d: "305" sets bits 0, 3 and 5, giving 41.
DigitMask digitMaskOf(std::string_view text) {
  DigitMask mask = 0;
  for (char c : text) {
    if (isAsciiDigit(c)) mask |= static_cast<DigitMask>(1u << (c - '0'));
  }
  return mask;
}

int wideDigitAt(std::string_view text) {
  // U+FF10..U+FF19 are EF BC 90..99 in UTF-8.
  if (text.size() < 3 || text[0] != '\xEF' || text[1] != '\xBC') return -1;
  const auto last = static_cast<unsigned char>(text[2]);
  return last >= 0x90 && last <= 0x99 ? last - 0x90 : -1;
}

std::string asciiDigits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const int digit = wideDigitAt(text.substr(i)); digit >= 0) {
      out += static_cast<char>('0' + digit);
      // Skips the two trailing bytes of the three-byte digit; the loop's ++i steps past the lead
      // byte.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool hasWideDigits(std::string_view text) {
  // Only an 0xEF byte can start a full-width digit, so the search jumps from one to the next.
  for (std::size_t i = text.find('\xEF'); i != std::string_view::npos; i = text.find('\xEF', i + 1)) {
    if (wideDigitAt(text.substr(i)) >= 0) return true;
  }
  return false;
}

}  // namespace twostar
