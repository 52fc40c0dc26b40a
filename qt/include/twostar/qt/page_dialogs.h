#pragma once
// How the pages ask and tell the user. The standard set shows Qt dialogs;
// tests put in their own answers.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace twostar::qt {

struct PageDialogs {
  // A message; `ok` false for a failure or refusal.
  std::function<void(const QString& text, bool ok)> message;
  // A line of text, or nothing when cancelled.
  std::function<std::optional<QString>(const QString& prompt, const QString& initial)> askText;
  // One of `items`, or nothing when cancelled.
  std::function<std::optional<QString>(const QString& prompt, const QStringList& items)> askItem;
  std::function<bool(const QString& question)> confirm;
  // A file to read or to write; empty when cancelled.
  std::function<QString(const QString& caption, const QString& filter)> openFile;
  std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> saveFile;
  std::function<void(const QString& text)> putOnClipboard;

  static PageDialogs standard(QWidget* parent);
};

}  // namespace twostar::qt
