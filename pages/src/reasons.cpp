#include "twostar/pages/reasons.h"

#include <array>
#include <optional>
#include <vector>

#include "twostar/pages/history_texts.h"

namespace twostar::pages {

namespace {

// A reason's English form and its Chinese ones. In the English form "{}"
// stands for a part of the reason (a path, a name, a number, a quoted
// excerpt) and "{t}" for a part that is itself a reason. In a Chinese form
// "{}" puts a part as it is, "{t}" puts it said in Chinese and "{p}" puts a
// path, shortened in the middle when the problem comes first; the parts come
// in order unless a hole names one ("{p1}" is the first part).
// `problemFirst` is the shorter form for ReasonLayout::problemFirst, where
// a file's problem comes before its path; without one, `chinese` serves both.
struct Wording {
  std::string_view english;
  std::string_view chinese;
  std::string_view problemFirst = {};
};

// Longer and more particular forms first: the first form that matches the
// whole reason is used.
constexpr std::array kWordings = {
    // The history store: before the files, whose reasons it wraps.
    Wording{"the history is not kept: it would be larger than {} MiB", "历史没有保存：会大于{} MiB"},
    Wording{"the history is not kept: {t}", "历史没有保存：{t}"},
    Wording{"the kept history cannot be read, so nothing is added to it: {t}", "保存的历史无法读取，没有合并：{t}"},
    Wording{"the kept history cannot be read: {t}", "保存的历史无法读取：{t}"},
    // One line of a history, and a whole text of draws.
    Wording{"not UTF-8 text (save the file as UTF-8)", "不是UTF-8文本（请把文件另存为UTF-8）"},
    Wording{"no draw: the line holds no number", "这一行没有号码"},
    Wording{"only one number of {} digits: a 期号 without a draw?", "只有一个{}位的数：是没有开奖号码的期号吗？"},
    Wording{"the draw must be one run of digits or single digits; after the 期号 come {} numbers, not all single digits",
            "开奖号码应是一串数字或几个一位数；期号后面有{}个数，不全是一位数"},
    Wording{"期号 of {} digits; at most {}", "期号有{}位；最多{}位"},
    Wording{"a draw of {} digits; {} to {} expected", "开奖号码有{}位；应为{}到{}位"},
    Wording{"a draw of {} digit; {} to {} expected", "开奖号码有{}位；应为{}到{}位"},
    Wording{"the text is {} MiB; at most {} MiB is read", "文本有{} MiB；最多读入{} MiB"},
    Wording{"no draws: the text is empty", "没有开奖号码：内容是空的"},
    Wording{"no line could be read as a draw ({} unreadable)", "没有一行能读成开奖号码（{}行无法读取）"},
    Wording{"draw {} is not a valid draw", "第{}期不是有效的开奖号码"},
    Wording{"期号 {} appears twice", "期号{}出现了两次"},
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
    Wording{"{}: cannot be written: {t}", "{}：无法写入：{t}", "无法写入（{2}）：{p1}"},
    Wording{"{}: cannot be read: no such file", "{}：无法读取：文件不存在", "文件不存在：{p}"},
    Wording{"{}: cannot be read: No such file or directory", "{}：无法读取：文件或文件夹不存在", "文件不存在：{p}"},
    Wording{"{}: cannot be read: {t}", "{}：无法读取：{t}", "无法读取（{2}）：{p1}"},
    Wording{"{}: cannot be read", "{}：无法读取", "无法读取：{p}"},
    Wording{"{}: is a folder, not a file", "{}：是文件夹，不是文件", "这是文件夹，不是文件：{p}"},
    Wording{"{}: is not a regular file (a pipe, device or socket)", "{}：不是普通文件（是管道、设备或套接字）",
            "不是普通文件（是管道、设备或套接字）：{p}"},
    Wording{"{}: another program is writing here; nothing was written, try again",
            "{}：另一个程序正在这里写入；没有写入任何内容，请再试一次", "另一个程序正在写入，没有保存，请再试一次：{p}"},
    Wording{"cancelled: nothing was imported", "已取消，没有导入", "已取消"},
    Wording{"cancelled", "已取消"},
    Wording{"{}: is {}; at most {} is read", "{}：有 {}，最多读取 {}", "文件有{2}，最多读入{3}：{p1}"},
    Wording{"{}: is larger than {}; not read", "{}：超过 {}，没有读取", "文件大于{2}，没有读入：{p1}"},
    Wording{"no such file", "文件不存在"},
    Wording{"UTF-16 text; save it as UTF-8", "这是 UTF-16 文本，请另存为 UTF-8", "是UTF-16文本；请另存为UTF-8"},
    Wording{"binary data (a NUL byte at byte {}), not a text of draws", "这是二进制数据（第 {} 字节是 NUL），不是开奖历史",
            "是二进制数据（第{}个字节是NUL），不是开奖历史"},
    Wording{"binary data (a NUL byte at byte {})", "这是二进制数据（第 {} 字节是 NUL）", "是二进制数据（第{}个字节是NUL），不是开奖历史"},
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

// How a hole puts its part.
enum class Hole { kept, translated, path };

struct Piece {
  bool literal;
  Hole hole;
  std::size_t part;  // 1-based when the hole names its part, else 0
  std::string_view text;
};

std::vector<Piece> piecesOf(std::string_view form) {
  std::vector<Piece> pieces;
  while (!form.empty()) {
    const std::size_t at = form.find('{');
    std::size_t end = at == std::string_view::npos ? at : form.find('}', at);
    Hole hole = Hole::kept;
    std::size_t part = 0;
    if (end != std::string_view::npos) {
      std::string_view inside = form.substr(at + 1, end - at - 1);
      if (!inside.empty() && (inside[0] == 't' || inside[0] == 'p')) {
        hole = inside[0] == 't' ? Hole::translated : Hole::path;
        inside.remove_prefix(1);
      }
      if (inside.size() == 1 && inside[0] >= '1' && inside[0] <= '9') {
        part = static_cast<std::size_t>(inside[0] - '0');
      } else if (!inside.empty()) {
        // Braces that are not a hole ("{…}") are text.
        pieces.push_back({true, Hole::kept, 0, form.substr(0, at + 1)});
        form.remove_prefix(at + 1);
        continue;
      }
    }
    if (end == std::string_view::npos) {
      pieces.push_back({true, Hole::kept, 0, form});
      break;
    }
    if (at > 0) pieces.push_back({true, Hole::kept, 0, form.substr(0, at)});
    pieces.push_back({false, hole, part, {}});
    form.remove_prefix(end + 1);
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

std::string said(std::string_view reason, ReasonLayout layout, int depth) {
  if (depth > 8) return std::string(reason);
  for (const Wording& w : kWordings) {
    const std::vector<Piece> english = piecesOf(w.english);
    std::vector<std::string_view> holes;
    if (!match(reason, english, 0, holes)) continue;
    const bool problemFirst = layout == ReasonLayout::problemFirst;
    std::string out;
    std::size_t next = 0;
    for (const Piece& p : piecesOf(problemFirst && !w.problemFirst.empty() ? w.problemFirst : w.chinese)) {
      if (p.literal) {
        out += p.text;
        continue;
      }
      const std::size_t index = p.part > 0 ? p.part - 1 : next++;
      if (index >= holes.size()) continue;
      const std::string_view part = holes[index];
      if (p.hole == Hole::translated) {
        out += said(part, layout, depth + 1);
      } else if (p.hole == Hole::path && problemFirst) {
        out += elideMiddle(part, kShownPathChars);
      } else {
        out += part;
      }
    }
    return out;
  }
  return std::string(reason);
}

}  // namespace

std::string readableReason(std::string_view reason, ReasonLayout layout) { return said(reason, layout, 0); }

}  // namespace twostar::pages
