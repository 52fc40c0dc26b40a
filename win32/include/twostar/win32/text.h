#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 boundary.

#include <windows.h>

#include <string>
#include <string_view>

namespace twostar::win32 {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

// Line breaks as Windows edit boxes and the clipboard hold them ("\r\n"), and back ("\n").
std::wstring withCrLf(std::wstring_view text);
std::wstring withoutCr(std::wstring_view text);

// Puts `text` (UTF-8) on the clipboard as CF_UNICODETEXT on behalf of `owner`
// and returns what the clipboard holds afterwards, read back; it differs from
// `text` when the clipboard could not be opened or written.
std::string copyToClipboard(HWND owner, std::string_view text);

}  // namespace twostar::win32
