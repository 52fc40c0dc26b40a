#pragma once
// A 10 x 10 picture of the numbers 00..99 (tens down, units across): each
// cell coloured by how long the number has been missing (遗漏) or by how often
// it came in the last draws, with the value in the cell, a legend below, and
// the given numbers (the panel's survivors) outlined. What is shown and
// where comes from the page core's picture.

#include <QFont>
#include <QWidget>

#include "twostar/analysis.h"
#include "twostar/history.h"
#include "twostar/pages/number_picture.h"

namespace twostar::qt {

class NumberGrid : public QWidget {
  Q_OBJECT

 public:
  using Mode = pages::PictureMode;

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
  int scaleTop() const { return picture_.scaleTop; }
  // Where a number's cell is painted.
  QRect cellRect(int number) const;
  // The font of the values in the cells: the widget's, or smaller so that
  // the widest value fits its cell.
  QFont cellFont() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NumberStats stats_{};
  NumberSet outlined_;
  Mode mode_ = Mode::Missing;
  pages::NumberPicture picture_;
};

}  // namespace twostar::qt
