// Drives a running twostar.exe from outside with window messages, as a user's
// clicks and typing would: types "5" into 后二胆1, clicks 做号, reads the result
// back and compares it with the engine. Also checks the skin library that the
// program wrote next to itself, then closes the window. Prints "smoke: ok"
// when everything held.
//   twostar_smoke_driver.exe FOLDER-OF-TWOSTAR.EXE

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "twostar/filter.h"
#include "twostar/panel/description.h"
#include "twostar/plain_inputs.h"
#include "twostar/win32/text.h"

using namespace twostar;

namespace {

struct Search {
  int id;
  const wchar_t* cls;
  HWND found;
};

BOOL CALLBACK match(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  if ((s->cls && lstrcmpiW(cls, s->cls) == 0) || (!s->cls && GetDlgCtrlID(w) == s->id)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND childOfClass(HWND parent, const wchar_t* cls) {
  Search s{0, cls, nullptr};
  EnumChildWindows(parent, match, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// A panel control: its window id is 1000 plus its place in the description.
HWND control(HWND panel, std::string_view name) {
  const auto& all = panel::panelDescription();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].name == name) {
      Search s{1000 + static_cast<int>(i), nullptr, nullptr};
      EnumChildWindows(panel, match, reinterpret_cast<LPARAM>(&s));
      return s.found;
    }
  }
  return nullptr;
}

std::string textOf(HWND w) {
  wchar_t buffer[4096] = {};
  SendMessageW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
  return win32::utf8(win32::withoutCr(buffer));
}

int fail(const std::string& why) {
  std::printf("smoke: FAIL %s\n", why.c_str());
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return fail("usage: twostar_smoke_driver FOLDER");
  // The main window exists a moment before the panel is placed in it.
  HWND main = nullptr, panel = nullptr;
  for (int i = 0; i < 600 && !panel; ++i) {
    main = FindWindowW(L"TwostarMain", nullptr);
    panel = main ? childOfClass(main, L"TwostarPanel") : nullptr;
    if (!panel || !IsWindowVisible(panel)) {
      panel = nullptr;
      Sleep(100);
    }
  }
  if (!main) return fail("no main window within 60 s");
  if (!panel) return fail("no panel shown inside the main window within 60 s");
  HWND dan = control(panel, "编辑框胆组1"), generate = control(panel, "按钮做号");
  HWND result = control(panel, "编辑框缩水结果"), count = control(panel, "标签注数");
  if (!dan || !generate || !result || !count) return fail("panel controls not found");

  SendMessageW(dan, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"5"));
  const ULONGLONG started = GetTickCount64();
  SendMessageW(generate, BM_CLICK, 0, 0);
  const ULONGLONG runMs = GetTickCount64() - started;
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  EngineData engine;
  PlainInputs inputs(c);
  const FilterResult expected = runFilter(engine, inputs);
  const std::string shown = textOf(result), caption = textOf(count);
  std::printf("result: %s\ncount: %s\nclick to result: %llu ms\n", shown.c_str(), caption.c_str(), runMs);
  if (shown != expected.numbersText || caption != expected.countCaption)
    return fail("the window shows another result than the engine: " + expected.countCaption);

  std::fflush(stdout);
  // The screenshot is taken now; the window stays until it has been.
  const std::wstring taken = std::wstring(argv[1]) + L"\\..\\shot-taken";
  for (int i = 0; i < 300 && GetFileAttributesW(taken.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);

  const std::wstring dll = std::wstring(argv[1]) + L"\\SkinH_EL.dll";
  const DWORD attributes = GetFileAttributesW(dll.c_str());
  if (attributes != 39) return fail("SkinH_EL.dll attributes " + std::to_string(attributes) + ", not 39");

  PostMessageW(main, WM_CLOSE, 0, 0);
  for (int i = 0; i < 100 && IsWindow(main); ++i) Sleep(100);
  if (IsWindow(main)) return fail("the main window did not close");
  std::printf("smoke: ok %s\n", caption.c_str());
  return 0;
}
