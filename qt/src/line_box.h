#pragma once
// A single-line edit box that stays quick with a huge text. A line edit lays
// out and repaints its whole text on every change and every caret blink, which
// freezes the window for seconds once a paste runs to megabytes. This box holds
// its text in segments of about 1000 characters (the blocks of a plain text
// document, of which only the visible one is laid out) and shows the segment
// that holds the cursor on its one line. The segments are cut anywhere, even
// inside a run of digits: they exist for the display only, and text() joins
// them with nothing between. Line breaks pasted or set become blanks, so the
// text stays one line and the same numbers are read from it.
//
// Enter is not taken by the box (the key event is ignored and goes to the
// parent or to an event filter); Tab moves the focus.

#include <string>

#include <QPlainTextEdit>

namespace twostar::qt {

class LineBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LineBox(const QString& text = {}, QWidget* parent = nullptr);

  // The whole text, segments joined.
  QString text() const;
  // The same as UTF-8, converted segment by segment (no second UTF-16 copy).
  std::string utf8Text() const;
  // Replaces the text (line breaks become blanks); textChanged() follows.
  // The program's own texts keep their full-width digits: only what the user
  // types or pastes is narrowed.
  void setText(const QString& text);

  // `text` with line breaks made blanks, full-width digits made ASCII and, when longer than a segment, a
  // paragraph break (U+2029) after every `kSegment` characters.
  static QString segmented(const QString& text, bool narrowDigits = true);
  static constexpr qsizetype kSegment = 1000;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace twostar::qt
