/*
 * Turns an Analysis of a filter run into terminal text. conditionReport builds one ReportRow per
 * condition row and one ReportLevel per level that has conditions. reportText lays these out in
 * columns sized with displayWidth, so wide Chinese characters stay aligned. explainNumber and
 * verdictText trace a single number through every counted level. The rest parse typed numbers, a
 * number under a cursor, and pasted number lists, and format number sets.
 */
#include "twostar/report.h"

#include <algorithm>
#include <climits>

#include "twostar/candidate.h"
#include "twostar/rows.h"
#include "twostar/text.h"

namespace twostar {

namespace {

std::string num(int n) { return std::to_string(n); }

std::string rangeText(ToleranceRange r) { return num(r.minMisses) + "–" + num(r.maxMisses); }

std::string emptyRangeText(ToleranceRange r) {
  return "容错范围为空（小" + num(r.minMisses) + ">大" + num(r.maxMisses) + "）";
}

// "2个条件，须全部满足" or "4个条件，允许不满足0–2个".
std::string levelRule(const LevelAnalysis& l) {
  std::string text = num(l.conditionCount) + "个条件，";
  if (l.kind == LevelKind::Strict) return text + "须全部满足";
  return text + "允许不满足" + rangeText(l.range) + "个";
}

// Columns a UTF-8 text takes in a terminal: East Asian wide characters take two.
std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t cp = lead;
    std::size_t len = 1;
    // The lead byte sets the sequence length, and continuation bytes are folded in without
    // validation. U+4E2D falls in 0x2E80–0xA4CF and counts as two columns.
    if (lead >= 0xF0) {
      len = 4, cp = lead & 0x07u;
    } else if (lead >= 0xE0) {
      len = 3, cp = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      len = 2, cp = lead & 0x1Fu;
    }
    for (std::size_t k = 1; k < len && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    i += len;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

void padTo(std::string& line, std::string_view cell, std::size_t width) {
  line += cell;
  // width must be at least the cell's display width; reportText makes sure of this by padding to
  // the widest cell plus 2.
  line.append(width - displayWidth(cell), ' ');
}

}  // namespace

std::string idleText(RowIdle idle, KeepMode mode) {
  switch (idle) {
    case RowIdle::None: return {};
    case RowIdle::NoDigits: return "没有数字";
    case RowIdle::NoCountBox: return "计数框全未勾选";
    case RowIdle::NoBounds: return "没有填写范围";
    case RowIdle::BoundsReversed: return "最小大于最大";
    case RowIdle::NoHistory: return "没有开奖历史";
    case RowIdle::NothingTicked: break;
  }
  return mode == KeepMode::Kill ? "全部勾选（删）" : "没有勾选";
}

ConditionReport conditionReport(const Analysis& a) {
  ConditionReport report{};
  report.nothingCounted = a.levelCount == 0;
  report.survivorCount = static_cast<int>(a.survivors.count());
  report.finalLine = "结果：" + a.result.countCaption;

  int fewest = INT_MAX;
  for (const RowAnalysis& r : a.rows) {
    const LevelAnalysis& level = a.levels[static_cast<std::size_t>(levelIndexOf(r.row.group, r.level))];
    ReportRow row{};
    row.row = r.row;
    // A row takes part only if it is not idle and its level counts. kept is -1 for idle rows,
    // which leaves their kept cell empty.
    row.takesPart = r.idle == RowIdle::None && level.counts;
    row.kept = r.idle == RowIdle::None ? static_cast<int>(r.keeps.count()) : -1;
    row.cells[0] = rowName(r.row);
    row.cells[1] = r.level == LevelKind::Strict ? "严格级" : "容错级";
    row.cells[2] = row.takesPart ? "是" : "否";
    if (row.kept >= 0) row.cells[3] = num(row.kept);
    // An idle reason takes precedence over the empty-range note.
    if (r.idle != RowIdle::None) {
      row.cells[4] = idleText(r.idle, r.mode);
    } else if (level.rangeEmpty) {
      row.cells[4] = emptyRangeText(level.range);
    }
    // fewest stays INT_MAX when no row takes part; then no row is marked riskiest, since each
    // riskiest row must take part.
    if (row.takesPart) fewest = std::min(fewest, row.kept);
    report.rows.push_back(std::move(row));
  }
  // A second pass is needed because fewest is known only after all rows are seen. Ties are all
  // marked, and the mark replaces column 4's text.
  for (ReportRow& row : report.rows) {
    row.riskiest = row.takesPart && row.kept == fewest;
    if (row.riskiest) row.cells[4] = "保留最少";
  }

  for (int i = 0; i < kLevelCount; ++i) {
    const LevelAnalysis& l = a.levels[static_cast<std::size_t>(i)];
    // Levels without conditions are left out; passed is 0 for a level that does not count.
    if (l.conditionCount == 0) continue;
    ReportLevel level{i, l.counts, l.conditionCount, l.counts ? static_cast<int>(l.passes.count()) : 0, {}};
    level.text = levelName(i) + "：" + levelRule(l);
    // With an empty range, the whole line is rewritten to say the level is not counted, and no
    // pass count is shown.
    if (l.rangeEmpty) {
      level.text = levelName(i) + "：" + num(l.conditionCount) + "个条件，" + emptyRangeText(l.range) + "，本级不计";
    } else {
      level.text += "，通过" + num(level.passed) + "个";
    }
    report.levels.push_back(std::move(level));
  }
  return report;
}

std::string reportText(const ConditionReport& report) {
  std::array<std::size_t, kReportColumns.size()> widths{};
  for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = displayWidth(kReportColumns[c]);
  for (const ReportRow& row : report.rows) {
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], displayWidth(row.cells[c]));
  }
  auto line = [&](const char* mark, auto cellOf) {
    std::string text = mark;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      // The last column is not padded and trailing spaces are trimmed, so no line ends in blanks.
      if (c + 1 == widths.size()) {
        text += cellOf(c);
      } else {
        padTo(text, cellOf(c), widths[c] + 2);
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };
  // The header uses a two-space mark, the same width as "! ", so it lines up with the rows.
  std::string text = line("  ", [](std::size_t c) { return std::string(kReportColumns[c]); });
  bool anyRisky = false;
  for (const ReportRow& row : report.rows) {
    anyRisky = anyRisky || row.riskiest;
    text += line(row.riskiest ? "! " : "  ", [&](std::size_t c) { return row.cells[c]; });
  }
  if (anyRisky) text += "（! 保留最少的条件）\n";
  text += "\n";
  for (const ReportLevel& level : report.levels) text += level.text + "\n";
  if (report.levels.empty()) text += "没有条件参与缩水\n";
  return text + report.finalLine + "\n";
}

NumberVerdict explainNumber(const Analysis& a, int number) {
  // removedBy comes from removedByLevel. kind stays NothingCounted unless at least one level
  // counted.
  NumberVerdict v{number, VerdictKind::NothingCounted, removedByLevel(a, number), {}};
  const auto n = static_cast<std::size_t>(number);
  for (int i = 0; i < kLevelCount; ++i) {
    const LevelAnalysis& l = a.levels[static_cast<std::size_t>(i)];
    if (!l.counts) continue;
    LevelVerdict lv{i, l.conditionCount, l.misses[n],
                    l.kind == LevelKind::Strict ? ToleranceRange{} : l.range, l.passes.test(n), {}};
    for (const RowAnalysis& r : a.rows) {
      // Only non-idle rows of the same group and level kind are listed under the level.
      if (r.row.group == l.group && r.level == l.kind && r.idle == RowIdle::None) {
        lv.rows.push_back({r.row, r.keeps.test(n)});
      }
    }
    v.levels.push_back(std::move(lv));
  }
  if (a.levelCount > 0) v.kind = v.removedBy ? VerdictKind::Removed : VerdictKind::Kept;
  return v;
}

std::string verdictLine(const NumberVerdict& v) {
  switch (v.kind) {
    case VerdictKind::Kept: return "结论：保留";
    case VerdictKind::Removed: return "结论：被「" + levelName(*v.removedBy) + "」淘汰";
    case VerdictKind::NothingCounted: break;
  }
  return "结论：没有条件参与缩水（0条件参与缩水），结果为空";
}

std::string verdictText(const NumberVerdict& v) {
  std::string text = candidateText(v.number) + " 的判定\n";
  for (const LevelVerdict& l : v.levels) {
    text += levelName(l.level) + "：" + num(l.conditionCount) + "个条件，";
    // An odd level index is treated as the tolerant level of its group, matching the
    // strict-then-tolerant order of each group.
    text += l.level % 2 ? "允许不满足" + rangeText(l.allowed) + "个" : std::string("须全部满足");
    text += "；不满足" + num(l.misses) + "个 → " + (l.passed ? "通过" : "淘汰") + "\n";
    for (const RowVerdict& r : l.rows) text += "  " + rowName(r.row) + "  " + (r.met ? "满足" : "不满足") + "\n";
  }
  return text + verdictLine(v) + "\n";
}

// Surrounding whitespace is trimmed, then one or two digits are accepted: " 7 " gives 7, while
// "123" and "7a" give nullopt.
std::optional<int> parseTypedNumber(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), isAsciiDigit)) return std::nullopt;
  int value = 0;
  for (char c : text) value = 10 * value + (c - '0');
  return value;
}

// offset may sit on a digit or just after a run, as a cursor does. The run must be exactly two
// digits: in "12 345", offset 2 gives 12, while offset 4 gives nullopt.
std::optional<int> numberAt(std::string_view text, std::size_t offset) {
  if (offset > text.size()) return std::nullopt;
  std::size_t at = offset;
  if (at == text.size() || !isAsciiDigit(text[at])) {
    if (at == 0 || !isAsciiDigit(text[at - 1])) return std::nullopt;
    --at;
  }
  std::size_t begin = at, end = at;
  while (begin > 0 && isAsciiDigit(text[begin - 1])) --begin;
  while (end < text.size() && isAsciiDigit(text[end])) ++end;
  if (end - begin != 2) return std::nullopt;
  return 10 * (text[begin] - '0') + (text[begin + 1] - '0');
}

std::optional<int> numberAt(std::u16string_view text, std::size_t offset) {
  // One byte per unit, so that offsets agree.
  std::string units(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') units[i] = static_cast<char>(text[i]);
  }
  return numberAt(units, offset);
}

std::optional<std::string> notTextReason(std::string_view bytes) {
  // Input starting with a UTF-16 byte-order mark in either byte order is rejected first. Otherwise
  // any NUL byte is reported with a 1-based position.
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    return "UTF-16 text; save it as UTF-8";
  }
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    return "binary data (a NUL byte at byte " + std::to_string(nul + 1) + ")";
  }
  return std::nullopt;
}

NumberListReading readNumberList(std::string_view text) {
  constexpr std::size_t kSampleSize = 8;
  NumberListReading reading;
  // A one-digit run is read as 0–9, and even-length runs split into pairs ("1234" gives 12 and
  // 34). Longer odd runs are counted as ignored, with at most 8 kept as a sample.
  forEachDigitRun(text, [&](std::string_view run) {
    if (run.size() == 1) {
      reading.numbers.set(static_cast<std::size_t>(run[0] - '0'));
    } else if (run.size() % 2 == 0) {
      for (std::size_t k = 0; k < run.size(); k += 2) {
        const int number = 10 * (run[k] - '0') + (run[k + 1] - '0');
        reading.numbers.set(static_cast<std::size_t>(number));
      }
    } else {
      ++reading.ignoredCount;
      if (reading.ignoredSample.size() < kSampleSize) reading.ignoredSample.emplace_back(run);
    }
  });
  return reading;
}

// Blanks puts a space between numbers, while Lines ends every number, including the last, with a
// newline.
std::string formatNumbers(const NumberSet& numbers, NumberLayout layout) {
  std::string text;
  text.reserve(3 * numbers.count());
  for (std::size_t i = 0; i < kCandidateCount; ++i) {
    if (!numbers.test(i)) continue;
    if (layout == NumberLayout::Blanks && !text.empty()) text += ' ';
    text += candidateText(static_cast<int>(i));
    if (layout == NumberLayout::Lines) text += '\n';
  }
  return text;
}

std::string baseSetLine(const NumberListReading& base, const NumberSet& survivors) {
  // An empty base set means no restriction. Otherwise the line reports the base size, the survivor
  // count and their intersection, plus how many runs were ignored.
  if (base.numbers.none()) return "大底为空：面板结果不受大底限制。";
  std::string line = "大底" + num(static_cast<int>(base.numbers.count())) + "注，面板结果" +
                     num(static_cast<int>(survivors.count())) + "注，两者共有" +
                     num(static_cast<int>((base.numbers & survivors).count())) + "注";
  if (base.ignoredCount > 0) line += "（" + num(base.ignoredCount) + "处不是号码，已忽略）";
  return line;
}

}  // namespace twostar
