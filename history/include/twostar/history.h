#pragma once
// Draw history: one past draw a line, as people keep it in text and CSV files.
//
// Reading (parseHistory). Full-width digits and separators count as ASCII, a
// byte order mark (U+FEFF) anywhere is white space and CR line ends are dropped. A line is split into
// tokens at blanks, tabs, commas, semicolons, '|' and quotes, so a quoted CSV
// field such as "4,9,9,7,2" gives single digits. Tokens that are not all
// digits (dates, times, decimals, words such as "3d") are passed over; "第"
// before and "期" after a number are dropped. A token holding a letter or a
// digit that stands among a draw's single digits is a typo, not a column: the
// line is unreadable ("3 O 8", "3 -5 9", "1,2.5,3"). Of the digit tokens that remain:
//   - the first is the 期号 when more follow and they are not all single digits
//     ("2026123 358", "2026123 3 5 8"); all single digits ("3 5 8") are a draw
//     without 期号;
//   - the draw is either one run of 2..7 digits ("358", "073", "12345") or
//     2..7 single-digit tokens ("3 5 8", "4,9,9,7,2"); anything else is refused
//     with its reason ("71,0,7" mixes a longer number with single digits);
//   - a line holding only one run of more than 5 digits is refused as a 期号
//     without a draw.
// A line that is not UTF-8 text is not read (in another encoding a 期号 or a
// date could pass for something else). The first non-blank line is a header when no draw can be read from it. Blank
// lines are passed over; every other line that cannot be read is listed with
// its 1-based line number and the reason, and every good line is kept.
//
// Order. A history runs oldest first. When every draw has a 期号 the history
// is sorted by 期号 (as a number, so "04001" < "25190", and the text is kept
// with its leading zeros), so a file that runs newest first is turned round;
// otherwise the order of the lines is kept. A repeated 期号 replaces the
// earlier draw: within a text the later line wins, and when merging the
// incoming draw.
//
// Limits. Text longer than kMaxHistoryBytes is refused unread, as is text that
// holds a NUL byte or starts with a UTF-16 byte order mark (not text, or not
// UTF-8), empty text and text in which no line is a draw.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace twostar {

inline constexpr std::size_t kMaxHistoryBytes = std::size_t{32} << 20;  // 32 MiB, over a million lines
inline constexpr std::size_t kMinDrawDigits = 2;
inline constexpr std::size_t kMaxDrawDigits = 7;
inline constexpr std::size_t kMaxIssueDigits = 20;
inline constexpr std::size_t kMaxListedLineErrors = 1000;

struct Draw {
  std::string issue;   // 期号 digits as written ("04001"); empty when the line had none
  std::string digits;  // every drawn digit in order, ASCII ("358", "24972")
  int number = 0;      // the last two digits, tens first: 0..99
  friend bool operator==(const Draw&, const Draw&) = default;
};

// Builds a draw from its digits (2..7 ASCII digits); nothing when invalid.
std::optional<Draw> makeDraw(std::string_view issue, std::string_view digits);

// The draw's number as two digits: "05".
std::string numberText(int number);

struct LineError {
  std::size_t line = 0;  // 1-based
  std::string reason;
  friend bool operator==(const LineError&, const LineError&) = default;
};

struct HistoryParse {
  std::vector<Draw> draws;        // the history read, oldest first
  std::vector<LineError> errors;  // the first kMaxListedLineErrors unreadable lines
  std::size_t errorCount = 0;     // all unreadable lines
  std::size_t replacedCount = 0;  // lines replaced by a later line with the same 期号
  bool headerSkipped = false;
  bool reversed = false;          // every draw had a 期号 and the text ran newest first
  std::string refusal;            // set when the whole text is refused; draws is then empty
  bool cancelled = false;         // refused because the caller cancelled (see ParseOptions)

  bool refused() const { return !refusal.empty(); }
};

struct ParseOptions {
  // Called after every `progressEvery` lines with the bytes read so far and
  // the total; returning false cancels the parse, which is then refused.
  std::function<bool(std::size_t done, std::size_t total)> progress;
  std::size_t progressEvery = 8192;
  // Asked as often as `progress`; returning true cancels as progress's false does.
  std::function<bool()> cancelled;
};

HistoryParse parseHistory(std::string_view text, const ParseOptions& options = {});

// A history read as parseHistory reads it, keeping of each draw only where its
// line starts and its number: five bytes a draw instead of a Draw, for the largest texts.
struct HistoryIndex {
  std::vector<std::uint32_t> lines;  // the byte offset in the text of each draw's line, in history order
  std::vector<std::uint8_t> numbers;  // each draw's number, 0..99, in the same order
  HistoryParse info;                 // as parseHistory's result, without the draws
};
HistoryIndex indexHistory(std::string_view text, const ParseOptions& options = {});
// The draw of the line at `offset` (one of indexHistory's offsets of the same text).
Draw drawAt(std::string_view text, std::uint32_t offset);

// One line read on its own: the draw, or the reason it cannot be read.
struct LineParse {
  std::optional<Draw> draw;
  std::string reason;  // empty for a blank line or a draw
};
LineParse parseHistoryLine(std::string_view line);

// `kept` with `incoming` added: a draw of `incoming` replaces the kept draw of
// the same 期号, draws without 期号 are added after the kept ones; ordered as
// described above. `replaced`, when given, receives the number of kept draws replaced.
std::vector<Draw> mergeHistory(std::span<const Draw> kept, std::span<const Draw> incoming,
                               std::size_t* replaced = nullptr);

// The plain form: one draw a line, "期号 digits" ("2026123 358"), or the digits
// separated by blanks for a draw without 期号 ("3 5 8"), LF, oldest first.
// parseHistory reads it back unchanged.
std::string exportHistory(std::span<const Draw> draws);

// Checks what a store may keep: valid draws, no repeated 期号. Returns the
// reason when not.
std::optional<std::string> historyProblem(std::span<const Draw> draws);

bool isValidUtf8(std::string_view text);

// Compares two 期号 as numbers (leading zeros ignored): <0, 0 or >0.
int compareIssues(std::string_view a, std::string_view b);

// The picture of a history: per number 0..99.
struct NumberStats {
  std::array<int, 100> missing{};     // 遗漏: draws since the number last came (0: in the latest draw)
  std::array<bool, 100> seen{};       // whether it came at all; when not, missing = all draws
  std::array<int, 100> frequency{};   // how often it came in the last `window` draws
  int window = 0;                     // the draws counted for frequency
  int drawCount = 0;
};

// `lastN` limits the frequency window (nothing or larger than the history: all draws).
NumberStats numberStats(std::span<const Draw> draws, std::optional<int> lastN = std::nullopt);

}  // namespace twostar
