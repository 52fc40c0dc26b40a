#pragma once
// The pages' texts, once for every window toolkit (UTF-8).

#include <string_view>

namespace twostar::pages {

// A control of a page: the name tests find it by, its caption (or the grey
// hint of a box), and its tool tip.
struct ControlText {
  std::string_view name;
  std::string_view caption;
  std::string_view toolTip = {};
};

// The tabs of the main window, in their order.
inline constexpr std::string_view kPanelTabTitle = "二星做号";
inline constexpr std::string_view kAnalysisTabTitle = "方案与分析";
inline constexpr std::string_view kHistoryTabTitle = "历史与回测";

// The title of the pages' message boxes.
inline constexpr std::string_view kMessageTitle = "提示";

}  // namespace twostar::pages
