#include "twostar/win32/number_grid.h"

#include <algorithm>
#include <string>

#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr wchar_t kGridClass[] = L"TwostarNumberGrid";
constexpr int kHead = 16;    // the row and column headings
constexpr int kLegend = 44;  // the legend below the cells

COLORREF rgb(PictureColour c) { return RGB(c.red, c.green, c.blue); }

void fill(HDC dc, const RECT& r, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void frame(HDC dc, const RECT& r, COLORREF colour, int width) {
  HPEN pen = CreatePen(PS_INSIDEFRAME, width, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void text(HDC dc, RECT r, const std::string& utf8Text, UINT format, COLORREF colour) {
  const std::wstring w = wide(utf8Text);
  SetTextColor(dc, colour);
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

const wchar_t* NumberGrid::windowClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &NumberGrid::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kGridClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  return kGridClass;
}

NumberGrid::NumberGrid(HWND window) : window_(window), picture_(numberPicture(stats_, mode_)) {
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NumberGrid::~NumberGrid() {
  if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void NumberGrid::setStats(const NumberStats& stats) {
  stats_ = stats;
  changed();
}

void NumberGrid::setMode(PictureMode mode) {
  mode_ = mode;
  changed();
}

void NumberGrid::setOutlined(const NumberSet& numbers) {
  outlined_ = numbers;
  InvalidateRect(window_, nullptr, FALSE);
}

void NumberGrid::changed() {
  picture_ = numberPicture(stats_, mode_);
  InvalidateRect(window_, nullptr, FALSE);
}

int NumberGrid::value(int number) const {
  return number < 0 || number > 99 ? -1 : picture_.cells[static_cast<std::size_t>(number)].value;
}

int NumberGrid::cellSize() const {
  RECT r;
  GetClientRect(window_, &r);
  return std::max(12, static_cast<int>(std::min((r.right - kHead - 1) / 10, (r.bottom - kHead - kLegend - 1) / 10)));
}

RECT NumberGrid::cellRect(int number) const {
  const int s = cellSize();
  const int x = kHead + (number % 10) * s, y = kHead + (number / 10) * s;
  return {x, y, x + s, y + s};
}

void NumberGrid::paint(HDC dc, const RECT& area) const {
  fill(dc, area, RGB(255, 255, 255));
  SelectObject(dc, panelFont());
  SetBkMode(dc, TRANSPARENT);
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const int s = cellSize();
  for (int d = 0; d < 10; ++d) {
    text(dc, {kHead + d * s, 0, kHead + (d + 1) * s, kHead}, std::to_string(d), DT_CENTER, ink);
    text(dc, {0, kHead + d * s, kHead, kHead + (d + 1) * s}, std::to_string(d), DT_CENTER, ink);
  }
  for (int n = 0; n < 100; ++n) {
    const RECT cell = cellRect(n);
    const PictureCell& c = picture_.cells[static_cast<std::size_t>(n)];
    fill(dc, cell, rgb(c.fill));
    frame(dc, cell, rgb(kPictureGridLine), 1);
    text(dc, cell, c.text, DT_CENTER, c.lightText ? RGB(255, 255, 255) : RGB(0, 0, 0));
  }
  // Survivors on top, so that no neighbour's grid line covers the outline.
  for (int n = 0; n < 100; ++n) {
    if (!isOutlined(n)) continue;
    RECT r = cellRect(n);
    InflateRect(&r, -1, -1);
    frame(dc, r, rgb(kPictureOutline), 2);
  }

  // Legend: the scale, then what the outline means.
  const int y = kHead + 10 * s + 6;
  const int barWidth = std::max(60, 10 * s - 90);
  text(dc, {kHead, y, kHead + 10 * s, y + 16}, picture_.legend, DT_LEFT, ink);
  for (int x = 0; x < barWidth; ++x) {
    const double share = barWidth > 1 ? static_cast<double>(x) / (barWidth - 1) : 0.0;
    fill(dc, {kHead + x, y + 19, kHead + x + 1, y + 31}, rgb(pictureColour(mode_, share)));
  }
  frame(dc, {kHead, y + 19, kHead + barWidth, y + 31}, RGB(160, 160, 160), 1);
  text(dc, {kHead, y + 31, kHead + 30, y + 44}, "0", DT_LEFT, ink);
  text(dc, {kHead + barWidth - 40, y + 31, kHead + barWidth, y + 44}, picture_.topText, DT_RIGHT, ink);
  const RECT mark = {kHead + barWidth + 10, y + 19, kHead + barWidth + 22, y + 31};
  frame(dc, mark, rgb(kPictureOutline), 2);
  text(dc, {mark.right + 4, y + 16, std::max<LONG>(mark.right + 4, kHead + 10 * s), y + 34}, "面板结果", DT_LEFT, ink);
}

LRESULT CALLBACK NumberGrid::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<NumberGrid*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PRINTCLIENT:
      if (self) {
        RECT area;
        GetClientRect(hwnd, &area);
        const int saved = SaveDC(reinterpret_cast<HDC>(wParam));
        self->paint(reinterpret_cast<HDC>(wParam), area);
        RestoreDC(reinterpret_cast<HDC>(wParam), saved);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT area;
      GetClientRect(hwnd, &area);
      // Drawn off screen, then copied: no flicker while the history changes.
      HDC memory = CreateCompatibleDC(dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(area.right, 1), std::max<LONG>(area.bottom, 1));
      HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
      HGDIOBJ oldFont = SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
      if (self) {
        self->paint(memory, area);
      } else {
        fill(memory, area, RGB(255, 255, 255));
      }
      BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
      SelectObject(memory, oldFont);
      SelectObject(memory, oldBitmap);
      DeleteObject(bitmap);
      DeleteDC(memory);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace twostar::win32
