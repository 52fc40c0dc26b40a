#pragma once
// The pages' Dialogs in Qt: message boxes, input dialogs and file dialogs
// owned by a window, and the application's clipboard.

#include <QPointer>
#include <QWidget>

#include "twostar/pages/dialogs.h"

namespace twostar::qt {

class PageDialogs : public pages::Dialogs {
 public:
  explicit PageDialogs(QWidget* owner) : owner_(owner) {}

  void message(const std::string& text, bool ok) override;
  bool confirm(const std::string& question) override;
  std::optional<std::string> askText(const std::string& prompt, const std::string& initial) override;
  std::optional<std::string> askItem(const std::string& prompt, const std::vector<std::string>& items) override;
  std::string openFile(const std::string& caption, const pages::FileFilter& filter) override;
  std::string saveFile(const std::string& caption, const std::string& suggested, const pages::FileFilter& filter) override;
  bool putOnClipboard(const std::string& text) override;

  // A file dialog's filter in Qt's form: "条件文件 (*.json);;所有文件 (*)".
  static QString filterText(const pages::FileFilter& filter);

 private:
  QPointer<QWidget> owner_;
};

}  // namespace twostar::qt
