/*
 * NumberGrid draws a ten-by-ten grid of the numbers 0 to 99, with a digit head for each row and
 * column and a legend below. Each cell's fill, text and text colour come from a picture that
 * pages::numberPicture builds from the current stats and mode. setStats and setMode rebuild that
 * picture and schedule a repaint, while setOutlined only changes which cells get an outline drawn
 * over the picture. The layout is recomputed from the current width and height on every call, so
 * cells and fonts follow the widget's size.
 */
#include "twostar/qt/number_grid.h"

#include "twostar/pages/history_texts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace twostar::qt {

namespace {

using pages::PictureRect;

QColor colour(pages::PictureColour c) { return {c.red, c.green, c.blue}; }
QRect qrect(const PictureRect& r) { return {r.left, r.top, r.width, r.height}; }

}  // namespace

// The picture is built at construction from the default stats and mode, so value() and painting
// have cells before setStats is ever called.
NumberGrid::NumberGrid(QWidget* parent) : QWidget(parent), picture_(pages::numberPicture(stats_, mode_)) {
  // The name is converted with its explicit length, so it does not depend on a terminating null.
  setObjectName(QString::fromUtf8(pages::history_controls::kPicture.name.data(), static_cast<qsizetype>(pages::history_controls::kPicture.name.size())));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void NumberGrid::setStats(const NumberStats& stats) {
  stats_ = stats;
  // Cell fills and texts depend on both stats and mode, so a change to either rebuilds the whole
  // picture; update() only schedules the repaint.
  picture_ = pages::numberPicture(stats_, mode_);
  update();
}

void NumberGrid::setMode(Mode mode) {
  mode_ = mode;
  picture_ = pages::numberPicture(stats_, mode_);
  update();
}

void NumberGrid::setOutlined(const NumberSet& numbers) {
  // Outlines are an overlay drawn in paintEvent, so the picture does not need rebuilding.
  outlined_ = numbers;
  update();
}

int NumberGrid::value(int number) const {
  // Numbers outside 0..99 have no cell; for example value(100) and value(-1) both return -1.
  if (number < 0 || number > 99) return -1;
  return picture_.cells[static_cast<std::size_t>(number)].value;
}

QRect NumberGrid::cellRect(int number) const { return qrect(pages::pictureLayout(width(), height()).cellRect(number)); }

// The pixel size comes from pages::cellTextHeight, which is given the cell size, the font's
// current pixel size and a callback that measures the widest cell text at a trial size.
QFont NumberGrid::cellFont() const {
  const int cell = pages::pictureLayout(width(), height()).cell;
  const QString widest = QString::fromStdString(pages::widestCellText(picture_));
  QFont f = font();
  // QFontInfo reports the pixel size actually used, even when the font was set in points.
  const int normal = QFontInfo(f).pixelSize();
  const int size = pages::cellTextHeight(cell, normal, [&](int pixels) {
    QFont sized = f;
    sized.setPixelSize(pixels);
    return QFontMetrics(sized).horizontalAdvance(widest);
  });
  // The font is only pinned to a pixel size when the result differs, so otherwise it keeps its own
  // sizing.
  if (size != normal) f.setPixelSize(size);
  return f;
}

QSize NumberGrid::sizeHint() const {
  return {pages::pictureWidth(pages::kPicturePreferredCell), pages::pictureHeight(pages::kPicturePreferredCell)};
}
QSize NumberGrid::minimumSizeHint() const {
  return {pages::pictureWidth(pages::kPictureMinimumCell), pages::pictureHeight(pages::kPictureMinimumCell)};
}

void NumberGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  const pages::PictureLayout layout = pages::pictureLayout(width(), height());
  p.setPen(palette().color(QPalette::Text));
  for (int d = 0; d < 10; ++d) {
    p.drawText(qrect(layout.columnHead(d)), Qt::AlignCenter, QString::number(d));
    p.drawText(qrect(layout.rowHead(d)), Qt::AlignCenter, QString::number(d));
  }
  p.setFont(cellFont());
  for (int n = 0; n < 100; ++n) {
    const QRect cell = qrect(layout.cellRect(n));
    const pages::PictureCell& c = picture_.cells[static_cast<std::size_t>(n)];
    p.fillRect(cell, colour(c.fill));
    p.setPen(colour(pages::kPictureGridLine));
    // A one-pixel pen draws a rect one pixel wider and taller than the rect itself, so it is
    // shrunk by one to keep the grid line inside the cell.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    // lightText picks white or black text so the number stays readable on that cell's fill.
    p.setPen(c.lightText ? Qt::white : Qt::black);
    p.drawText(cell, Qt::AlignCenter, QString::fromStdString(c.text));
  }
  p.setFont(font());
  // Survivors on top, so that no neighbour's grid line covers the outline.
  for (int n = 0; n < 100; ++n) {
    if (!isOutlined(n)) continue;
    p.setPen(QPen(colour(pages::kPictureOutline), 2));
    p.setBrush(Qt::NoBrush);
    // The two-pixel pen is centred on the path, so insetting by one keeps the outline within the
    // cell; NoBrush leaves the cell's fill visible.
    p.drawRect(cellRect(n).adjusted(1, 1, -1, -1));
  }

  // Legend: the scale, then what the outline means.
  p.setPen(palette().color(QPalette::Text));
  p.drawText(qrect(layout.legendCaption()), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(picture_.legend));
  const QRect bar = qrect(layout.bar());
  // QRect::right() is left + width - 1, so the gradient ends at right() + 1 to span the bar's full
  // width.
  QLinearGradient g(bar.left(), 0, bar.right() + 1, 0);
  g.setColorAt(0, colour(picture_.low));
  g.setColorAt(1, colour(picture_.high));
  p.fillRect(bar, g);
  p.setPen(colour(pages::kPictureBarFrame));
  p.drawRect(bar.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Text));
  // The low end of the scale is always labelled 0, and the top end takes the picture's own text.
  p.drawText(qrect(layout.barLow()), Qt::AlignLeft | Qt::AlignVCenter, "0");
  p.drawText(qrect(layout.barTop()), Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(picture_.topText));
  p.setPen(QPen(colour(pages::kPictureOutline), 2));
  // The legend's sample uses the same pen as the cell outlines, so it matches them.
  p.drawRect(qrect(layout.outlineMark()));
  p.setPen(palette().color(QPalette::Text));
  p.drawText(qrect(layout.outlineCaption()), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(picture_.outlineText));
}

}  // namespace twostar::qt
