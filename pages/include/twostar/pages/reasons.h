#pragma once
// The reasons that the condition-file reader, the set store and the file
// helpers give (one English line each), said in Chinese for the pages. Key
// paths, file names, set names and quoted excerpts stay as they are; a reason
// not known here is shown as given. Every page says reasons through here.

#include <string>
#include <string_view>

namespace twostar::pages {

enum class ReasonLayout {
  // "x.json：无法读取：文件不存在": a path as given, then its problem.
  pathFirst,
  // "文件不存在：x.json": the problem first so that it shows whole, a path
  // after it shortened in the middle (see elideMiddle), in shorter wording.
  problemFirst,
};

std::string readableReason(std::string_view reason, ReasonLayout layout = ReasonLayout::pathFirst);

}  // namespace twostar::pages
