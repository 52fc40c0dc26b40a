#pragma once
// What the 10 x 10 picture of the numbers 00..99 shows, for every window that
// draws it: per cell the value (遗漏, or how often the number came), its text
// and colour, and the legend below the cells.

#include <array>
#include <string>

#include "twostar/history.h"

namespace twostar {

enum class PictureMode { Missing, Frequency };

struct PictureColour {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const PictureColour&, const PictureColour&) = default;
};

inline constexpr PictureColour kPictureGridLine{200, 200, 200};
inline constexpr PictureColour kPictureOutline{0, 140, 0};  // the panel's survivors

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
};

// Missing long is hot (red); coming often is deep blue. `share` is 0..1.
PictureColour pictureColour(PictureMode mode, double share);
NumberPicture numberPicture(const NumberStats& stats, PictureMode mode);

}  // namespace twostar
