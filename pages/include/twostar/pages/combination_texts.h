#pragma once
// Every text of the page "综合缩水" (UTF-8), once for both window toolkits.

#include <string_view>

namespace twostar::pages::combination {

inline constexpr std::string_view kPageTitle = "综合缩水";

// The list of sets to combine, and the result's per-set table.
inline constexpr std::string_view kFromOpened = "组合内";  // a set kept inside an opened combination
inline constexpr std::string_view kUnreadable = "无法读取";
inline constexpr std::string_view kConditionsSuffix = "个条件";
inline constexpr std::string_view kSetColumns[] = {"方案", "结果", "含本次结果"};
inline constexpr std::string_view kSetRemovalColumns[] = {"方案", "单独会淘汰", "参与期数"};
inline constexpr std::string_view kMissRangeLabel = "允许错几个方案：";

// Messages and status lines.
inline constexpr std::string_view kTickSets = "先勾选要综合的方案。";
inline constexpr std::string_view kNoResult = "还没有结果：先综合缩水。";
inline constexpr std::string_view kCopied = "已复制结果。";
inline constexpr std::string_view kClipboardFailed = "无法写入剪贴板。";
inline constexpr std::string_view kHandedToBase = "已把结果作为大底。";
inline constexpr std::string_view kAskName = "组合名称：";
inline constexpr std::string_view kAskOpen = "打开哪个组合？";
inline constexpr std::string_view kNoSaved = "还没有保存的组合。";
inline constexpr std::string_view kCombinationFiles = "组合文件";
inline constexpr std::string_view kTextFiles = "文本文件";
inline constexpr std::string_view kImportCaption = "导入组合";
inline constexpr std::string_view kExportCaption = "导出组合";
inline constexpr std::string_view kExportResultCaption = "导出结果";
inline constexpr std::string_view kWhat = "综合缩水";  // the subject of the back-test's summary

}  // namespace twostar::pages::combination
