#include "twostar/pages/reasons.h"

#include <array>
#include <optional>
#include <vector>

namespace twostar::pages {

namespace {

// A reason's English form and its Chinese one. In the English form "{}"
// stands for a part kept as it is (a path, a name, a number, a quoted
// excerpt) and "{t}" for a part that is itself a reason; the Chinese form
// takes the parts in the same order.
struct Wording {
  std::string_view english;
  std::string_view chinese;
};

// Longer and more particular forms first: the first form that matches the
// whole reason is used.
constexpr std::array kWordings = {
    // The condition-file reader.
    Wording{"is not valid UTF-8 JSON: {t}", "不是有效的 UTF-8 JSON：{t}"},
    Wording{"line {}, column {}: {t}", "第{}行第{}列：{t}"},
    Wording{"unexpected end of input; expected a value", "内容提前结束，缺少一个值"},
    Wording{"unexpected end of input in a string", "字符串没有结束"},
    Wording{"unexpected {t} after the document", "文档结束后还有 {t}"},
    Wording{"unexpected {t}; expected a value", "此处应为一个值，却是 {t}"},
    Wording{"expected a digit after the decimal point, found {t}", "小数点后应为数字，却是 {t}"},
    Wording{"expected a digit in the exponent, found {t}", "指数中应为数字，却是 {t}"},
    Wording{"expected a key string, found {t}", "此处应为带引号的键名，却是 {t}"},
    Wording{"expected {t}, found {t}", "此处应为 {t}，却是 {t}"},
    Wording{"control character {} in a string must be escaped", "字符串中的控制字符 {} 必须转义"},
    Wording{"invalid UTF-8 byte {} in a string", "字符串中有无效的 UTF-8 字节 {}"},
    Wording{"lone low surrogate in a \\u escape", "\\u 转义中有单独的低位代理"},
    Wording{"high surrogate without its low half", "高位代理缺少低位的一半"},
    Wording{"incomplete \\u escape", "\\u 转义不完整"},
    Wording{"invalid \\u escape", "\\u 转义无效"},
    Wording{"invalid escape {} in a string", "字符串中的转义 {} 无效"},
    Wording{"a number may not have leading zeros", "数字不能以 0 开头"},
    Wording{"number {} is too large", "数字 {} 太大"},
    Wording{"is nested too deeply", "嵌套太深"},
    Wording{"appears more than once", "出现了不止一次"},
    Wording{"has more than {} keys", "键多于 {} 个"},
    Wording{"has more than {} elements", "元素多于 {} 个"},
    Wording{"must be an object", "必须是对象 {…}"},
    Wording{"is not a known key", "不是认识的键"},
    Wording{"must be true or false", "必须是 true 或 false"},
    Wording{"must be a string", "必须是字符串"},
    Wording{"must be \"keep\" or \"kill\"", "必须是 \"keep\"（留）或 \"kill\"（删）"},
    Wording{"must be an integer from 0 to {}", "必须是 0 到 {} 的整数"},
    Wording{"must be an array of exactly {} booleans", "必须是正好 {} 个 true 或 false 的数组"},
    Wording{"must be an array of row objects", "必须是由行对象组成的数组"},
    Wording{"has {} rows; at most {}", "有 {} 行，最多 {} 行"},
    // The set store.
    Wording{"the name is empty", "名称是空的"},
    Wording{"the name is longer than {} bytes", "名称超过 {} 字节"},
    Wording{"the name is not UTF-8 text", "名称不是 UTF-8 文字"},
    Wording{"the name holds a control character", "名称含有控制字符"},
    Wording{"a set named {} exists", "已经有名为「{}」的方案"},
    Wording{"no set named {}", "没有名为「{}」的方案"},
    Wording{"cannot rename {}: {t}", "无法重命名「{}」：{t}"},
    Wording{"cannot delete {}: {t}", "无法删除「{}」：{t}"},
    // Files.
    Wording{"{}: cannot be made: {t}", "{}：无法创建：{t}"},
    Wording{"{}: cannot be written: {t}", "{}：无法写入：{t}"},
    Wording{"{}: cannot be read: {t}", "{}：无法读取：{t}"},
    Wording{"{}: cannot be read", "{}：无法读取"},
    Wording{"{}: is a folder, not a file", "{}：是文件夹，不是文件"},
    Wording{"{}: is not a regular file (a pipe, device or socket)", "{}：不是普通文件（是管道、设备或套接字）"},
    Wording{"{}: another program is writing here; nothing was written, try again", "{}：另一个程序正在这里写入；没有写入任何内容，请再试一次"},
    Wording{"cancelled: nothing was imported", "已取消，没有导入"},
    Wording{"{}: is {}; at most {} is read", "{}：有 {}，最多读取 {}"},
    Wording{"{}: is larger than {}; not read", "{}：超过 {}，没有读取"},
    Wording{"no such file", "文件不存在"},
    Wording{"UTF-16 text; save it as UTF-8", "这是 UTF-16 文本，请另存为 UTF-8"},
    Wording{"binary data (a NUL byte at byte {})", "这是二进制数据（第 {} 字节是 NUL）"},
    // A key path or a file before its reason.
    Wording{"(top level): {t}", "（顶层）：{t}"},
    Wording{"{}: {t}", "{}：{t}"},
    // Parts of the reader's reasons.
    Wording{"end of input", "内容结尾"},
    Wording{"'{}' or '{}'", "'{}' 或 '{}'"},
    // The system's own messages, where they are common.
    Wording{"No such file or directory", "文件或文件夹不存在"},
    Wording{"Permission denied", "没有权限"},
    Wording{"Read-only file system", "文件系统只读"},
    Wording{"No space left on device", "磁盘已满"},
    Wording{"The system cannot find the file specified.", "文件不存在"},
    Wording{"The system cannot find the path specified.", "文件夹不存在"},
    Wording{"Access is denied.", "没有权限"},
};

struct Piece {
  bool literal;
  bool translated;
  std::string_view text;
};

std::vector<Piece> piecesOf(std::string_view form) {
  std::vector<Piece> pieces;
  while (!form.empty()) {
    const std::size_t at = form.find('{');
    const bool hole = at != std::string_view::npos && (form.substr(at, 2) == "{}" || form.substr(at, 3) == "{t}");
    if (!hole) {
      pieces.push_back({true, false, form});
      break;
    }
    if (at > 0) pieces.push_back({true, false, form.substr(0, at)});
    const bool translated = form[at + 1] == 't';
    pieces.push_back({false, translated, {}});
    form.remove_prefix(at + (translated ? 3 : 2));
  }
  return pieces;
}

// Matches `text` whole against pieces[from..]; fills the holes, leftmost
// shortest first.
bool match(std::string_view text, const std::vector<Piece>& pieces, std::size_t from, std::vector<std::string_view>& holes) {
  if (from == pieces.size()) return text.empty();
  const Piece& p = pieces[from];
  if (p.literal) {
    return text.starts_with(p.text) && match(text.substr(p.text.size()), pieces, from + 1, holes);
  }
  // A hole takes at least one byte: up to the next literal's occurrence, or all that is left.
  if (from + 1 == pieces.size()) {
    if (text.empty()) return false;
    holes.push_back(text);
    return true;
  }
  const std::string_view next = pieces[from + 1].text;
  for (std::size_t at = text.find(next, 1); at != std::string_view::npos; at = text.find(next, at + 1)) {
    holes.push_back(text.substr(0, at));
    if (match(text.substr(at), pieces, from + 1, holes)) return true;
    holes.resize(holes.size() - 1);
  }
  return false;
}

std::string said(std::string_view reason, int depth) {
  if (depth > 8) return std::string(reason);
  for (const Wording& w : kWordings) {
    const std::vector<Piece> english = piecesOf(w.english);
    std::vector<std::string_view> holes;
    if (!match(reason, english, 0, holes)) continue;
    std::string out;
    std::size_t hole = 0;
    for (const Piece& p : piecesOf(w.chinese)) {
      if (p.literal) {
        out += p.text;
      } else if (hole < holes.size()) {
        out += p.translated ? said(holes[hole], depth + 1) : std::string(holes[hole]);
        ++hole;
      }
    }
    return out;
  }
  return std::string(reason);
}

}  // namespace

std::string readableReason(std::string_view reason) { return said(reason, 0); }

}  // namespace twostar::pages
