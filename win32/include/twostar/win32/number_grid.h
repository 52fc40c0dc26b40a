#pragma once
// A 10 x 10 picture of the numbers 00..99 (tens down, units across) in a
// window of its own: each cell coloured by how long the number has been
// missing (遗漏) or by how often it came in the last draws, with the value in
// the cell, a legend below, and the given numbers (the panel's survivors)
// outlined. What is shown comes from numberPicture.

#include <windows.h>

#include "twostar/analysis.h"
#include "twostar/history.h"
#include "twostar/pages/history_texts.h"
#include "twostar/pages/number_picture.h"

namespace twostar::win32 {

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

class NumberGrid {
 public:
  // The window class to create the picture's window with.
  static const wchar_t* windowClass();
  // Draws into `window`, a window of windowClass(), until the window is gone
  // or this object is.
  explicit NumberGrid(HWND window);
  ~NumberGrid();
  NumberGrid(const NumberGrid&) = delete;
  NumberGrid& operator=(const NumberGrid&) = delete;

  HWND handle() const { return window_; }
  void setStats(const NumberStats& stats);
  void setMode(PictureMode mode);
  void setOutlined(const NumberSet& numbers);

  PictureMode mode() const { return mode_; }
  const NumberStats& stats() const { return stats_; }
  // The value shown in a number's cell; -1 while there is no history.
  int value(int number) const;
  bool isOutlined(int number) const { return number >= 0 && number < 100 && outlined_.test(static_cast<std::size_t>(number)); }
  // Where a number's cell is painted, in the window's client area.
  RECT cellRect(int number) const;

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  int cellSize() const;
  void paint(HDC dc, const RECT& area) const;
  void changed();

  HWND window_;
  NumberStats stats_{};
  NumberSet outlined_;
  PictureMode mode_ = PictureMode::Missing;
  NumberPicture picture_;
};

}  // namespace twostar::win32
