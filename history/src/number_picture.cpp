/*
 * Turns per-number statistics into a 100-cell picture. Each cell shows the number's missing count
 * or its window frequency, coloured on a scale from white to red for Missing or from white to blue
 * otherwise, according to its share of the largest value.
 */
#include "twostar/number_picture.h"

#include <algorithm>
#include <cmath>

namespace twostar {

PictureColour pictureColour(PictureMode mode, double share) {
  const PictureColour far = mode == PictureMode::Missing ? PictureColour{214, 48, 39} : PictureColour{33, 102, 172};
  const PictureColour near{255, 255, 255};
  share = std::clamp(share, 0.0, 1.0);
  // This is a linear blend that is rounded: at share 0.5, Missing red is 255 + (214 - 255) × 0.5 =
  // 234.5, which rounds to 235.
  auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  return {mix(near.red, far.red), mix(near.green, far.green), mix(near.blue, far.blue)};
}

NumberPicture numberPicture(const NumberStats& stats, PictureMode mode) {
  NumberPicture p;
  const bool empty = stats.drawCount == 0;
  for (std::size_t n = 0; n < 100; ++n) {
    // With no draws every cell reads -1 and is shown as "-", and its share is taken as 0.
    p.cells[n].value = empty ? -1 : mode == PictureMode::Missing ? stats.missing[n] : stats.frequency[n];
    p.scaleTop = std::max(p.scaleTop, p.cells[n].value);
  }
  for (PictureCell& c : p.cells) {
    const double share = c.value < 0 ? 0.0 : static_cast<double>(c.value) / p.scaleTop;
    c.text = c.value < 0 ? std::string("-") : std::to_string(c.value);
    c.fill = pictureColour(mode, share);
    // Above 55% of the scale the fill is dark enough that the text is drawn light.
    c.lightText = share > 0.55;
  }
  p.low = pictureColour(mode, 0.0);
  p.high = pictureColour(mode, 1.0);
  p.legend = mode == PictureMode::Missing ? std::string("遗漏期数")
                                          : "最近" + std::to_string(stats.window) + "期出现次数";
  p.topText = empty ? std::string("-") : std::to_string(p.scaleTop);
  return p;
}

}  // namespace twostar
