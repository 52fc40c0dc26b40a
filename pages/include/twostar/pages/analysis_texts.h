#pragma once
// Every text of the page "方案与分析", once for both window toolkits: the
// names (object names, as tests and screen readers find the controls),
// captions and tool tips of its controls, and its messages (UTF-8).

#include <array>
#include <string>
#include <string_view>
#include "twostar/pages/texts.h"

namespace twostar::pages {

// A control of a page: its name, its caption (empty for boxes and lists) and
// its tool tip (empty for none).

namespace analysis {

inline constexpr std::string_view kPageName = "页面方案与分析";

// Condition sets (方案).
inline constexpr ControlText kSetsGroup{"框方案", "方案"};
inline constexpr ControlText kSetsList{"列表方案", ""};
inline constexpr std::array<std::string_view, 3> kSetsColumns = {"名称", "保存时间", "条件"};
inline constexpr ControlText kSaveSet{"按钮保存方案", "保存", "把面板存为方案（Ctrl+S）"};
inline constexpr ControlText kOpenSet{"按钮打开方案", "打开", "把选中的方案填入面板（Ctrl+O）"};
inline constexpr ControlText kRenameSet{"按钮重命名方案", "重命名"};
inline constexpr ControlText kRemoveSet{"按钮删除方案", "删除"};
inline constexpr ControlText kImportSet{"按钮导入方案", "导入文件"};
inline constexpr ControlText kExportSet{"按钮导出方案", "导出文件"};
inline constexpr ControlText kSetsStatus{"标签方案状态", ""};
// The third column: how many conditions take part, or that the file is refused.
inline constexpr std::string_view kConditionsTip = "参与缩水的条件数";
inline constexpr std::string_view kUnreadable = "无法读取";

// The condition report.
inline constexpr ControlText kReportGroup{"框条件报告", "条件报告"};
inline constexpr ControlText kReportTable{"表格条件报告", "", "红色：单独保留号码最少的条件，最容易错杀"};
inline constexpr ControlText kLevelsText{"文本级别报告", ""};
inline constexpr ControlText kReportFinal{"标签报告结果", ""};
inline constexpr ControlText kRefreshReport{"按钮刷新报告", "刷新"};
inline constexpr std::string_view kNoLevels = "没有条件参与缩水。";

// One number's verdict.
inline constexpr ControlText kVerdictGroup{"框号码诊断", "号码为何被淘汰"};
inline constexpr ControlText kTypedLabel{"标签诊断号码", "号码："};
inline constexpr ControlText kTypedBox{"编辑框诊断号码", ""};
inline constexpr std::string_view kTypedHint = "如 37 或 7";
inline constexpr ControlText kExplain{"按钮诊断", "诊断"};
inline constexpr ControlText kVerdictText{"文本诊断结果", ""};
inline constexpr std::string_view kTypeANumber = "请输入一个号码：00 到 99，一位数如 7 即 07。";

// The base set (大底).
inline constexpr ControlText kBaseGroup{"框大底", "大底"};
inline constexpr ControlText kBaseBox{"编辑框大底", ""};
inline constexpr std::string_view kBaseHint = "粘贴或导入号码，空格、逗号或换行分隔";
inline constexpr ControlText kImportBase{"按钮导入大底", "导入"};
inline constexpr ControlText kResultAsBase{"按钮结果作大底", "本轮结果作大底"};
inline constexpr ControlText kClearBase{"按钮清空大底", "清空"};
inline constexpr ControlText kBaseLine{"标签大底", ""};
inline constexpr ControlText kIntersection{"编辑框大底交集", ""};
inline constexpr ControlText kLayoutChoice{"组合框导出格式", ""};
inline constexpr std::array<std::string_view, 2> kLayouts = {"空格分隔", "一行一个"};
inline constexpr ControlText kCopyIntersection{"按钮复制交集", "复制"};
inline constexpr ControlText kExportIntersection{"按钮导出交集", "导出"};

// The result box's menu: a number's verdict, or the page to type one in.
std::string explainItem(int number);  // 查看07为何保留或淘汰
inline constexpr std::string_view kExplainOther = "诊断其他号码……";

// Questions and messages of the flows.
inline constexpr std::string_view kNoSelection = "请先在列表中选中一个方案。";
inline constexpr std::string_view kNoSets = "还没有保存的方案：先用“保存”（Ctrl+S）把面板存为方案。";
inline constexpr std::string_view kAskName = "方案名称：";
inline constexpr std::string_view kFirstName = "方案1";
inline constexpr std::string_view kAskNewName = "新名称：";
inline constexpr std::string_view kAskSet = "打开方案：";
inline constexpr std::string_view kImportSetCaption = "导入条件文件";
inline constexpr std::string_view kExportSetCaption = "导出条件文件";
inline constexpr std::string_view kConditionFiles = "条件文件";
inline constexpr std::string_view kTextFiles = "文本文件";
inline constexpr std::string_view kAllFiles = "所有文件";
inline constexpr std::string_view kImportBaseCaption = "导入大底";
inline constexpr std::string_view kExportNumbersCaption = "导出号码";
inline constexpr std::string_view kExportNumbersFile = "大底结果.txt";
inline constexpr std::string_view kNoResult = "本轮还没有结果：先在“二星做号”页做号。";
inline constexpr std::string_view kCopyFailed = "复制失败：剪贴板被其他程序占用，请稍后再试。";

// "「name」" as the pages quote a set's name.
std::string quoted(std::string_view name);
std::string removeQuestion(std::string_view name);    // 删除方案「早盘」吗？
std::string replaceQuestion(std::string_view name);   // 方案「早盘」已经存在，替换它吗？
std::string replaceByImportQuestion(std::string_view name);
std::string nameRefused(std::string_view reason);     // 方案名称不能用：…
std::string saveFailed(std::string_view reason);
std::string renameFailed(std::string_view reason);
std::string removeFailed(std::string_view reason);
std::string importFailed(std::string_view reason);
std::string exportFailed(std::string_view reason);
std::string openFailed(std::string_view name, std::string_view reason);       // 方案「x」无法打开：…
std::string fileRefused(std::string_view fileName, std::string_view reason);  // 文件“x.json”无法导入：…
std::string baseFileRefused(std::string_view reason);                        // 无法读取大底文件：…
std::string saved(std::string_view name);
std::string opened(std::string_view name);
// A set with conditions of the group 扩展, which the window cannot set yet.
std::string openedWithoutExtra(std::string_view name);
std::string renamed(std::string_view from, std::string_view to);
std::string removed(std::string_view name);
std::string exported(std::string_view name, std::string_view file);

}  // namespace analysis
}  // namespace twostar::pages
