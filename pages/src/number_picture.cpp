/*
 * Turns per-number statistics into a 10 by 10 picture of the numbers 0 to 99. Each cell gets a
 * value, a label and a fill blended from white towards a colour chosen by mode. PictureLayout then
 * fixes a cell size and derives every rectangle from head(), cell and scaled(): the grid, its row
 * and column heads, the legend bar with its end labels, and the outline mark with its caption.
 * cellTextHeight and widestCellText help fit the labels into a cell.
 */
#include "twostar/pages/number_picture.h"

#include <algorithm>
#include <cmath>

namespace twostar::pages {

// Blends linearly from white at share 0 to the mode's colour at share 1, with share clamped first.
// For example, at share 0.5 the red channel is 255 + (214 - 255) * 0.5 = 234.5, which lround makes
// 235.
PictureColour pictureColour(PictureMode mode, double share) {
  const PictureColour far = mode == PictureMode::Missing ? PictureColour{214, 48, 39} : PictureColour{33, 102, 172};
  const PictureColour near{255, 255, 255};
  share = std::clamp(share, 0.0, 1.0);
  auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  return {mix(near.red, far.red), mix(near.green, far.green), mix(near.blue, far.blue)};
}

NumberPicture numberPicture(const NumberStats& stats, PictureMode mode) {
  NumberPicture p;
  // With no draws, every value is -1, shown as "-", with share 0, that is a white fill.
  const bool empty = stats.drawCount == 0;
  for (std::size_t n = 0; n < 100; ++n) {
    p.cells[n].value = empty ? -1 : mode == PictureMode::Missing ? stats.missing[n] : stats.frequency[n];
    p.scaleTop = std::max(p.scaleTop, p.cells[n].value);
  }
  for (PictureCell& c : p.cells) {
    const double share = c.value < 0 ? 0.0 : static_cast<double>(c.value) / p.scaleTop;
    c.text = c.value < 0 ? std::string("-") : std::to_string(c.value);
    c.fill = pictureColour(mode, share);
    // Cells more than 55% of the way to the top are dark enough to need light text.
    c.lightText = share > 0.55;
  }
  p.low = pictureColour(mode, 0.0);
  p.high = pictureColour(mode, 1.0);
  p.legend = mode == PictureMode::Missing ? std::string("遗漏期数")
                                          : "最近" + std::to_string(stats.window) + "期出现次数";
  p.topText = empty ? std::string("-") : std::to_string(p.scaleTop);
  p.outlineText = "面板结果";
  return p;
}

// A non-positive scale falls back to 1. The cell size is the largest that fits 10 cells across and
// 10 down beside the heads, with the legend below and one spare pixel, but never below the scaled
// minimum. For example, a width of 421 with a head of 20 allows (421 - 20 - 1) / 10 = 40 across.
PictureLayout pictureLayout(int width, int height, double scale) {
  PictureLayout l;
  l.scale = scale > 0 ? scale : 1.0;
  l.cell = std::max(l.scaled(PictureLayout::kMinCell),
                    std::min((width - l.head() - 1) / 10,
                             (height - l.head() - l.scaled(PictureLayout::kLegend) - 1) / 10));
  return l;
}

namespace {
// The bar takes the grid width less a scaled 90 pixels, which leaves room at its right for the
// outline mark and caption, but is never narrower than a scaled 60.
int barWidth(const PictureLayout& l) { return std::max(l.scaled(60), 10 * l.cell - l.scaled(90)); }
int legendTop(const PictureLayout& l) { return l.head() + 10 * l.cell + 1; }
}  // namespace

// The ones digit picks the column and the tens digit the row; for example, 47 sits in column 7 of
// row 4.
PictureRect PictureLayout::cellRect(int number) const {
  return {head() + (number % 10) * cell, head() + (number / 10) * cell, cell, cell};
}
PictureRect PictureLayout::columnHead(int digit) const { return {head() + digit * cell, 0, cell, head()}; }
PictureRect PictureLayout::rowHead(int digit) const { return {0, head() + digit * cell, head(), cell}; }
PictureRect PictureLayout::legendCaption() const { return {head(), legendTop(*this), 10 * cell, scaled(16)}; }
PictureRect PictureLayout::bar() const { return {head(), legendTop(*this) + scaled(19), barWidth(*this), scaled(12)}; }
PictureRect PictureLayout::barLow() const { return {head(), legendTop(*this) + scaled(31), scaled(30), scaled(13)}; }
PictureRect PictureLayout::barTop() const {
  return {head() + barWidth(*this) - scaled(40), legendTop(*this) + scaled(31), scaled(40), scaled(13)};
}
PictureRect PictureLayout::outlineMark() const {
  return {head() + barWidth(*this) + scaled(10), legendTop(*this) + scaled(19), scaled(12), scaled(12)};
}
PictureRect PictureLayout::outlineCaption() const {
  const PictureRect mark = outlineMark();
  return {mark.right() + scaled(4), legendTop(*this) + scaled(16),
          std::max(0, head() + 10 * cell - mark.right() - scaled(4)), scaled(18)};
}

// Steps the text height down by one until the measured width fits the room, stopping at 1 even if
// it still does not fit; a normal height below 1 is treated as 1.
int cellTextHeight(int cell, int normal, const std::function<int(int height)>& widthAt) {
  const int room = cell - 2;  // a pixel of the cell's own at each side
  int height = std::max(1, normal);
  while (height > 1 && widthAt(height) > room) --height;
  return height;
}

std::string widestCellText(const NumberPicture& picture) {
  std::string widest;
  for (const PictureCell& c : picture.cells) {
    // The longest label is chosen by byte length, which for these digit or "-" labels equals its
    // character count.
    if (c.text.size() > widest.size()) widest = c.text;
  }
  // Digits are about as wide as each other; '0' stands for them all.
  return std::string(widest.size(), '0');
}

}  // namespace twostar::pages
