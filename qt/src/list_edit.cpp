/*
 * Replaces the standard paste of a multi-line box, but only for texts over kLongPaste characters:
 * they are flowed by flowLines before insertion, and shorter pastes take the default path
 * unchanged.
 */
#include "list_edit.h"

#include <QMimeData>

#include "twostar/text.h"

namespace twostar::qt {

namespace {
constexpr qsizetype kLineLength = 1000;
}  // namespace

QString ListEdit::flowLines(const QString& text) {
  if (text.size() <= kLongPaste) return text;
  QString out;
  out.reserve(text.size() + text.size() / kLineLength + 1);
  qsizetype lineLength = 0;
  for (QChar c : text) {
    if (c == '\n' || c == '\r') c = ' ';
    c = QChar(narrowDigit(c.unicode()));
    out += c;
    const bool digit = c >= '0' && c <= '9';
    // The counter checks the 1000th character: a line break follows it only if it is not a digit.
    // Otherwise the break waits for the next non-digit, and the count restarts after each break.
    if (++lineLength >= kLineLength && !digit) {
      out += '\n';
      lineLength = 0;
    }
  }
  return out;
}

void ListEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText() || source->text().size() <= kLongPaste) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  textCursor().insertText(flowLines(source->text()));
  ensureCursorVisible();
}

}  // namespace twostar::qt
