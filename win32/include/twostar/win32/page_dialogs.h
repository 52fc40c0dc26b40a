#pragma once
// How the Win32 pages ask and tell the user. The standard set shows Windows
// dialogs owned by the main window; tests put in their own answers.
// Texts are UTF-8; files are UTF-8 paths (see pathFromUtf8).

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace twostar::win32 {

struct PageDialogs {
  // A message; `ok` false for a failure or refusal.
  std::function<void(const std::string& text, bool ok)> message;
  // A line of text, or nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& prompt, const std::string& initial)> askText;
  // One of `items`, or nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& prompt, const std::vector<std::string>& items)> askItem;
  std::function<bool(const std::string& question)> confirm;
  // A file to read or to write; empty when cancelled. `filter` pairs a
  // description with patterns, as "条件文件 (*.json)|*.json|所有文件 (*.*)|*.*".
  std::function<std::string(const std::string& caption, const std::string& filter)> openFile;
  std::function<std::string(const std::string& caption, const std::string& suggested, const std::string& filter)>
      saveFile;
  // False when the clipboard could not be opened or written.
  std::function<bool(const std::string& text)> putOnClipboard;

  static PageDialogs standard(HWND owner);
};

}  // namespace twostar::win32
