// The filter panel under the offscreen platform: layout, run-time boxes,
// commands, and full runs driven through the widgets.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "line_box.h"
#include "panel_driver.h"
#include "test_support.h"
#include "random_panel.h"
#include "twostar/fill.h"
#include "twostar/qt/compact_style.h"
#include "twostar/plain_inputs.h"

using namespace twostar;
using namespace twostar::qt;

namespace {

// Builds the expected result without any widget: a fresh EngineData is used on each call, and
// PlainInputs feeds the conditions straight to runFilter.
FilterResult engineOn(const Conditions& c) {
  EngineData engine;
  PlainInputs inputs(c);
  return runFilter(engine, inputs);
}

}  // namespace

// Stands in for the desktop URL handler, so clicking the blog button records the URL instead of
// launching anything. QDesktopServices calls the slot by its name, "open".
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Each URL handed to open, in the order received.
  QList<QUrl> opened;
 public Q_SLOTS:
  void open(const QUrl& url) { opened.push_back(url); }
};

// Each test builds its own panel through freshPanel, and cleanup destroys it afterwards, so no
// window or message carries over into the next test.
class PanelTest : public QObject {
  Q_OBJECT

 private:
  // Shared by every panel this fixture makes. After a run the tests check that its pool holds 100
  // numbers.
  EngineData engine_;
  // Replaced by freshPanel and reset after each test function.
  std::unique_ptr<PanelWindow> panel_;
  // Messages from the panel's showMessage hook, prefixed "ok:" or "fail:" by the ok flag, so one
  // string comparison checks both the text and the outcome.
  QStringList messages_;

  // Sets `c` with clicks and typing, generates, and compares with the engine.
  void runThroughWidgets(const Conditions& c) {
    // Drives a newly made panel, so no state from an earlier run leaks into the comparison.
    test::PanelDriver d(freshPanel());
    d.apply(c);
    d.click("按钮做号");
    // The boxes show full-width digits as ASCII ones, and the filter reads what they show.
    Conditions shown = c;
    // Only rows whose view has a text field are converted. For the others, rowView gives a null
    // pointer and they are left untouched.
    for (RowRef r : kAllRows) {
      if (std::string* text = rowView(shown, r).text) *text = panel::asciiDigits(*text);
    }
    // The engine sees the converted copy, which matches what the widgets hold after typing.
    const FilterResult expected = engineOn(shown);
    QCOMPARE(d.resultText(), QString::fromStdString(expected.numbersText));
    QCOMPARE(d.countCaption(), QString::fromStdString(expected.countCaption));
  }

  // Assigning the new panel destroys the previous one. The message hook and the cleared list make
  // messages_ hold only this panel's messages. Showing the panel is needed for the isVisible and
  // focus checks.
  PanelWindow& freshPanel() {
    panel_ = std::make_unique<PanelWindow>(engine_);
    panel_->showMessage = [this](const QString& text, bool ok) { messages_ << (ok ? "ok:" : "fail:") + text; };
    messages_.clear();
    panel_->show();
    return *panel_;
  }

 private Q_SLOTS:
  // The style and font are set application-wide once, before any panel is built, so every panel is
  // laid out under the same metrics.
  void initTestCase() {
    QApplication::setStyle(new CompactStyle);
    QApplication::setFont(QFont("WenQuanYi Micro Hei", 9));
  }
  // Runs after every test function, so a panel never outlives its test.
  void cleanup() { panel_.reset(); }

  // Before any run the caption holds blanks where the count goes. After a run with no condition
  // set, the result is empty and the caption reports that no conditions took part.
  void initialPanelGivesNothingTookPart() {
    test::PanelDriver d(freshPanel());
    QCOMPARE(d.countCaption(), QString("共   注"));
    QVERIFY(d.resultText().startsWith("二星做号"));
    // The result text initially ends with the last space-separated word of the window title.
    QVERIFY(d.resultText().endsWith(panel_->windowTitle().section(' ', -1)));
    d.click("按钮做号");
    QCOMPARE(d.resultText(), QString());
    QCOMPARE(d.countCaption(), QString("0条件参与缩水"));
    QCOMPARE(engine_.pool.size(), std::size_t(100));
  }

  void everyDescribedControlExists() {
    test::PanelDriver d(freshPanel());
    QCOMPARE(panel_->size(), QSize(910, 550));
    QVERIFY(panel_->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(d.get<QGroupBox>("分组框胆组1")->title(), QString("后二胆"));
    QCOMPARE(d.get<QGroupBox>("分组框型态")->geometry(), QRect(504, 8, 336, 416));
    QCOMPARE(d.get("外形框6")->geometry(), QRect(6, 176, 320, 20));
    QCOMPARE(d.get("外形框9")->geometry(), QRect(8, 106, 416, 20));
    QCOMPARE(d.get<QLabel>("标签12")->text(), QString("胆合跨积4"));
    QCOMPARE(d.get<QLabel>("标签6")->text(), QString("后二胆6"));
    QCOMPARE(d.get("编辑框二码")->geometry(), QRect(58, 4, 255, 89));
    QCOMPARE(d.get("编辑框二码")->parentWidget()->objectName(), QString("外形框16"));
    QCOMPARE(d.get("按钮访问博客")->geometry(), QRect(256, 70, 60, 20));
    QVERIFY(d.get<QCheckBox>("选择框胆合跨积出四个3")->isChecked());
    QVERIFY(!d.get<QCheckBox>("选择框胆组出零个5")->isChecked());
    QVERIFY(d.get<QCheckBox>("选择框重复算一个_胆合跨积")->isChecked());
    QVERIFY(d.get<QRadioButton>("单选框留型态质合")->isChecked());
    QVERIFY(d.get("编辑框跨度")->inherits("twostar::qt::LineBox"));
    // Each of the three multi-line boxes wraps at the widget's width.
    for (const char* multi : {"编辑框和值", "编辑框二码", "编辑框缩水结果"}) {
      auto* edit = qobject_cast<QPlainTextEdit*>(d.get(multi));
      QVERIFY(edit);
      QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
    const std::pair<const char*, int> combos[] = {{"组合框容错小1", 7}, {"组合框容错大2", 5}, {"组合框容错小3", 3},
                                                  {"组合框容错大4", 8}};
    // Each combo lists 0 to items-1, so the last entry's text is items-1. For example, the 7-item
    // combo ends with "6". Each combo starts at index 0 and cannot be typed into.
    for (auto [name, items] : combos) {
      auto* combo = d.get<QComboBox>(name);
      QVERIFY(!combo->isEditable());
      QCOMPARE(combo->count(), items);
      QCOMPARE(combo->itemText(items - 1), QString::number(items - 1));
      QCOMPARE(combo->currentIndex(), 0);
    }
    // These boxes exist but stay hidden and unchecked.
    for (const char* t : {"选择框定胆1", "选择框定胆2", "选择框型态1", "选择框型态2", "选择框型态3"}) {
      QVERIFY(!d.get<QCheckBox>(t)->isVisible());
      QVERIFY(!d.get<QCheckBox>(t)->isChecked());
    }
  }

  // Killing row 2 unchecks only row 2's keep button, and rows 1 and 3 stay on keep. Clicking keep
  // again unchecks the kill button.
  void radioPairsAreExclusivePerRow() {
    test::PanelDriver d(freshPanel());
    d.click("单选框胆组杀2");
    QVERIFY(!d.get<QRadioButton>("单选框胆组留2")->isChecked());
    QVERIFY(d.get<QRadioButton>("单选框胆组留1")->isChecked());
    QVERIFY(d.get<QRadioButton>("单选框胆组留3")->isChecked());
    d.click("单选框胆组留2");
    QVERIFY(!d.get<QRadioButton>("单选框胆组杀2")->isChecked());
  }

  void runTimeBoxesTagsCaptionsAndPlaces() {
    test::PanelDriver d(freshPanel());
    const std::pair<const char*, int> frames[] = {
        {"外形框14", 0}, {"外形框10", 10}, {"外形框大小", 20}, {"外形框奇偶", 24}, {"外形框质合", 28}};
    // Each frame's tag text carries the first tag of the boxes it holds.
    for (auto [frame, start] : frames) QCOMPARE(PanelWindow::tagOf(d.get(frame)), "本组标记起点" + QString::number(start));
    // Tags 1–10 sit in one frame and tags 11–20 in the other, with captions 0–9. For example, tag
    // 13 has caption "2" and x = 40 + 24·2 = 88.
    for (int tag = 1; tag <= 20; ++tag) {
      auto* box = qobject_cast<QCheckBox*>(panel_->findByTag(tag));
      QVERIFY(box);
      QCOMPARE(box->parentWidget()->objectName(), QString(tag <= 10 ? "外形框14" : "外形框10"));
      QCOMPARE(box->text(), QString::number((tag - 1) % 10));
      QCOMPARE(box->geometry(), QRect(40 + 24 * ((tag - 1) % 10), 0, 24, 20));
      QVERIFY(box->isVisible() && !box->isChecked());
    }
    const QStringList patterns = {"大大", "大小", "小大", "小小", "奇奇", "奇偶", "偶奇", "偶偶", "质质", "质合", "合质", "合合"};
    // Pattern boxes are laid out four to a row. For example, tag 26 has index 5 ("奇偶") and x = 8 +
    // 44·(5 % 4) = 52.
    for (int tag = 21; tag <= 32; ++tag) {
      auto* box = qobject_cast<QCheckBox*>(panel_->findByTag(tag));
      QVERIFY(box);
      QCOMPARE(box->text(), patterns[tag - 21]);
      QCOMPARE(box->geometry(), QRect(8 + 44 * ((tag - 21) % 4), 4, 44, 20));
    }
    // No run-time box carries a tag beyond 32.
    QCOMPARE(panel_->findByTag(33), nullptr);
    // tagNumber reads leading digits only. A string starting with a non-digit gives 0, and so does
    // an empty string.
    QCOMPARE(PanelWindow::tagNumber("12abc"), 12);
    QCOMPARE(PanelWindow::tagNumber("本组标记起点20"), 0);
    QCOMPARE(PanelWindow::tagNumber(""), 0);
  }

  void framesAndLabelsArePanelBlue() {
    test::PanelDriver d(freshPanel());
    int frames = 0, labels = 0;
    // Only frames whose names start with "外形框" are counted. Every label is counted.
    for (QFrame* f : panel_->findChildren<QFrame*>()) {
      if (!f->objectName().startsWith("外形框")) continue;
      ++frames;
      QCOMPARE(f->palette().color(QPalette::Window), panelBlue);
      QVERIFY(f->autoFillBackground());
    }
    for (QLabel* l : panel_->findChildren<QLabel*>()) {
      ++labels;
      QCOMPARE(l->palette().color(QPalette::Window), panelBlue);
    }
    QCOMPARE(frames, 19);  // 6 + 4 + 2 row frames, 3 pattern frames, 4 kill-list frames
    QCOMPARE(labels, 25);  // 12 row labels, 8 tolerance labels, 4 kill-list labels, the count label
  }

  // Tab leaves the list boxes, Enter in a single-line box and F5 anywhere
  // run 做号, and full-width digits typed by an input method become ASCII.
  void keyboardAndFullWidthDigits() {
    test::PanelDriver d(freshPanel());
    // Makes the panel the active window so that synthesized key clicks reach the focused widget.
    QApplication::setActiveWindow(panel_.get());
    d.type("编辑框胆组1", "５");
    QCOMPARE(qobject_cast<LineBox*>(d.get("编辑框胆组1"))->text(), QString("5"));
    // Return in a single-line box runs 做号, and the caption changes from blank to a count.
    QTest::keyClick(d.get("编辑框胆组1"), Qt::Key_Return);
    QCOMPARE(d.countCaption(), QString("共19注"));

    auto* twoDigit = d.get<QPlainTextEdit>("编辑框二码");
    // Full-width and ASCII digits mixed in one paste both come out as ASCII, and the line break is
    // kept.
    d.type("编辑框二码", "０５\n１5");
    QCOMPARE(twoDigit->toPlainText(), QString("05\n15"));
    twoDigit->setFocus();
    // Tab moves the focus on instead of inserting a tab character, and Shift+Tab brings it back.
    QTest::keyClick(twoDigit, Qt::Key_Tab);
    QVERIFY(!twoDigit->hasFocus());
    QCOMPARE(QApplication::focusWidget(), d.get("按钮全二码"));
    QVERIFY(!twoDigit->toPlainText().contains('\t'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(twoDigit->hasFocus());
    QTest::keyClick(twoDigit, Qt::Key_F5);
    QCOMPARE(d.countCaption(), QString("共15注"));  // 05 15 50 51 killed from the 19

    // The run-time digit boxes stand in the tab chain where they are shown.
    const auto tabFrom = [](QWidget* w) {
      w->setFocus();
      QTest::keyClick(w, Qt::Key_Tab);
      return QApplication::focusWidget();
    };
    QCOMPARE(tabFrom(d.box("外形框14", 0)), d.box("外形框14", 1));
    QCOMPARE(tabFrom(d.box("外形框14", 9)), d.get("单选框定胆留1"));
    QCOMPARE(tabFrom(d.get("选择框胆组容错1")), d.get("编辑框胆组2"));
    QCOMPARE(tabFrom(d.get("选择框容错型态质合")), d.get("编辑框和尾"));
    QCOMPARE(d.get("编辑框胆组1")->toolTip().isEmpty(), false);
    QCOMPARE(d.get("选择框胆组出一个1")->accessibleName(), QString("后二胆1 出1个"));
  }

  void fillAndClearButtons() {
    test::PanelDriver d(freshPanel());
    const std::tuple<const char*, const char*, const char*, std::string> lists[] = {
        {"按钮全和尾", "按钮清和尾", "编辑框和尾", digitFillText()},
        {"按钮全跨度", "按钮清跨度", "编辑框跨度", digitFillText()},
        {"按钮全和值", "按钮清和值", "编辑框和值", sumFillText()},
        {"按钮全二码", "按钮清二码", "编辑框二码", twoDigitFillText()},
    };
    for (const auto& [fill, clear, edit, text] : lists) {
      d.click(fill);
      d.click(fill);  // twice gives the same text, not a doubled one
      QWidget* w = d.get(edit);
      // The list boxes are either QLineEdit or QPlainTextEdit. Anything that is not a QLineEdit is
      // read as plain text.
      const auto textOf = [w] {
        if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
      };
      QCOMPARE(textOf(), QString::fromStdString(text));
      d.click(clear);
      QCOMPARE(textOf(), QString());
    }
    // With every two-digit pair in the kill list, the run leaves 共0注.
    d.click("按钮全二码");
    d.click("按钮做号");
    QCOMPARE(d.countCaption(), QString("共0注"));
  }

  // With events processed at every yield, a click queued before the run lands
  // at its first yield: the generate button is disabled then, and a fill
  // takes effect for the rows evaluated after it.
  // A single-line box keeps one line whatever comes in, and its display
  // segments never show in what is read or copied from it.
  void singleLineBoxesKeepOneLine() {
    test::PanelDriver d(freshPanel());
    auto* box = qobject_cast<LineBox*>(d.get("编辑框胆组1"));
    QVERIFY(box);
    QString run;
    // The text is longer than two display segments, with digits cycling 0–9.
    for (int i = 0; i < 2 * LineBox::kSegment + 500; ++i) run += QChar('0' + i % 10);
    box->setFocus();
    // Each line break becomes one blank. "1\n2\r\n" therefore becomes "1 2  ", with two blanks for
    // \r\n, as the expected text below shows.
    QGuiApplication::clipboard()->setText("1\n2\r\n" + run);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // Enter is sent straight to the box rather than through QTest.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QVERIFY(d.countCaption() != QString("共   注"));  // Enter ran 做号 and broke no line
    // The typed 5 lands after the pasted text, so the cursor is left at the end.
    QTest::keyClicks(box, "5");
    const QString expected = "1 2  " + run + "5";
    QCOMPARE(box->text(), expected);
    // utf8Text matches text exactly, so the segment breaks stay hidden from readers.
    QCOMPARE(box->utf8Text(), expected.toStdString());
    QVERIFY(box->document()->blockCount() > 2);  // the paste was cut into segments
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // setText applies the same line-break rule as pasting.
    box->setText("3\n4");
    QCOMPARE(box->text(), QString("3 4"));
    QTest::keyClick(box, Qt::Key_Tab);  // moves the focus on, inserts nothing
    QCOMPARE(box->text(), QString("3 4"));
    // The engine reads what the box holds.
    d.click("按钮做号");
    QCOMPARE(d.countCaption(), QString("共36注"));
  }

  void otherButtonsWorkDuringARun() {
    test::PanelDriver d(freshPanel());
    // A yield interval of 0 processes events at every yield, so the zero-delay timer below fires
    // inside the run.
    panel_->setYieldInterval(0);
    d.type("编辑框胆组1", "5");
    bool seenDisabled = false, seenRunning = false;
    QTimer::singleShot(0, panel_.get(), [&] {
      seenDisabled = !d.get("按钮做号")->isEnabled();
      seenRunning = panel_->isRunning();
      // Clicks while running: 做号 is disabled, so nothing starts a second run, and runFinished
      // fires only once. The fill button still works.
      d.click("按钮做号");  // disabled: no second run
      d.click("按钮全和尾");
    });
    int finished = 0;
    connect(panel_.get(), &PanelWindow::runFinished, [&] { ++finished; });
    d.click("按钮做号");
    QVERIFY(seenDisabled);
    QVERIFY(seenRunning);
    QCOMPARE(finished, 1);
    QVERIFY(d.get("按钮做号")->isEnabled());
    QCOMPARE(d.get<QPlainTextEdit>("编辑框和尾")->toPlainText(), QString("0123456789"));
    // The sum-tail fill that landed mid-run leaves the run with a count of 0.
    QCOMPARE(d.countCaption(), QString("共0注"));
  }

  void copySuccessAndFailure() {
    test::PanelDriver d(freshPanel());
    d.type("编辑框胆组1", "5");
    d.click("按钮做号");
    d.click("按钮复制");
    QCOMPARE(QGuiApplication::clipboard()->text(), d.resultText());
    QCOMPARE(messages_, QStringList{"ok:复制成功"});

    messages_.clear();
    d.type("编辑框胆组2", "abc");
    // Clearing row 1 and typing "abc" into row 2 produces an empty result box. Copying it still
    // counts as a success.
    d.type("编辑框胆组1", "");
    d.click("按钮做号");  // empty result box
    d.click("按钮复制");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(messages_, QStringList{"ok:复制成功"});

    messages_.clear();
    // A clipboard hook that returns text different from what was put on it makes copying report
    // exactly one failure.
    panel_->putOnClipboard = [](const QString&) { return QString("something else"); };
    d.click("按钮复制");
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith("fail:复制失败"));
  }

  void visitBlogOpensTheWebAddress() {
    test::PanelDriver d(freshPanel());
    UrlCatcher catcher;
    // The handler is swapped in only around the click and removed right after, so other tests see
    // the default again.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    d.click("按钮访问博客");
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened[0], QUrl("https://twostar.example.org/"));
  }

  void fullRunsMatchTheEngine_data() {
    QTest::addColumn<int>("seed");
    // Twelve rows, named after their seeds 1–12.
    for (int seed = 1; seed <= 12; ++seed) QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }
  void fullRunsMatchTheEngine() {
    QFETCH(int, seed);
    // Seeding with the row number makes each row's conditions reproducible.
    test::RandomPanel random(static_cast<unsigned>(seed));
    Conditions c = random.next();
    // A single-line box takes no line breaks from the keyboard.
    for (KillListRow* r : {&c.shape.sumTail, &c.shape.span}) std::replace(r->text.begin(), r->text.end(), '\n', ' ');
    runThroughWidgets(c);
  }

  void handPickedRunsMatchTheEngine() {
    Conditions c;
    c.danGroup.rows[0].danText = "5";
    // This row uses three of four conditions at once: the danGroup range, a killed units row with
    // two digits, and an odd/even keep.
    c.danGroup.rows[1] = {"6", {false, true, true}, KeepMode::Keep, true};
    c.danGroup.rows[2] = {"1", {false, true, true}, KeepMode::Keep, true};
    c.danGroup.range = {0, 1};
    c.positionDigits.units = {test::digits({3, 4}), KeepMode::Kill, false};
    c.shape.oddEven = {{false, true, true, false}, KeepMode::Keep, false};
    c.shape.twoDigit = {"56\n65 57", false};
    runThroughWidgets(c);
    // Makes sure at least one condition took part, so the widget and engine comparison above is
    // not of an empty run.
    QVERIFY(engineOn(c).countCaption != "0条件参与缩水");
  }

  void megabytePasteRunsToTheRightResult() {
    test::PanelDriver d(freshPanel());
    QString pasted;
    // Even n adds "21\n" and odd n adds "12 ": 400000 entries of 3 characters each.
    for (int n = 0; n < 400000; ++n) pasted += (n % 2 ? "12 " : "21\n");  // 1.2 MB
    d.get<QPlainTextEdit>("编辑框二码")->setPlainText(pasted);
    d.click("按钮做号");
    // Only 12 and 21 are killed, so 100 − 2 = 98 numbers remain.
    QCOMPARE(d.countCaption(), QString("共98注"));
    QVERIFY(!d.resultText().contains("12") && !d.resultText().contains("21"));
  }

  // A pasted megabyte is flowed into lines of about 1000 characters: its own
  // line breaks become blanks, new ones follow separators, and the run sees
  // the same numbers.
  void largePasteIsFlowedWithoutChangingTheNumbers() {
    test::PanelDriver d(freshPanel());
    QString line;
    // Each entry is a number in 3–99 followed by a separator: a blank unless n % 5 == 0, then a
    // comma unless n % 7 == 0, then a line break. For example, n = 0 gives "3\n", n = 5 gives
    // "8,", and n = 35 gives "38\n".
    for (int n = 0; n < 300000; ++n) line += QString::number(n % 97 + 3) + (n % 5 ? " " : n % 7 ? "," : "\n");
    QGuiApplication::clipboard()->setText(line);
    auto* edit = d.get<QPlainTextEdit>("编辑框二码");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    const QString pasted = edit->toPlainText();
    QVERIFY(pasted.count('\n') > 500);
    // Removing the inserted breaks gives back the original with its own breaks turned into blanks.
    // The flowing only adds line breaks and changes no other character.
    QCOMPARE(QString(pasted).remove('\n'), QString(line).replace('\n', ' '));
    // The limit leaves a few characters of slack above 1000, since lines break after a separator.
    for (const QString& l : pasted.split('\n')) QVERIFY(l.size() <= 1004);
    d.click("按钮做号");
    Conditions c;
    c.shape.twoDigit.text = line.toStdString();
    // The engine reads the unflowed text, so an equal caption shows that the flowing changed no
    // number.
    QCOMPARE(d.countCaption(), QString::fromStdString(engineOn(c).countCaption));
  }
};

// Creates the QApplication and runs every private slot of PanelTest as a test.
QTEST_MAIN(PanelTest)
#include "panel_test.moc"
