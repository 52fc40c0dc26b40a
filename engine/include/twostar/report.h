#pragma once
// Presentation of an Analysis shared by the windows and the command line:
// the condition report, one number's verdict, and the base-set (大底) helpers.
// Every text is UTF-8.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/analysis.h"

namespace twostar {

// ---- Condition report ------------------------------------------------------

inline constexpr std::array<std::string_view, 5> kReportColumns = {"条件", "级别", "参与", "保留", "原因"};

struct ReportRow {
  RowRef row;
  std::array<std::string, 5> cells;  // under kReportColumns
  bool takesPart;  // the row took part and its level counts
  int kept;        // numbers the row keeps on its own; -1 when it has nothing to test
  bool riskiest;   // takes part and keeps the fewest of all rows that take part
};

// One level in which rows took part.
struct ReportLevel {
  int level;  // index in Analysis::levels
  bool counts;
  int conditionCount;
  int passed;        // numbers passing the level (0 when it does not count)
  std::string text;  // "后二胆 严格级：2个条件，须全部满足，通过31个"
};

struct ConditionReport {
  std::vector<ReportRow> rows;      // every row, kAllRows order
  std::vector<ReportLevel> levels;  // levels with rows taking part, evaluation order
  int survivorCount;
  bool nothingCounted;    // no level counts: the run shows "0条件参与缩水"
  std::string finalLine;  // "结果：共19注" or "结果：0条件参与缩水"
};

ConditionReport conditionReport(const Analysis& a);

// The report as plain text: an aligned table (CJK characters two columns
// wide, the riskiest rows marked "!"), the level lines and the final line.
std::string reportText(const ConditionReport& report);

// Readable reason of an idle row: "没有数字", "计数框全未勾选", "没有勾选" ("留"),
// "全部勾选" ("删"), "没有填写范围", "最小大于最大", "没有开奖历史".
std::string idleText(RowIdle idle, KeepMode mode);

// ---- One number's verdict --------------------------------------------------

struct RowVerdict {
  RowRef row;
  bool met;
};

struct LevelVerdict {
  int level;  // index in Analysis::levels
  int conditionCount;
  int misses;
  ToleranceRange allowed;  // misses allowed: {0, 0} for a strict level
  bool passed;
  std::vector<RowVerdict> rows;  // the level's rows that take part, in order
};

enum class VerdictKind { Kept, Removed, NothingCounted };

struct NumberVerdict {
  int number;
  VerdictKind kind;
  std::optional<int> removedBy;       // the first counted level it fails
  std::vector<LevelVerdict> levels;   // every counted level, evaluation order
};

// `number` must lie in 0..99.
NumberVerdict explainNumber(const Analysis& a, int number);

// Several lines: a heading, every counted level with its rows met ("满足") or
// missed ("不满足") and its misses against the allowed range, then the verdict
// line: "结论：保留", "结论：被「后二胆 严格级」淘汰", or that nothing counted.
std::string verdictText(const NumberVerdict& verdict);
std::string verdictLine(const NumberVerdict& verdict);

// A number typed to be explained: one or two ASCII digits, blanks around
// allowed; "7" is "07". Nothing for anything else.
std::optional<int> parseTypedNumber(std::string_view text);

// The number a pointer at byte `offset` of a result text points to: the run of
// ASCII digits that holds the byte at `offset` or ends just before it, when it
// is two digits long ("05 15" at offset 1 or 2 is 05). Nothing elsewhere.
std::optional<int> numberAt(std::string_view text, std::size_t offset);
// The same for a text held as UTF-16 units, as the windows hold it, with
// `offset` counted in units: every unit but an ASCII digit separates.
std::optional<int> numberAt(std::u16string_view text, std::size_t offset);

// ---- Base sets (大底) ------------------------------------------------------

// Why the bytes of a file are no text to read: UTF-16 (by its byte order
// mark), or binary data ("binary data (a NUL byte at byte N)"); nothing for
// UTF-8 text, with or without its byte order mark.
std::optional<std::string> notTextReason(std::string_view bytes);

// A pasted list of numbers. The text is read as runs of ASCII digits (every
// other character separates); a run of two digits is a number, a run of one
// digit d is "0d", and a longer run of even length is read two digits at a time
// ("0718" is 07 and 18). Runs of odd length above one are not numbers and are
// ignored.
struct NumberListReading {
  NumberSet numbers;
  int ignoredCount = 0;
  std::vector<std::string> ignoredSample;  // the first few ignored runs
};
NumberListReading readNumberList(std::string_view text);

enum class NumberLayout {
  Blanks,  // "05 15 25", single blanks, none at the ends (like the result box)
  Lines,   // "05\n15\n25\n", each number on its own line
};
std::string formatNumbers(const NumberSet& numbers, NumberLayout layout = NumberLayout::Blanks);

// One line about a base set and a panel's survivors: "大底12注，面板结果25注，
// 两者共有4注", with the ignored runs when there are any, or that the base is empty.
std::string baseSetLine(const NumberListReading& base, const NumberSet& survivors);

}  // namespace twostar
