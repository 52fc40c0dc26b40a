/*
 * PageDialogs gives page code, which works in std::string, the Qt modal dialogs it needs:
 * messages, yes/no questions, text and list prompts, open and save file dialogs and the clipboard.
 * Every dialog is parented to owner_ and titled from the pages texts. A cancelled text or list
 * prompt yields std::nullopt, while a cancelled file dialog yields an empty string.
 */
#include "twostar/qt/page_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "twostar/pages/texts.h"

namespace twostar::qt {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// A string_view need not end in a null, so it is converted with its explicit size.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// ok selects the information icon and otherwise the warning icon; both use the same title.
void PageDialogs::message(const std::string& text, bool ok) {
  if (ok) {
    QMessageBox::information(owner_, q(pages::kMessageTitle), q(text));
  } else {
    QMessageBox::warning(owner_, q(pages::kMessageTitle), q(text));
  }
}

bool PageDialogs::confirm(const std::string& question) {
  // Any answer except Yes counts as no.
  return QMessageBox::question(owner_, q(pages::kPanelTabTitle), q(question)) == QMessageBox::Yes;
}

std::optional<std::string> PageDialogs::askText(const std::string& prompt, const std::string& initial) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(owner_, q(pages::kPanelTabTitle), q(prompt), QLineEdit::Normal, q(initial), &ok);
  // ok is false on cancel, which keeps a cancelled prompt apart from an empty entry.
  if (!ok) return std::nullopt;
  return text.toStdString();
}

std::optional<std::string> PageDialogs::askItem(const std::string& prompt, const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << q(item);
  bool ok = false;
  // The first item is preselected, and the list is not editable, so the result is always one of
  // the given items.
  const QString item = QInputDialog::getItem(owner_, q(pages::kPanelTabTitle), q(prompt), list, 0, false, &ok);
  if (!ok) return std::nullopt;
  return item.toStdString();
}

// Builds Qt's filter syntax, one "Description (patterns)" entry per type joined by ";;"; for
// example, type "Text" with "*.txt" and "*.csv" gives "Text (*.txt *.csv)".
QString PageDialogs::filterText(const pages::FileFilter& filter) {
  QStringList parts;
  for (const pages::FileType& type : filter) {
    QStringList patterns;
    for (const std::string& p : type.patterns) patterns << q(p);
    parts << q(type.description) + " (" + patterns.join(' ') + ")";
  }
  return parts.join(";;");
}

std::string PageDialogs::openFile(const std::string& caption, const pages::FileFilter& filter) {
  // An empty start directory leaves the choice of folder to Qt.
  return QFileDialog::getOpenFileName(owner_, q(caption), QString(), filterText(filter)).toStdString();
}

std::string PageDialogs::saveFile(const std::string& caption, const std::string& suggested,
                                  const pages::FileFilter& filter) {
  return QFileDialog::getSaveFileName(owner_, q(caption), q(suggested), filterText(filter)).toStdString();
}

bool PageDialogs::putOnClipboard(const std::string& text) {
  QClipboard* clipboard = QApplication::clipboard();
  // Without a clipboard there is nowhere to put the text, so this reports failure.
  if (!clipboard) return false;
  clipboard->setText(q(text));
  // Report success only when the clipboard really holds the text.
  return clipboard->text() == q(text);
}

}  // namespace twostar::qt
