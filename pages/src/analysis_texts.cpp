/*
 * Builds the analysis page's Chinese messages by joining fixed wording with the names, reasons and
 * paths passed in, each unchanged. Every helper returns a new UTF-8 string.
 */
#include "twostar/pages/analysis_texts.h"

namespace twostar::pages::analysis {

namespace {

// Parts are appended in order with no separator between them.
std::string join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

}  // namespace

std::string explainItem(int number) {
  // Pads one-digit numbers: 7 gives "07" and 42 gives "42".
  const std::string two = (number < 10 ? "0" : "") + std::to_string(number);
  return join({"查看", two, "为何保留或淘汰"});
}

std::string quoted(std::string_view name) { return join({"「", name, "」"}); }
std::string removeQuestion(std::string_view name) { return join({"删除方案「", name, "」吗？"}); }
std::string replaceQuestion(std::string_view name) { return join({"方案「", name, "」已经存在，替换它吗？"}); }
std::string replaceByImportQuestion(std::string_view name) {
  return join({"方案「", name, "」已经存在，用导入的文件替换它吗？"});
}
std::string nameRefused(std::string_view reason) { return join({"方案名称不能用：", reason}); }
std::string saveFailed(std::string_view reason) { return join({"保存失败：", reason}); }
std::string renameFailed(std::string_view reason) { return join({"重命名失败：", reason}); }
std::string removeFailed(std::string_view reason) { return join({"删除失败：", reason}); }
std::string importFailed(std::string_view reason) { return join({"导入失败：", reason}); }
std::string exportFailed(std::string_view reason) { return join({"导出失败：", reason}); }
std::string openFailed(std::string_view name, std::string_view reason) {
  return join({"方案「", name, "」无法打开：", reason});
}
std::string fileRefused(std::string_view fileName, std::string_view reason) {
  return join({"文件“", fileName, "”无法导入：", reason});
}
std::string baseFileRefused(std::string_view reason) { return join({"无法读取大底文件：", reason}); }
std::string saved(std::string_view name) { return join({"已保存方案「", name, "」"}); }
std::string opened(std::string_view name) { return join({"已打开方案「", name, "」"}); }
std::string openedWithoutExtra(std::string_view name) {
  // The adjacent string literals are one part, not two.
  return join({"已打开方案「", name,
               "」，但其中的扩展条件（012路、大中小、形态、上期相关）本窗口还不能设置，没有带入面板；"
               "方案文件没有改变，命令行 twostar-cli 可以使用它们。"});
}
std::string renamed(std::string_view from, std::string_view to) {
  return join({"方案「", from, "」改名为「", to, "」"});
}
std::string removed(std::string_view name) { return join({"已删除方案「", name, "」"}); }
std::string exported(std::string_view name, std::string_view file) {
  return join({"方案「", name, "」已导出到 ", file});
}

}  // namespace twostar::pages::analysis
