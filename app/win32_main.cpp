// The window program's entry point on Windows.

#include <windows.h>

#include "twostar/win32shell/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return twostar::win32::runApplication(); }
