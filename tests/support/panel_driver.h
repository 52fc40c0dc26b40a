/*
 * Sets the Qt panel's controls through mouse clicks, key presses and input-method commits, so the
 * window's own handlers run as they would for a user. Controls are found by object name through
 * PanelWindow, or by core ControlId through its widget map; a missing one aborts the test with
 * qFatal. apply() walks the core's row and group tables and drives each widget from a Conditions
 * value. resultText() and countCaption() then read back what the window computed.
 */
#pragma once
// Drives a PanelWindow the way a user does: clicks and typed text.

#include <QAbstractButton>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "twostar/conditions.h"
#include "twostar/rows.h"
#include "twostar/qt/panel_window.h"

namespace twostar::test {

class PanelDriver {
 public:
  explicit PanelDriver(qt::PanelWindow& panel) : panel_(panel) {}

  template <typename T = QWidget>
  T* get(const QString& name) const {
    T* w = panel_.control<T>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }

  void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }
  void click(const QString& name) { click(get<QAbstractButton>(name)); }
  void tick(QAbstractButton* b, bool ticked) {
    // Clicks only when the state differs, since a click toggles a checkable button.
    if (b->isChecked() != ticked) click(b);
  }
  void tick(const QString& name, bool ticked) { tick(get<QAbstractButton>(name), ticked); }
  void mode(const QString& keep, const QString& kill, KeepMode m) { click(m == KeepMode::Keep ? keep : kill); }

  // Types `text`: ASCII through key presses, everything else as an input
  // method commits it; a line break presses Return.
  void type(const QString& name, const std::string& text) { type(get(name), text); }
  void type(QWidget* w, const std::string& text) {
    // Selecting everything and then pressing Delete clears the old text, so the typed text
    // replaces it instead of being appended.
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->selectAll();
    QTest::keyClick(w, Qt::Key_Delete);
    for (QChar c : QString::fromStdString(text)) {
      if (c == '\n') {
        QTest::keyClick(w, Qt::Key_Return);
      } else if (c.unicode() < 0x80) {
        // ASCII goes through key clicks, so key handlers and validators see it; toLatin1 is exact
        // below 0x80.
        QTest::keyClick(w, c.toLatin1());
      } else {
        // Non-ASCII characters cannot be sent as key clicks, so each arrives as an input-method
        // commit of that one character.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(w, &commit);
      }
    }
  }

  void choose(const QString& name, int index) { choose(get<QComboBox>(name), index); }
  void choose(QComboBox* combo, int index) {
    // Home selects index 0 and each Down moves one item, so index 2 means Home, Down, Down; the
    // combo's own key handling emits its change signals.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
  }

  QAbstractButton* box(const QString& frame, int i) const {
    // The frame's tag is the start-tag prefix followed by a number; run-time box i carries tag
    // start+i+1, so start 40 puts box 0 at tag 41.
    const int start = qt::PanelWindow::tagNumber(qt::PanelWindow::tagOf(get(frame)).remove(qt::kStartTagPrefix));
    return qobject_cast<QAbstractButton*>(panel_.findByTag(start + i + 1));
  }

  // Sets every control to `c`, as a user would.
  void apply(const Conditions& c) {
    panel::Panel& core = panel_.core();
    for (RowRef r : kPanelRows) {
      const panel::RowControls& controls = core.row(r);
      const ConstRowView v = rowView(c, r);
      if (v.text) type(widget(controls.edit.id), *v.text);
      // Rows with a frame build their count boxes at run time, so those ids come from runTimeBox;
      // other rows use the fixed countBoxes ids.
      const bool runTime = controls.frame.id != panel::kNoControl;
      for (std::size_t i = 0; i < v.boxes.size(); ++i) {
        const panel::ControlId id = runTime ? core.runTimeBox(r, static_cast<int>(i)) : controls.countBoxes[i].id;
        tick(button(id), v.boxes[i]);
      }
      // The mode is set by clicking its keep or kill button, which happens even when that mode is
      // already chosen.
      if (v.mode) click(button((*v.mode == KeepMode::Keep ? controls.keep : controls.kill).id));
      tick(button(controls.tolerant.id), *v.tolerant);
    }
    for (ConditionGroup g : kPanelGroups) {
      const panel::GroupControls& controls = core.group(g);
      if (const bool* repeats = countRepeatsOnceOf(c, g)) tick(button(controls.repeatsOnce.id), *repeats);
      // The miss counts are picked by index, so index n is taken to mean n misses.
      choose(qobject_cast<QComboBox*>(widget(controls.minMisses.id)), rangeOf(c, g).minMisses);
      choose(qobject_cast<QComboBox*>(widget(controls.maxMisses.id)), rangeOf(c, g).maxMisses);
    }
  }

  QString resultText() const { return get<QPlainTextEdit>("编辑框缩水结果")->toPlainText(); }
  QString countCaption() const { return get<QLabel>("标签注数")->text(); }

 private:
  // The widget of a core control; a missing one fails the test at once.
  QWidget* widget(panel::ControlId id) const {
    // kNoControl is caught before the window is asked, so a control that was never created fails
    // with its id in the message.
    QWidget* w = id == panel::kNoControl ? nullptr : panel_.widget(id);
    if (!w) qFatal("no widget for control %d", id);
    return w;
  }
  QAbstractButton* button(panel::ControlId id) const { return qobject_cast<QAbstractButton*>(widget(id)); }

  qt::PanelWindow& panel_;
};

}  // namespace twostar::test
