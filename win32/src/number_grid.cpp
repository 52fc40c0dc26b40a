/*
 * Paints a ten-by-ten grid of cells for 0 to 99 into a window of its own class: digit headings,
 * cells coloured and labelled from a picture that pages::numberPicture builds out of the stats and
 * the mode, thick outlines on a set of numbers, and a legend with a colour bar. A NumberGrid
 * attaches to an existing window through GWLP_USERDATA, and proc draws through it off screen.
 * setStats and setMode rebuild the picture, while setOutlined only repaints. Layout and font sizes
 * follow the client size and the window's DPI.
 */
#include "twostar/win32/number_grid.h"

#include <algorithm>
#include <string>

#include "twostar/win32/desktop.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr wchar_t kGridClass[] = L"TwostarNumberGrid";

COLORREF rgb(pages::PictureColour c) { return RGB(c.red, c.green, c.blue); }
RECT rectOf(const pages::PictureRect& r) { return {r.left, r.top, r.right(), r.bottom()}; }

SIZE extent(HDC dc, const std::string& utf8Text) {
  const std::wstring w = wide(utf8Text);
  SIZE size = {};
  GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
  return size;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
  SetBkColor(dc, colour);
  // ETO_OPAQUE with no text fills the rectangle in the background colour, a solid fill without a
  // brush.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void frame(HDC dc, const RECT& r, COLORREF colour, int width) {
  // PS_INSIDEFRAME keeps the line inside r, and the null brush leaves the interior as it was.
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
  // One line, centred vertically; DT_NOPREFIX shows an ampersand as itself.
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

const wchar_t* NumberGrid::windowClass() {
  // Registered once per process, with no background brush: proc skips erasing and paint covers the
  // whole area.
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

// picture_ is built from stats_ and mode_ here, which needs both declared before it in the class.
NumberGrid::NumberGrid(HWND window) : window_(window), picture_(pages::numberPicture(stats_, mode_)) {
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NumberGrid::~NumberGrid() {
  // With the pointer cleared, later paints fall back to plain white in proc.
  if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void NumberGrid::setStats(const NumberStats& stats) {
  stats_ = stats;
  changed();
}

void NumberGrid::setMode(pages::PictureMode mode) {
  mode_ = mode;
  changed();
}

void NumberGrid::setOutlined(const NumberSet& numbers) {
  outlined_ = numbers;
  // The outline does not change the picture, so only a repaint is asked for.
  InvalidateRect(window_, nullptr, FALSE);
}

void NumberGrid::changed() {
  picture_ = pages::numberPicture(stats_, mode_);
  InvalidateRect(window_, nullptr, FALSE);
}

int NumberGrid::value(int number) const {
  return number < 0 || number > 99 ? -1 : picture_.cells[static_cast<std::size_t>(number)].value;
}

pages::PictureLayout NumberGrid::layout() const {
  RECT r;
  GetClientRect(window_, &r);
  // A window at 144 DPI gives a scale of 1.5.
  return pages::pictureLayout(r.right, r.bottom, dpiOf(window_) / 96.0);
}

RECT NumberGrid::cellRect(int number) const { return rectOf(layout().cellRect(number)); }

// Starts from the panel font's description and returns a new font sized so the widest cell text
// fits; the caller deletes it.
HFONT NumberGrid::makeCellFont(HDC dc) const {
  LOGFONTW font = {};
  GetObjectW(panelFont(), sizeof font, &font);
  const int cell = layout().cell;
  const std::string widest = pages::widestCellText(picture_);
  auto sized = [&font](int height) {
    LOGFONTW f = font;
    f.lfHeight = -height;
    f.lfWidth = 0;
    return CreateFontIndirectW(&f);
  };
  // A negative lfHeight is a character height and is used as is; a positive or zero one counts as
  // at least 12: -15 gives 15, 0 gives 12.
  const int normal = font.lfHeight < 0 ? -font.lfHeight : std::max<LONG>(font.lfHeight, 12);
  // cellTextHeight tries heights through this callback, which makes a font of height h and returns
  // the widest text's width in it.
  const int height = pages::cellTextHeight(cell, normal, [&](int h) {
    HFONT f = sized(h);
    HGDIOBJ old = SelectObject(dc, f);
    const int width = extent(dc, widest).cx;
    SelectObject(dc, old);
    DeleteObject(f);
    return width;
  });
  return sized(height);
}

SIZE NumberGrid::cellTextExtent(const std::string& text) const {
  HDC dc = GetDC(window_);
  HFONT font = makeCellFont(dc);
  HGDIOBJ old = SelectObject(dc, font);
  const SIZE size = extent(dc, text);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(window_, dc);
  return size;
}

void NumberGrid::paint(HDC dc, const RECT& area) const {
  fill(dc, area, RGB(255, 255, 255));
  SelectObject(dc, panelFont());
  // Transparent mode keeps text from painting a box over the cell fills.
  SetBkMode(dc, TRANSPARENT);
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const pages::PictureLayout l = layout();
  for (int d = 0; d < 10; ++d) {
    text(dc, rectOf(l.columnHead(d)), std::to_string(d), DT_CENTER, ink);
    text(dc, rectOf(l.rowHead(d)), std::to_string(d), DT_CENTER, ink);
  }
  HFONT cellFont = makeCellFont(dc);
  SelectObject(dc, cellFont);
  for (int n = 0; n < 100; ++n) {
    const RECT cell = cellRect(n);
    const pages::PictureCell& c = picture_.cells[static_cast<std::size_t>(n)];
    fill(dc, cell, rgb(c.fill));
    frame(dc, cell, rgb(pages::kPictureGridLine), 1);
    text(dc, cell, c.text, DT_CENTER, c.lightText ? RGB(255, 255, 255) : RGB(0, 0, 0));
  }
  SelectObject(dc, panelFont());
  DeleteObject(cellFont);
  // Survivors on top, so that no neighbour's grid line covers the outline.
  for (int n = 0; n < 100; ++n) {
    if (!isOutlined(n)) continue;
    RECT r = cellRect(n);
    // Inset one pixel, with a two-pixel pen drawn inside, so the outline stays within its own
    // cell.
    InflateRect(&r, -1, -1);
    frame(dc, r, rgb(pages::kPictureOutline), 2);
  }

  // Legend: the scale, then what the outline means.
  text(dc, rectOf(l.legendCaption()), picture_.legend, DT_LEFT, ink);
  const RECT bar = rectOf(l.bar());
  const int barWidth = bar.right - bar.left;
  for (int x = 0; x < barWidth; ++x) {
    // share runs from 0 at the left edge to 1 at the right: a bar 101 wide gives 0.5 at x = 50,
    // and a bar one pixel wide uses 0.
    const double share = barWidth > 1 ? static_cast<double>(x) / (barWidth - 1) : 0.0;
    fill(dc, {bar.left + x, bar.top, bar.left + x + 1, bar.bottom}, rgb(pages::pictureColour(mode_, share)));
  }
  frame(dc, bar, rgb(pages::kPictureBarFrame), 1);
  text(dc, rectOf(l.barLow()), "0", DT_LEFT, ink);
  text(dc, rectOf(l.barTop()), picture_.topText, DT_RIGHT, ink);
  frame(dc, rectOf(l.outlineMark()), rgb(pages::kPictureOutline), 2);
  text(dc, rectOf(l.outlineCaption()), picture_.outlineText, DT_LEFT, ink);
}

LRESULT CALLBACK NumberGrid::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<NumberGrid*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    // Nothing is erased, since WM_PAINT covers the whole client area from its buffer.
    case WM_ERASEBKGND: return 1;
    case WM_PRINTCLIENT:
      if (self) {
        RECT area;
        GetClientRect(hwnd, &area);
        // The caller's DC state is saved and restored around paint, which changes fonts and modes.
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
      // At least 1 by 1, so an empty client area still gets a bitmap.
      HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(area.right, 1), std::max<LONG>(area.bottom, 1));
      HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
      // Selecting a stock font first yields the DC's own font, which is put back after paint so no
      // font of paint's stays selected.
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
