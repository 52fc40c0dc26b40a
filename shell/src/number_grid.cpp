/*
 * A 10 by 10 heat map of the numbers 0 to 99, with number n in row n/10 and column n%10. setStats,
 * setMode and setOutlined each store their argument and schedule a repaint. paintEvent reads that
 * state through value, scaleTop and cellRect and shades each cell from white toward the mode's
 * colour in proportion to its share of the largest value. Outlined numbers get a green frame, and
 * a legend below explains the scale and the outline.
 */
#include "twostar/shell/number_grid.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

namespace twostar {

namespace {
constexpr int kHead = 16;    // the row and column headings
constexpr int kLegend = 44;  // the legend below the cells
}  // namespace

NumberGrid::NumberGrid(QWidget* parent) : QWidget(parent) {
  setObjectName("图号码分布");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void NumberGrid::setStats(const NumberStats& stats) {
  stats_ = stats;
  update();
}

void NumberGrid::setMode(Mode mode) {
  mode_ = mode;
  update();
}

void NumberGrid::setOutlined(const NumberSet& numbers) {
  outlined_ = numbers;
  update();
}

int NumberGrid::value(int number) const {
  // -1 means there is no value: no draws yet, or a number outside 0..99. paintEvent draws such a
  // cell as "-" with share 0.
  if (stats_.drawCount == 0 || number < 0 || number > 99) return -1;
  const auto i = static_cast<std::size_t>(number);
  return mode_ == Mode::Missing ? stats_.missing[i] : stats_.frequency[i];
}

// Starting at 1 keeps the division in paintEvent away from zero. With no draws, every value is -1,
// so top stays 1.
int NumberGrid::scaleTop() const {
  int top = 1;
  for (int n = 0; n < 100; ++n) top = std::max(top, value(n));
  return top;
}

// This is the largest side that fits ten cells both ways after the headings and the legend, and it
// is never below 12. For a 257 by 301 widget, (257-17)/10 and (301-16-44-1)/10 are both 24.
int NumberGrid::cellSize() const {
  return std::max(12, std::min((width() - kHead - 1) / 10, (height() - kHead - kLegend - 1) / 10));
}

QRect NumberGrid::cellRect(int number) const {
  const int s = cellSize();
  // With s = 24, number 37 lands at x = 16 + 7*24 = 184 and y = 16 + 3*24 = 88.
  return {kHead + (number % 10) * s, kHead + (number / 10) * s, s, s};
}

QSize NumberGrid::sizeHint() const { return {kHead + 10 * 24 + 1, kHead + 10 * 24 + kLegend + 1}; }
QSize NumberGrid::minimumSizeHint() const { return {kHead + 10 * 20 + 1, kHead + 10 * 20 + kLegend + 1}; }

QColor NumberGrid::colourOf(double share) const {
  // Missing long is hot (red); coming often is deep blue.
  const QColor far = mode_ == Mode::Missing ? QColor(214, 48, 39) : QColor(33, 102, 172);
  const QColor near(255, 255, 255);
  // Each channel is linear in share and rounded. For a = 255, b = 33 and share 0.5 it gives 144.
  auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  return {mix(near.red(), far.red()), mix(near.green(), far.green()), mix(near.blue(), far.blue())};
}

void NumberGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  const int s = cellSize();
  QFont small = font();
  p.setFont(small);
  p.setPen(palette().color(QPalette::Text));
  for (int d = 0; d < 10; ++d) {
    p.drawText(QRect(kHead + d * s, 0, s, kHead), Qt::AlignCenter, QString::number(d));
    p.drawText(QRect(0, kHead + d * s, kHead, s), Qt::AlignCenter, QString::number(d));
  }
  const int top = scaleTop();
  for (int n = 0; n < 100; ++n) {
    const QRect cell = cellRect(n);
    const int v = value(n);
    // share stays within 0..1, because top is at least every value.
    const double share = v < 0 ? 0.0 : static_cast<double>(v) / top;
    p.fillRect(cell, colourOf(share));
    p.setPen(QColor(200, 200, 200));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    // Darker cells, those past 0.55 of the scale, get white text.
    p.setPen(share > 0.55 ? Qt::white : Qt::black);
    p.drawText(cell, Qt::AlignCenter, v < 0 ? QString("-") : QString::number(v));
  }
  // Survivors on top, so that no neighbour's grid line covers the outline.
  for (int n = 0; n < 100; ++n) {
    if (!isOutlined(n)) continue;
    p.setPen(QPen(QColor(0, 140, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cellRect(n).adjusted(1, 1, -1, -1));
  }

  // Legend: the scale, then what the outline means.
  const int y = kHead + 10 * s + 6;
  // The bar is at least 60 pixels wide; with s = 24 it is 150.
  const int barWidth = std::max(60, 10 * s - 90);
  const QString what = mode_ == Mode::Missing ? QString("遗漏期数")
                                              : QString("最近%1期出现次数").arg(stats_.window);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(kHead, y, 10 * s, 16), Qt::AlignLeft | Qt::AlignVCenter, what);
  QLinearGradient g(kHead, 0, kHead + barWidth, 0);
  g.setColorAt(0, colourOf(0));
  g.setColorAt(1, colourOf(1));
  const QRect bar(kHead, y + 19, barWidth, 12);
  p.fillRect(bar, g);
  p.setPen(QColor(160, 160, 160));
  p.drawRect(bar.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(kHead, y + 31, 30, 13), Qt::AlignLeft | Qt::AlignVCenter, "0");
  // With no draws, top is only the placeholder 1, so "-" is shown instead.
  p.drawText(QRect(kHead + barWidth - 40, y + 31, 40, 13), Qt::AlignRight | Qt::AlignVCenter,
             stats_.drawCount == 0 ? QString("-") : QString::number(top));
  const QRect mark(kHead + barWidth + 10, y + 19, 12, 12);
  p.setPen(QPen(QColor(0, 140, 0), 2));
  p.drawRect(mark);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(mark.right() + 4, y + 16, 10 * s - barWidth - 24, 18), Qt::AlignLeft | Qt::AlignVCenter,
             "面板结果");
}

}  // namespace twostar
