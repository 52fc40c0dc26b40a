#pragma once
// UTF-8 to GBK for the texts written for older betting tools: ASCII, and the
// Chinese characters and punctuation of the bet lists' captions and lines.

#include <optional>
#include <string>
#include <string_view>

namespace twostar {

struct GbkText {
  std::optional<std::string> bytes;  // nothing when a character cannot be written
  std::string unencodable;           // then that character (UTF-8), or the bad bytes
};
GbkText utf8ToGbk(std::string_view utf8);

}  // namespace twostar
