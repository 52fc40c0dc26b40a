#include "twostar/qt/number_grid.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

namespace twostar::qt {

namespace {
constexpr int kHead = 16;    // the row and column headings
constexpr int kLegend = 44;  // the legend below the cells

QColor colour(PictureColour c) { return {c.red, c.green, c.blue}; }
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
  if (number < 0 || number > 99) return -1;
  return numberPicture(stats_, mode_).cells[static_cast<std::size_t>(number)].value;
}

int NumberGrid::scaleTop() const { return numberPicture(stats_, mode_).scaleTop; }

int NumberGrid::cellSize() const {
  return std::max(12, std::min((width() - kHead - 1) / 10, (height() - kHead - kLegend - 1) / 10));
}

QRect NumberGrid::cellRect(int number) const {
  const int s = cellSize();
  return {kHead + (number % 10) * s, kHead + (number / 10) * s, s, s};
}

QSize NumberGrid::sizeHint() const { return {kHead + 10 * 24 + 1, kHead + 10 * 24 + kLegend + 1}; }
QSize NumberGrid::minimumSizeHint() const { return {kHead + 10 * 20 + 1, kHead + 10 * 20 + kLegend + 1}; }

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
  const NumberPicture picture = numberPicture(stats_, mode_);
  for (int n = 0; n < 100; ++n) {
    const QRect cell = cellRect(n);
    const PictureCell& c = picture.cells[static_cast<std::size_t>(n)];
    p.fillRect(cell, colour(c.fill));
    p.setPen(colour(kPictureGridLine));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    p.setPen(c.lightText ? Qt::white : Qt::black);
    p.drawText(cell, Qt::AlignCenter, QString::fromStdString(c.text));
  }
  // Survivors on top, so that no neighbour's grid line covers the outline.
  for (int n = 0; n < 100; ++n) {
    if (!isOutlined(n)) continue;
    p.setPen(QPen(colour(kPictureOutline), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cellRect(n).adjusted(1, 1, -1, -1));
  }

  // Legend: the scale, then what the outline means.
  const int y = kHead + 10 * s + 6;
  const int barWidth = std::max(60, 10 * s - 90);
  const QString what = QString::fromStdString(picture.legend);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(kHead, y, 10 * s, 16), Qt::AlignLeft | Qt::AlignVCenter, what);
  QLinearGradient g(kHead, 0, kHead + barWidth, 0);
  g.setColorAt(0, colour(picture.low));
  g.setColorAt(1, colour(picture.high));
  const QRect bar(kHead, y + 19, barWidth, 12);
  p.fillRect(bar, g);
  p.setPen(QColor(160, 160, 160));
  p.drawRect(bar.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(kHead, y + 31, 30, 13), Qt::AlignLeft | Qt::AlignVCenter, "0");
  p.drawText(QRect(kHead + barWidth - 40, y + 31, 40, 13), Qt::AlignRight | Qt::AlignVCenter,
             QString::fromStdString(picture.topText));
  const QRect mark(kHead + barWidth + 10, y + 19, 12, 12);
  p.setPen(QPen(colour(kPictureOutline), 2));
  p.drawRect(mark);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(mark.right() + 4, y + 16, 10 * s - barWidth - 24, 18), Qt::AlignLeft | Qt::AlignVCenter,
             "面板结果");
}

}  // namespace twostar::qt
