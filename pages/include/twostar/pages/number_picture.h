#pragma once
// The 10 x 10 picture of the numbers 00..99 (tens down, units across), for
// every window that draws it: per cell the value (遗漏, or how often the
// number came), its text and colour, the legend below the cells, and where
// each part lies.

#include <array>
#include <functional>
#include <string>

#include "twostar/history.h"

namespace twostar::pages {

enum class PictureMode { Missing, Frequency };

struct PictureColour {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const PictureColour&, const PictureColour&) = default;
};

inline constexpr PictureColour kPictureGridLine{200, 200, 200};
inline constexpr PictureColour kPictureOutline{0, 140, 0};  // the panel's survivors
inline constexpr PictureColour kPictureBarFrame{160, 160, 160};

struct PictureCell {
  int value = -1;            // -1 while there is no history
  std::string text;          // the value, or "-"
  PictureColour fill;        // white for 0, the mode's colour at the top of the scale
  bool lightText = false;    // white text on a dark cell
};

struct NumberPicture {
  std::array<PictureCell, 100> cells;
  int scaleTop = 1;          // the largest value, at least 1
  PictureColour low, high;   // the ends of the scale
  std::string legend;        // "遗漏期数", or "最近50期出现次数"
  std::string topText;       // the scale's top as written under it, "-" without history
  std::string outlineText;   // what the outline means: "面板结果"
};

// Missing long is hot (red); coming often is deep blue. `share` is 0..1.
PictureColour pictureColour(PictureMode mode, double share);
NumberPicture numberPicture(const NumberStats& stats, PictureMode mode);

// ---- Geometry, in pixels of the picture's own area ----

struct PictureRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// Where the parts of the picture lie in an area of `width` x `height`: the
// headings (0..9) above and left of the cells, square cells, then the legend
// (its caption, the colour bar with 0 and the top under it, the outline's
// mark and its caption).
struct PictureLayout {
  static constexpr int kHead = 16;    // the headings' band
  static constexpr int kLegend = 44;  // the legend's band below the cells
  static constexpr int kMinCell = 12;

  int cell = kMinCell;
  // Pixels per 96-DPI pixel: the headings, the legend and their texts grow
  // with the screen's DPI (the cells fill what is left).
  double scale = 1.0;
  int scaled(int pixels) const { return static_cast<int>(pixels * scale + 0.5); }
  int head() const { return scaled(kHead); }

  PictureRect cellRect(int number) const;  // tens down, units across
  PictureRect columnHead(int digit) const;
  PictureRect rowHead(int digit) const;
  PictureRect legendCaption() const;
  PictureRect bar() const;
  PictureRect barLow() const;   // "0" under the bar's left end
  PictureRect barTop() const;   // the top under its right end
  PictureRect outlineMark() const;
  PictureRect outlineCaption() const;
};
PictureLayout pictureLayout(int width, int height, double scale = 1.0);
// The size the picture asks for, and the least that shows it whole.
inline constexpr int kPicturePreferredCell = 24, kPictureMinimumCell = 20;
inline constexpr int pictureWidth(int cell) { return PictureLayout::kHead + 10 * cell + 1; }
inline constexpr int pictureHeight(int cell) { return PictureLayout::kHead + 10 * cell + PictureLayout::kLegend + 1; }

// The text height for the values in cells of side `cell`: `normal`, or the
// largest height below it at which the widest value fits inside a cell with
// a pixel to spare at each side. `widthAt(height)` measures the widest value
// of the picture at a text height; values of up to 5 digits always fit.
int cellTextHeight(int cell, int normal, const std::function<int(int height)>& widthAt);
// The widest value of a picture by its digits: the longest cell text.
std::string widestCellText(const NumberPicture& picture);

}  // namespace twostar::pages
