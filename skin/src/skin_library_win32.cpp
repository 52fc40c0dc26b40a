// SkinH_EL.dll: the skin library for Windows. The program writes it next to
// itself and calls SkinH_AttachRes with a skin block; from then on the
// library gives the windows of the calling thread the block's colours: the
// background and text of windows, dialogs, message boxes, labels and boxes,
// and the free part of tab strips. A window that sets its own colours keeps
// them: the library only replaces the system's default face colour.

#include <windows.h>
#include <commctrl.h>

#include "skin_format.h"

namespace {

constexpr UINT_PTR kSubclassId = 0x534B4E;  // "SKN"
constexpr std::uint8_t kWindowRole = 10, kWindowTextRole = 0;

struct Skin {
  HBRUSH window = nullptr;
  COLORREF windowColour = 0;
  COLORREF textColour = 0;
  HHOOK hook = nullptr;
};
Skin skin;

bool isFaceBrush(LRESULT brush) {
  return brush == 0 || brush == reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

bool hasFaceBackground(HWND hwnd) {
  const auto background = static_cast<INT_PTR>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
  if (background == COLOR_BTNFACE + 1 || background == reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE)))
    return true;
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  return lstrcmpW(cls, L"#32770") == 0;  // dialogs and message boxes
}

bool isTabControl(HWND hwnd) {
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  return lstrcmpiW(cls, WC_TABCONTROLW) == 0;
}

// The free part of a tab strip, right of the last tab.
void paintTabStrip(HWND tabs) {
  const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  RECT item = {}, client;
  GetClientRect(tabs, &client);
  if (count <= 0 || !SendMessageW(tabs, TCM_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&item))) return;
  RECT strip = {item.right + 1, 0, client.right, item.bottom - 1};
  if (strip.left >= strip.right) return;
  HDC dc = GetDC(tabs);
  FillRect(dc, &strip, skin.window);
  ReleaseDC(tabs, dc);
}

LRESULT CALLBACK skinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      const LRESULT own = DefSubclassProc(hwnd, message, wParam, lParam);
      if (!isFaceBrush(own)) return own;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, skin.windowColour);
      SetTextColor(dc, skin.textColour);
      return reinterpret_cast<LRESULT>(skin.window);
    }
    case WM_ERASEBKGND:
      if (hasFaceBackground(hwnd)) {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, skin.window);
        return 1;
      }
      break;
    case WM_PAINT:
      if (isTabControl(hwnd)) {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        paintTabStrip(hwnd);
        return result;
      }
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(hwnd, skinProc, kSubclassId); break;
    default: break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void dress(HWND hwnd) {
  SetWindowSubclass(hwnd, skinProc, kSubclassId, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
}

BOOL CALLBACK dressChild(HWND hwnd, LPARAM) {
  dress(hwnd);
  return TRUE;
}

BOOL CALLBACK dressWindow(HWND hwnd, LPARAM) {
  dress(hwnd);
  EnumChildWindows(hwnd, dressChild, 0);
  return TRUE;
}

BOOL CALLBACK redraw(HWND hwnd, LPARAM) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return TRUE;
}

// Windows made after the skin is attached are dressed as they are created.
LRESULT CALLBACK onCreate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) dress(reinterpret_cast<HWND>(wParam));
  return CallNextHookEx(skin.hook, code, wParam, lParam);
}

}  // namespace

// Which build of the program this library belongs to; the program checks it
// before calling anything else.
extern "C" __declspec(dllexport) const char* WINAPI SkinH_BuildId() { return TWOSTAR_SKIN_BUILD_ID; }

// Applies the skin block `data` of `length` bytes to the windows of the
// calling thread. `text` and the three integers are reserved and must be
// empty and 0. Returns 0 when applied, 1 when the block or the arguments were
// refused (nothing changed then).
extern "C" __declspec(dllexport) int WINAPI SkinH_AttachRes(const unsigned char* data, int length, const char* text, int reserved1,
                                      int reserved2, int reserved3) {
  if (length < 0 || (text && *text) || reserved1 || reserved2 || reserved3) return 1;
  const auto look = twostar::skin::decodeSkinBlock(data, static_cast<std::size_t>(length));
  if (!look) return 1;
  bool hasWindow = false;
  COLORREF window = 0, windowText = GetSysColor(COLOR_WINDOWTEXT);
  for (const auto& e : look->palette) {
    if (e.role == kWindowRole) {
      window = RGB(e.red, e.green, e.blue);
      hasWindow = true;
    }
    if (e.role == kWindowTextRole) windowText = RGB(e.red, e.green, e.blue);
  }
  if (!hasWindow) return 1;
  if (skin.window) DeleteObject(skin.window);
  skin.window = CreateSolidBrush(window);
  skin.windowColour = window;
  skin.textColour = windowText;
  if (!skin.hook) {
    skin.hook = SetWindowsHookExW(WH_CBT, onCreate, nullptr, GetCurrentThreadId());
    EnumThreadWindows(GetCurrentThreadId(), dressWindow, 0);
  } else {
    EnumThreadWindows(GetCurrentThreadId(), redraw, 0);
  }
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH && skin.hook) UnhookWindowsHookEx(skin.hook);
  return TRUE;
}
