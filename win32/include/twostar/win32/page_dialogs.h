#pragma once
// The pages' Dialogs in Win32: message boxes, a small question dialog and the
// common file dialogs owned by the main window, and the clipboard. Texts are
// UTF-8; files are UTF-8 paths (see pathFromUtf8).

#include <windows.h>

#include "twostar/pages/dialogs.h"

namespace twostar::win32 {

class PageDialogs : public pages::Dialogs {
 public:
  explicit PageDialogs(HWND owner) : owner_(owner) {}

  void message(const std::string& text, bool ok) override;
  bool confirm(const std::string& question) override;
  std::optional<std::string> askText(const std::string& prompt, const std::string& initial) override;
  std::optional<std::string> askItem(const std::string& prompt, const std::vector<std::string>& items) override;
  std::string openFile(const std::string& caption, const pages::FileFilter& filter) override;
  std::string saveFile(const std::string& caption, const std::string& suggested, const pages::FileFilter& filter) override;
  // False when the clipboard could not be opened or written.
  bool putOnClipboard(const std::string& text) override;

  // A file dialog's filter as OPENFILENAMEW wants it: "条件文件 (*.json)\0*.json\0…\0\0".
  static std::wstring filterText(const pages::FileFilter& filter);

 private:
  HWND owner_;
};

}  // namespace twostar::win32
