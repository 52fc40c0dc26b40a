// The window program's entry point on Windows.

#include <windows.h>

#include <cstdio>
#include <exception>

#include "twostar/win32/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    return twostar::win32::runApplication();
  } catch (const std::exception& e) {
    // No window could be made (no desktop, out of resources): say so and fail.
    std::fprintf(stderr, "twostar: %s\n", e.what());
    MessageBoxA(nullptr, e.what(), "twostar", MB_OK | MB_ICONERROR);
    return 1;
  }
}
