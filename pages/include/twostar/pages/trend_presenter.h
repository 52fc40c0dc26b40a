#pragma once
// The page "走势图" without a window toolkit: choose an attribute and how
// many draws, show one row per draw (期号, the draw, per value the drawn mark
// or the omission) with the lines 出现次数, 当前遗漏 and 最大遗漏 under it,
// and put a clicked value into the panel's matching condition.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/attributes.h"
#include "twostar/history.h"
#include "twostar/statistics.h"

namespace twostar::panel {
class Panel;
}

namespace twostar::pages {

// The chart's choices of draws, in the order of its list; the last one takes a typed N.
inline constexpr std::string_view kTrendRangeTexts[] = {"最近30期", "最近50期", "最近100期", "最近200期", "最近N期"};
inline constexpr int kTrendTypedRange = 4;
inline constexpr std::string_view kTrendStatLines[] = {"出现次数", "当前遗漏", "最大遗漏"};
inline constexpr std::string_view kTrendIssueColumn = "期号";
inline constexpr std::string_view kTrendDrawColumn = "开奖";
inline constexpr std::string_view kNoTrendHistory = "还没有开奖历史：先在「历史与回测」粘贴或导入。";

// One chart row as shown.
struct TrendLine {
  std::string issue;  // "-" for a draw without 期号
  std::string draw;
  int marked = 0;          // the drawn value's column
  std::vector<int> cells;  // per value: 0 for the drawn one, else its omission
};

class TrendView {
 public:
  virtual ~TrendView() = default;
  // The value columns (after 期号 and 开奖) and the number of rows; the view
  // asks TrendPresenter::lines for the rows it shows, as it scrolls.
  virtual void showChart(const std::vector<std::string>& columns, int rowCount) = 0;
  // The three lines under the chart, per value: count, omission, maxOmission.
  virtual void showStatistics(const std::vector<ValueStats>& values) = 0;
  // The line above the chart: the draws shown, what a click changed, or why not.
  virtual void showStatus(const std::string& text, bool failed) = 0;
};

class TrendPresenter {
 public:
  // `panel` receives the clicked values; it must outlive the presenter.
  TrendPresenter(TrendView& view, panel::Panel& panel);
  TrendPresenter(const TrendPresenter&) = delete;  // the chart refers to the presenter's draws
  TrendPresenter& operator=(const TrendPresenter&) = delete;

  // A new kept history (copied); shows the chart again.
  void setHistory(std::vector<Draw> draws);
  void chooseAttribute(Attribute attribute);
  // One of kTrendRangeTexts; `typedN` for the last, at least 1.
  void chooseRange(int choice, int typedN = 0);

  Attribute attribute() const { return attribute_; }
  int shownDraws() const { return shown_; }
  // Rows first..first+count-1 of the chart, oldest first (0 is the oldest
  // draw shown); only these are computed.
  std::vector<TrendLine> lines(int first, int count);
  // A value's column header or statistics cell clicked: the value goes into
  // its condition, or out again; the panel shows it at once.
  void valueClicked(int value);
  // Whether a value is in its condition now (the view may mark its header).
  bool valueIsIn(int value);

 private:
  void show();

  TrendView& view_;
  panel::Panel& panel_;
  std::vector<Draw> draws_;
  Attribute attribute_ = Attribute::Sum;
  int range_ = 0;
  int typedN_ = 30;
  int shown_ = 0;
  std::optional<TrendChart> chart_;
};

}  // namespace twostar::pages
