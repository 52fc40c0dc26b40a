// The program icon, drawn at each size: two stars on a blue tile.

#include <windows.h>

#include <cmath>
#include <vector>

#include "twostar/win32/main_window.h"

namespace twostar::win32 {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Fills a five-pointed star of radius outer centred on cx, cy, with no outline.
void star(HDC dc, double cx, double cy, double outer, COLORREF colour) {
  POINT points[10];
  for (int k = 0; k < 10; ++k) {
    // Even corners are tips, odd ones notches at 0.42 of the radius.
    const double r = k % 2 ? outer * 0.42 : outer;
    // Corner 0 points straight up, and each step turns 36 degrees.
    const double a = -3.14159265358979 / 2 + k * 3.14159265358979 / 5;
    points[k] = {static_cast<LONG>(std::lround(cx + r * std::cos(a))), static_cast<LONG>(std::lround(cy + r * std::sin(a)))};
  }
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, points, 10);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

}  // namespace

// The caller owns the returned icon; it is null if the bitmap cannot be made.
HICON programIcon(int size) {
  // The program's icon resource where the program has one; drawn otherwise.
  if (HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR))
    return static_cast<HICON>(icon);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  // Negative height gives top-down rows, so row y starts at pixels[y * size].
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, colour);
  RECT all = {0, 0, size, size};
  HBRUSH clear = CreateSolidBrush(kTransparent);
  // Whatever keeps the key colour after drawing becomes transparent.
  FillRect(dc, &all, clear);
  DeleteObject(clear);
  HBRUSH tile = CreateSolidBrush(RGB(40, 110, 190));
  HGDIOBJ oldBrush = SelectObject(dc, tile);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  // 32 pixels give corners of 11, and 16 pixels give 5.
  const int round = std::max(2, size * 36 / 100);
  // RoundRect excludes its right and bottom edges, hence size + 1.
  RoundRect(dc, 0, 0, size + 1, size + 1, round, round);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(tile);
  star(dc, size * 0.32, size * 0.56, size * 0.26, RGB(195, 226, 248));
  star(dc, size * 0.68, size * 0.40, size * 0.26, RGB(255, 214, 90));
  // Batched GDI drawing must land in the bits before they are read.
  GdiFlush();
  // Opaque where drawn, transparent elsewhere.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // Mask rows pad to whole 16-bit words: size 20 needs 4 bytes a row.
  std::vector<unsigned char> maskBits(static_cast<std::size_t>((size + 15) / 16 * 2 * size), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t& p = pixels[y * size + x];
      // Red equals blue in the key colour, so COLORREF and DIB byte orders agree.
      if ((p & 0xFFFFFF) == 0xFF00FF) {
        p = 0;
        // Bit 7 of each byte is the leftmost pixel.
        maskBits[static_cast<std::size_t>(y * ((size + 15) / 16 * 2) + x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
      } else {
        p |= 0xFF000000u;
      }
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
  // CreateIconIndirect copies both bitmaps, so they are deleted right after.
  ICONINFO icon = {TRUE, 0, 0, mask, colour};
  HICON result = CreateIconIndirect(&icon);
  DeleteObject(mask);
  DeleteObject(colour);
  return result;
}

}  // namespace twostar::win32
