#include "twostar/qt/page_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace twostar::qt {

PageDialogs PageDialogs::standard(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  PageDialogs d;
  d.message = [owner](const QString& text, bool ok) {
    if (ok) {
      QMessageBox::information(owner, "提示", text);
    } else {
      QMessageBox::warning(owner, "提示", text);
    }
  };
  d.askText = [owner](const QString& prompt, const QString& initial) -> std::optional<QString> {
    bool ok = false;
    const QString text = QInputDialog::getText(owner, "二星做号", prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
  };
  d.askItem = [owner](const QString& prompt, const QStringList& items) -> std::optional<QString> {
    bool ok = false;
    const QString item = QInputDialog::getItem(owner, "二星做号", prompt, items, 0, false, &ok);
    if (!ok) return std::nullopt;
    return item;
  };
  d.confirm = [owner](const QString& question) {
    return QMessageBox::question(owner, "二星做号", question) == QMessageBox::Yes;
  };
  d.openFile = [owner](const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
  };
  d.saveFile = [owner](const QString& caption, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(owner, caption, suggested, filter);
  };
  d.putOnClipboard = [](const QString& text) { QApplication::clipboard()->setText(text); };
  return d;
}

}  // namespace twostar::qt
