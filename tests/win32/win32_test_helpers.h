#pragma once
// Small helpers shared by the Win32 window tests: places and list cells.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "twostar/win32/text.h"

namespace twostar::wintest {

// The place and size of a child window relative to its parent's client area.
inline RECT placeOf(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The text of a report list's cell.
inline std::string listCell(HWND list, int row, int column) {
  wchar_t text[512] = {};
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 512;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return win32::utf8(text);
}

inline int rowCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

}  // namespace twostar::wintest
