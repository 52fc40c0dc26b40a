/*
 * Shows a trend chart of one attribute over the most recent draws and lets a click on a value add
 * it to, or remove it from, the panel's conditions. setHistory, chooseAttribute and chooseRange
 * each store their choice and then call show, which rebuilds the chart and sends its columns, the
 * statistics and a status line to the view; lines then serves rows of that chart on demand. The
 * conditions live in the panel, so valueIsIn and valueClicked read and write them there, and a
 * click is refused while a run is going.
 */
#include "twostar/pages/trend_presenter.h"

#include <algorithm>

#include "twostar/panel/panel.h"
#include "twostar/value_toggle.h"

namespace twostar::pages {

TrendPresenter::TrendPresenter(TrendView& view, panel::Panel& panel) : view_(view), panel_(panel) {}

void TrendPresenter::setHistory(std::vector<Draw> draws) {
  chart_.reset();  // it refers to the old draws
  draws_ = std::move(draws);
  show();
}

void TrendPresenter::chooseAttribute(Attribute attribute) {
  attribute_ = attribute;
  show();
}

void TrendPresenter::chooseRange(int choice, int typedN) {
  // The last choice stands for the typed count, which is kept at least 1; any other choice indexes
  // kTrendRangeChoices. A typed count stays stored when another choice is picked.
  range_ = std::clamp(choice, 0, kTrendTypedRange);
  if (range_ == kTrendTypedRange) typedN_ = std::max(typedN, 1);
  show();
}

void TrendPresenter::show() {
  const int wanted = range_ == kTrendTypedRange ? typedN_ : kTrendRangeChoices[range_];
  // The shown count is the smaller of the wanted count and the history size: with 100 wanted and
  // 30 draws, 30 are shown.
  shown_ = std::min(wanted, static_cast<int>(draws_.size()));
  chart_.emplace(draws_, attribute_);
  view_.showChart(valueTextsOf(attribute_), shown_);
  view_.showStatistics(attributeStatistics(draws_, attribute_, shown_).values);
  if (draws_.empty()) {
    view_.showStatus(std::string(kNoTrendHistory), false);
  } else {
    view_.showStatus(std::string(attributeName(attribute_)) + "走势：最近" + std::to_string(shown_) + "期（共" +
                         std::to_string(draws_.size()) + "期）；点列头或下方统计格，把该值加入条件，再点一次取消。",
                     false);
  }
}

std::vector<TrendLine> TrendPresenter::lines(int first, int count) {
  std::vector<TrendLine> out;
  if (!chart_) return out;
  // Shown rows are the newest ones, so chart row indexes start after the older draws: with 50
  // draws and 30 shown, offset is 20, and a request for first 25, count 10 is cut to 5 rows, chart
  // rows 45 to 49.
  const int offset = static_cast<int>(draws_.size()) - shown_;
  first = std::clamp(first, 0, shown_);
  count = std::clamp(count, 0, shown_ - first);
  for (TrendRow& row : chart_->rows(offset + first, count)) {
    const Draw& d = draws_[static_cast<std::size_t>(row.index)];
    out.push_back({d.issue.empty() ? "-" : d.issue, d.digits, row.value, std::move(row.cells)});
  }
  return out;
}

bool TrendPresenter::valueIsIn(int value) {
  return twostar::valueIsIn(panel_.conditions(), attribute_, value);
}

void TrendPresenter::valueClicked(int value) {
  // Values outside the attribute's range are ignored silently.
  if (value < 0 || value >= valueCountOf(attribute_)) return;
  if (panel_.isRunning()) {
    view_.showStatus("正在做号，稍后再点。", true);
    return;
  }
  // A copy is edited and given back to the panel only when the toggle changed it; the status is
  // shown as a warning when nothing changed.
  Conditions c = panel_.conditions();
  const ValueToggle toggle = toggleValue(c, attribute_, value);
  if (toggle.changed) panel_.setConditions(c);
  view_.showStatus(toggleText(toggle, attribute_, value), !toggle.changed);
}

}  // namespace twostar::pages
