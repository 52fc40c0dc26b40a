/*
 * Stores the box's text as blocks of a plain text document that segmented cuts. text and utf8Text
 * join those blocks back together. Pasted text is segmented with full-width digits narrowed, and
 * copied text has the segment breaks stripped. Enter is passed on to the parent.
 */
#include "line_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "twostar/text.h"

namespace twostar::qt {

LineBox::LineBox(const QString& text, QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  document()->setDocumentMargin(1);
  setText(text);
}

// block.text() leaves out the block break, so joining blocks with nothing restores the text
// exactly as given.
QString LineBox::text() const {
  const QTextDocument* document = this->document();
  QString text;
  text.reserve(document->characterCount());
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) text += block.text();
  return text;
}

std::string LineBox::utf8Text() const {
  const QTextDocument* document = this->document();
  std::string text;
  text.reserve(static_cast<std::size_t>(document->characterCount()));
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QByteArray bytes = block.text().toUtf8();
    text.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return text;
}

void LineBox::setText(const QString& text) { setPlainText(segmented(text, false)); }

// A break goes in only before the 1001st, 2001st, … character, never at the end. 2500 characters
// become blocks of 1000, 1000 and 500, and exactly 1000 characters stay one block.
QString LineBox::segmented(const QString& text, bool narrowDigits) {
  QString out;
  out.reserve(text.size() + text.size() / kSegment);
  qsizetype length = 0;
  for (QChar c : text) {
    if (c == '\n' || c == '\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = ' ';
    if (narrowDigits) c = QChar(narrowDigit(c.unicode()));
    if (length == kSegment) {
      out += QChar::ParagraphSeparator;
      length = 0;
    }
    out += c;
    ++length;
  }
  return out;
}

void LineBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Segment counting starts at the pasted text, so the block around the cursor can grow past
// kSegment.
void LineBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  textCursor().insertText(segmented(source->text()));
  ensureCursorVisible();
}

// selectedText marks block boundaries with U+2029. Removing those copies the selection as the
// joined text.
QMimeData* LineBox::createMimeDataFromSelection() const {
  QString text = textCursor().selectedText();
  text.remove(QChar::ParagraphSeparator);
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

}  // namespace twostar::qt
