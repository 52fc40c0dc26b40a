/*
 * Builds the user-facing texts of the history page: the state of the kept history, import and
 * export reports, line errors, percentages and back-test summaries. It also maps the range choices
 * to numbers of recent draws. Each function works only from its arguments and the constants it
 * names, and keeps no state.
 */
#include "twostar/pages/history_texts.h"

#include "twostar/rows.h"
#include "twostar/pages/reasons.h"

namespace twostar::pages {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, which are those whose top two bits are
// 10.
std::size_t charsOf(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The byte where character `index` starts (the end when there are fewer).
std::size_t byteOfChar(std::string_view s, std::size_t index) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == index) return i;
      ++n;
    }
  }
  return s.size();
}

}  // namespace

// Keeps head and tail characters around a single ellipsis, which counts as one character. For
// example, 10 characters cut to 5 keeps the first 2 and the last 2. Limits below 3 return the text
// unchanged.
std::string elideMiddle(std::string_view text, std::size_t maxChars) {
  const std::size_t n = charsOf(text);
  if (n <= maxChars || maxChars < 3) return std::string(text);
  const std::size_t head = (maxChars - 1) / 2, tail = maxChars - 1 - head;
  return std::string(text.substr(0, byteOfChar(text, head))) + "…" + std::string(text.substr(byteOfChar(text, n - tail)));
}

std::string reasonText(std::string_view reason) { return readableReason(reason, ReasonLayout::problemFirst); }

std::string historyStateText(std::span<const Draw> history) {
  if (history.empty()) return "还没有开奖历史：粘贴或导入，每行一期。";
  const Draw& last = history.back();
  // A draw without 期号 shows its digits alone.
  return "已保存" + std::to_string(history.size()) + "期，最新：" + last.issue + (last.issue.empty() ? "" : " ") +
         last.digits + "（号码" + numberText(last.number) + "）";
}

std::string keptHistoryUnreadableText(std::string_view reason) { return "保存的历史无法读取：" + reasonText(reason); }

std::vector<std::string> lineErrorTexts(const HistoryParse& parse) {
  std::vector<std::string> lines;
  lines.reserve(parse.errors.size() + 1);
  for (const LineError& e : parse.errors) lines.push_back("第" + std::to_string(e.line) + "行：" + reasonText(e.reason));
  // errors may hold fewer entries than errorCount, so one extra line states how many more lines
  // failed.
  if (parse.errorCount > parse.errors.size()) {
    lines.push_back("……另有" + std::to_string(parse.errorCount - parse.errors.size()) + "行无法读取");
  }
  return lines;
}

std::string importReportText(const HistoryStore::Import& import) {
  if (!import.ok()) return "没有导入，原有历史不变：" + reasonText(import.error);
  const HistoryParse& parse = import.parse;
  std::string text = "读入" + std::to_string(parse.draws.size()) + "期";
  if (parse.errorCount > 0) text += "，" + std::to_string(parse.errorCount) + "行无法读取（见下表）";
  if (import.replacedKept > 0) text += "，替换了" + std::to_string(import.replacedKept) + "期同期号的旧记录";
  if (parse.headerSkipped) text += "，跳过标题行";
  if (parse.reversed) text += "，已按期号从旧到新排列";
  return text + "。";
}

std::string exportReportText(std::size_t draws, std::string_view file) {
  return "已导出" + std::to_string(draws) + "期到 " + elideMiddle(file, kShownPathChars);
}

// For example, 1 of 3 gives (1000 + 1) / 3 = 333 tenths, shown as "33.3%", and 2 of 3 gives 667
// tenths, shown as "66.7%".
std::string percentText(int part, int whole) {
  if (whole == 0) return "-";
  // One decimal, rounded half up, without the locale.
  const long long tenths = (1000LL * part + whole / 2) / whole;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::string drawVerdictText(const BacktestDraw& draw) {
  if (draw.kept) return "保留";
  return draw.removedBy ? "淘汰：" + levelName(*draw.removedBy) : std::string("淘汰：无条件参与");
}

std::string backtestSummary(const Backtest& b, std::string_view what, bool haveHistory) {
  const std::string subject(what);
  // A missing history is reported before the check for conditions taking part.
  if (!haveHistory) return "还没有开奖历史：先粘贴或导入。";
  if (b.nothingTakesPart) return subject + "：没有条件参与缩水，每期都不会保留。";
  return subject + "回测" + std::to_string(b.drawCount) + "期：保留" + std::to_string(b.keptCount) + "期（随机期望 " +
         expectedKeptText(b) + " 期），淘汰" + std::to_string(b.drawCount - b.keptCount) + "期，保留率" +
         percentText(b.keptCount, b.drawCount) + "；本组条件保留" + std::to_string(b.survivorCount) + "注。";
}

std::string setConditionsText(std::string_view setName) { return "方案「" + std::string(setName) + "」"; }

std::string setUnreadableText(std::string_view setName, std::string_view reason) {
  return setConditionsText(setName) + "无法读取：" + std::string(reason);
}

namespace {
// Choices 0 to 2 stand for these fixed counts, choice 3 stands for all draws (nullopt), and
// kTypedRangeChoice stands for the typed count.
constexpr int kRangeDraws[] = {30, 50, 100};
}  // namespace

int rangeChoiceOf(std::optional<int> lastN) {
  if (!lastN) return 3;
  for (int i = 0; i < 3; ++i) {
    if (kRangeDraws[i] == *lastN) return i;
  }
  return kTypedRangeChoice;
}

std::optional<int> lastDrawsOf(int choice, int typedN) {
  if (choice >= 0 && choice < 3) return kRangeDraws[choice];
  if (choice == kTypedRangeChoice) return typedN;
  // Any other choice means all draws.
  return std::nullopt;
}

bool removesMost(const Backtest& b, const RowRemovals& row) {
  // The first row is taken as the largest, so rows must be ordered with the most removals first; a
  // row that removes nothing is never marked.
  const int most = b.rows.empty() ? 0 : b.rows.front().removed;
  return most > 0 && row.removed == most;
}

std::string setRecordLine(const ConditionRecord& r) {
  if (r.draws == 0) return "整组：没有开奖历史，无从比较。";
  if (!r.setCounts) return "整组：没有条件参与缩水，每期都不会保留。";
  // Tenths of a draw, rounded half up.
  const long long tenths = (static_cast<long long>(r.setKeeps) * r.draws + 5) / 10;
  return "整组：最近" + std::to_string(r.draws) + "期命中" + std::to_string(r.setHits) + "期（" +
         percentText(r.setHits, r.draws) + "），随机" + chanceText(r.setKeeps) + "（期望" + std::to_string(tenths / 10) +
         "." + std::to_string(tenths % 10) + "期）";
}

std::string hitText(int hits, int draws) {
  if (draws == 0) return "-";
  return std::to_string(hits) + "/" + std::to_string(draws) + "期（" + percentText(hits, draws) + "）";
}

// The chance is the set's keeps as a percentage of kCandidateCount.
std::string chanceText(int keeps) { return percentText(keeps, kCandidateCount); }

}  // namespace twostar::pages
