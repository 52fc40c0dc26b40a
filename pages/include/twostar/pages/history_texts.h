#pragma once
// The texts of the page 历史与回测 (UTF-8), once for every window toolkit:
// the history's state, the import's report and unreadable lines, the
// back-test's summary and verdicts, and Chinese wording for the reasons the
// history reader and the history store give.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/backtest.h"
#include "twostar/condition_record.h"
#include "twostar/history.h"
#include "twostar/storage.h"
#include "twostar/pages/texts.h"

namespace twostar::pages {

// The reason a reader or store gave, in Chinese ("期号有25位；最多20位"), as
// this page shows it: readableReason with the problem before the path, the
// path shortened in the middle to about kShownPathChars characters.
std::string reasonText(std::string_view reason);
inline constexpr std::size_t kShownPathChars = 40;
// `text` cut to at most `maxChars` characters by putting "…" in its middle.
std::string elideMiddle(std::string_view text, std::size_t maxChars);

// The state of the kept history: "已保存120期，最新：2026123 358（号码58）",
// or the hint shown while there is none.
std::string historyStateText(std::span<const Draw> history);
// Why the kept history could not be read at start.
std::string keptHistoryUnreadableText(std::string_view reason);
// The unreadable lines as listed: "第3行：<reason>" each, then
// "……另有5行无法读取" when more were found than listed.
std::vector<std::string> lineErrorTexts(const HistoryParse& parse);
// The report of an import: "读入120期，3行无法读取（见下表）。" with what was
// replaced, skipped or turned round; or, when nothing was kept,
// "没有导入，原有历史不变：" and the reason.
std::string importReportText(const HistoryStore::Import& import);
// The report of an export of `draws` draws to `file`.
std::string exportReportText(std::size_t draws, std::string_view file);

inline constexpr std::string_view kImportingText = "正在读取……";
inline constexpr std::string_view kNothingPastedText = "先把开奖历史粘贴到框里，每行一期。";
inline constexpr std::string_view kExportFailedText = "导出失败：";
inline constexpr std::string_view kImportCaption = "导入开奖历史";
inline constexpr std::string_view kExportCaption = "导出开奖历史";
inline constexpr std::string_view kExportSuggested = "开奖历史.txt";

// The page's controls: the name each toolkit gives a control (what tests
// and tools find it by) and its caption.
namespace history_controls {
inline constexpr std::string_view kPage = "页面历史与回测";
inline constexpr ControlText kHistoryBox{"框开奖历史", "开奖历史"};
inline constexpr ControlText kState{"标签历史状态", ""};
inline constexpr ControlText kPaste{"编辑框粘贴历史", "每行一期，粘贴在这里，例如：\n2026123 3 5 8\n2026124,358"};  // the hint
inline constexpr ControlText kReplace{"复选框替换历史", "替换原有历史（不勾选则合并）"};
inline constexpr ControlText kImportPaste{"按钮导入粘贴", "导入粘贴"};
inline constexpr ControlText kImportFile{"按钮导入历史文件", "导入文件"};
inline constexpr ControlText kExport{"按钮导出历史", "导出"};
inline constexpr ControlText kProgress{"进度导入", ""};
inline constexpr ControlText kCancel{"按钮取消导入", "取消"};
inline constexpr ControlText kReport{"标签导入结果", ""};
inline constexpr ControlText kErrors{"列表错误行", "无法读取的行：行号和原因"};  // the tool tip
inline constexpr ControlText kBacktestBox{"框回测", "回测"};
inline constexpr ControlText kSourceLabel{"标签回测条件", "条件："};
inline constexpr ControlText kSource{"组合框回测条件", ""};
inline constexpr ControlText kRange{"组合框回测期数", ""};
inline constexpr ControlText kTyped{"数字框回测期数", ""};
inline constexpr ControlText kTypedSpin{"调节回测期数", ""};
inline constexpr ControlText kRun{"按钮回测", "回测"};
inline constexpr ControlText kSummary{"标签回测结果", ""};
inline constexpr ControlText kDraws{"表格回测", ""};
inline constexpr std::string_view kDrawColumns[] = {"期号", "开奖", "号码", "结果"};
inline constexpr ControlText kRows{"表格条件淘汰", "每个参与的条件单独会淘汰多少期的开奖号码，最多的在前"};  // the tool tip
inline constexpr std::string_view kRowColumns[] = {"条件", "单独淘汰", "比例"};
inline constexpr ControlText kPictureBox{"框号码分布", "号码分布"};
inline constexpr ControlText kByMissing{"单选遗漏", "遗漏"};
inline constexpr ControlText kByFrequency{"单选出现次数", "出现次数"};
inline constexpr ControlText kPicture{"图号码分布", ""};
inline constexpr ControlText kPictureNote{"标签号码分布说明", "十位向下，个位向右；出现次数按回测所选的期数计。"};
// The widest texts of the draws table's columns, for their widths.
inline constexpr std::string_view kWidestIssue = "20160613023", kWidestDigits = "0000000", kWidestShare = "100.0%";
}  // namespace history_controls

// A share as a percentage with one decimal ("83.3%"); "-" when `whole` is 0.
std::string percentText(int part, int whole);
// The verdict of one tested draw: "保留", "淘汰：后二胆 严格级", or "淘汰：无条件参与".
std::string drawVerdictText(const BacktestDraw& draw);
// One line about the test of `what` ("当前面板", "方案「早盘」"):
// "当前面板回测100期：保留83期（随机期望 20.5 期），淘汰17期，保留率83.0%；本组条件保留25注。",
// or why nothing was tested.
std::string backtestSummary(const Backtest& backtest, std::string_view what, bool haveHistory);
inline constexpr std::string_view kPanelConditions = "当前面板";
// "方案「早盘」"
std::string setConditionsText(std::string_view setName);
// "方案「早盘」无法读取：<reason>"
std::string setUnreadableText(std::string_view setName, std::string_view reason);

// The choices of draws to test, in the order of the windows' lists: the last
// 30, 50 or 100 draws, all of them, or the last N typed in a box.
inline constexpr std::string_view kRangeChoices[] = {"最近30期", "最近50期", "最近100期", "全部", "最近N期"};
inline constexpr int kTypedRangeChoice = 4;
inline constexpr int kDefaultRangeChoice = 2;
inline constexpr int kDefaultTypedDraws = 200;
inline constexpr int kMaxTypedDraws = 10000000;
// The choice that tests `lastN` draws (all: nothing).
int rangeChoiceOf(std::optional<int> lastN);
// The draws a choice tests, with `typedN` for 最近N期; nothing for all (or an unknown choice).
std::optional<int> lastDrawsOf(int choice, int typedN);

// Whether `row` is marked as one of the rows that removed the most draws
// (none is when no row removed any).
bool removesMost(const Backtest& backtest, const RowRemovals& row);

// The whole set's line under the condition report: "整组：最近50期命中12期
// （24.0%），随机19.0%（期望9.5期）", or that nothing counts, or that there is no history.
std::string setRecordLine(const ConditionRecord& record);
// "37/50期（74.0%）"; "-" without draws.
std::string hitText(int hits, int draws);
// The share of the 100 numbers kept, which is the hit rate of chance: "72.0%".
std::string chanceText(int keeps);

}  // namespace twostar::pages
