#pragma once
// A 10 x 10 picture of the numbers 00..99 (tens down, units across) in a
// window of its own: each cell coloured by how long the number has been
// missing (遗漏) or by how often it came in the last draws, with the value in
// the cell, a legend below, and the given numbers (the panel's survivors)
// outlined. What is shown and where comes from the page core's picture.

#include <windows.h>

#include <string>

#include "twostar/analysis.h"
#include "twostar/history.h"
#include "twostar/pages/number_picture.h"

namespace twostar::win32 {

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
  void setMode(pages::PictureMode mode);
  void setOutlined(const NumberSet& numbers);

  pages::PictureMode mode() const { return mode_; }
  const NumberStats& stats() const { return stats_; }
  // The value shown in a number's cell; -1 while there is no history.
  int value(int number) const;
  bool isOutlined(int number) const { return number >= 0 && number < 100 && outlined_.test(static_cast<std::size_t>(number)); }
  // Where a number's cell is painted, in the window's client area.
  RECT cellRect(int number) const;
  // The extent of `text` in the font of the values in the cells: the
  // panel's, or smaller so that the widest value fits its cell.
  SIZE cellTextExtent(const std::string& text) const;

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  pages::PictureLayout layout() const;
  // A font for the values in cells (the caller deletes it).
  HFONT makeCellFont(HDC dc) const;
  void paint(HDC dc, const RECT& area) const;
  void changed();

  HWND window_;
  NumberStats stats_{};
  NumberSet outlined_;
  pages::PictureMode mode_ = pages::PictureMode::Missing;
  pages::NumberPicture picture_;
};

}  // namespace twostar::win32
