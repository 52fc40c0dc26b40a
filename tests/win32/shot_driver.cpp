// Brings a page of a running twostar.exe forward for a screenshot, as the
// arrow keys on its tabs do: waits up to 60 s for the window, then presses
// Right on the tabs until page PAGE (0, 1 or 2) is shown. Prints "shown N".
//   twostar_shot_driver.exe PAGE

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace {

BOOL CALLBACK findTabs(HWND w, LPARAM found) {
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  if (lstrcmpiW(cls, WC_TABCONTROLW) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int page = argc > 1 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 0;
  HWND main = nullptr, tabs = nullptr;
  for (int i = 0; i < 600 && !tabs; ++i) {
    main = FindWindowW(L"TwostarMain", nullptr);
    if (main && IsWindowVisible(main)) EnumChildWindows(main, findTabs, reinterpret_cast<LPARAM>(&tabs));
    if (!tabs) Sleep(100);
  }
  if (!tabs) {
    std::printf("shot: no window\n");
    return 1;
  }
  for (int i = 0; i < 3 && SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != page; ++i) {
    const bool back = SendMessageW(tabs, TCM_GETCURSEL, 0, 0) > page;
    PostMessageW(tabs, WM_KEYDOWN, back ? VK_LEFT : VK_RIGHT, 0);
    PostMessageW(tabs, WM_KEYUP, back ? VK_LEFT : VK_RIGHT, 0xC0000000);
    Sleep(500);
  }
  const auto shown = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
  RECT at;
  GetWindowRect(main, &at);
  std::printf("shown %d at %ld,%ld %ldx%ld\n", shown, at.left, at.top, at.right - at.left, at.bottom - at.top);
  return shown == page ? 0 : 1;
}
