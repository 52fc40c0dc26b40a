#pragma once
// The reasons that the condition-file reader, the set store and the file
// helpers give (one English line each), said in Chinese for the pages. Key
// paths, file names, set names and quoted excerpts stay as they are; a reason
// not known here is shown as given.

#include <string>
#include <string_view>

namespace twostar::pages {

std::string readableReason(std::string_view reason);

}  // namespace twostar::pages
