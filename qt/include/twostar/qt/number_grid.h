#pragma once
// A 10 x 10 picture of the numbers 00..99 (tens down, units across): each
// cell coloured by how long the number has been missing (遗漏) or by how often
// it came in the last draws, with the value in the cell, a legend below, and
// the given numbers (the panel's survivors) outlined.

#include <QWidget>

#include "twostar/analysis.h"
#include "twostar/history.h"
#include "twostar/pages/history_texts.h"
#include "twostar/pages/number_picture.h"

namespace twostar::qt {

// The page's texts and picture, from the page core.
using ::twostar::pages::backtestSummary;
using ::twostar::pages::drawVerdictText;
using ::twostar::pages::historyStateText;
using ::twostar::pages::importReportText;
using ::twostar::pages::kRangeChoices;
using ::twostar::pages::kTypedRangeChoice;
using ::twostar::pages::lastDrawsOf;
using ::twostar::pages::lineErrorTexts;
using ::twostar::pages::percentText;
using ::twostar::pages::rangeChoiceOf;
using ::twostar::pages::removesMost;
using ::twostar::pages::numberPicture;
using ::twostar::pages::NumberPicture;
using ::twostar::pages::PictureCell;
using ::twostar::pages::PictureColour;
using ::twostar::pages::PictureMode;
using ::twostar::pages::pictureColour;
using ::twostar::pages::kPictureGridLine;
using ::twostar::pages::kPictureOutline;

class NumberGrid : public QWidget {
  Q_OBJECT

 public:
  using Mode = PictureMode;

  explicit NumberGrid(QWidget* parent = nullptr);

  void setStats(const NumberStats& stats);
  void setMode(Mode mode);
  void setOutlined(const NumberSet& numbers);

  Mode mode() const { return mode_; }
  const NumberStats& stats() const { return stats_; }
  // The value shown in a number's cell; -1 while there is no history.
  int value(int number) const;
  bool isOutlined(int number) const { return outlined_.test(static_cast<std::size_t>(number)); }
  // The largest value of the picture (the top of the legend), at least 1.
  int scaleTop() const;
  // Where a number's cell is painted.
  QRect cellRect(int number) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int cellSize() const;

  NumberStats stats_{};
  NumberSet outlined_;
  Mode mode_ = Mode::Missing;
};

}  // namespace twostar::qt
