
// 100 MiB of pasted numbers in the two-digit kill list and in a single-line
// box: the run completes with the right result, the window stays alive and
// responsive, and memory stays bounded.

#include <algorithm>
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "line_box.h"
#include "test_support.h"
#include "twostar/qt/compact_style.h"
#include "twostar/qt/panel_window.h"
#include "twostar/qt/main_window.h"

using namespace twostar;
using namespace twostar::qt;

namespace {

using test::peakRssMiB;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QString textOf(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
  if (auto* line = qobject_cast<LineBox*>(box)) return line->text();
  return {};
}

}  // namespace

class HugePasteTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void hundredMebibytesInTheTwoDigitList() {
    QApplication::setStyle(new CompactStyle);
    EngineData engine;
    MainWindow window(engine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PanelWindow* panel = window.panel();
    const double normal = peakRssMiB();

    // Every pair but 47 and 74, sixteen to a line, pasted 4 MiB at a time.
    QString chunk;
    for (int n = 0; chunk.size() < (4 << 20); ++n) {
      const int v = n % 100;
      if (v == 47 || v == 74) continue;
      chunk += QString::number(v / 10) + QString::number(v % 10) + (n % 16 == 15 ? "\n" : " ");
    }
    constexpr qint64 kInputBytes = 100LL << 20;
    auto* list = panel->control<QPlainTextEdit>("编辑框二码");
    list->setFocus();
    QGuiApplication::clipboard()->setText(chunk);
    for (qint64 pasted = 0; pasted < kInputBytes; pasted += chunk.size()) {
      QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    }
    QGuiApplication::clipboard()->clear();
    chunk.clear();
    QVERIFY(list->document()->characterCount() >= kInputBytes);

    QElapsedTimer run;
    run.start();
    QTest::mouseClick(panel->control<QPushButton>("按钮做号"), Qt::LeftButton);
    const qint64 runMs = run.elapsed();
    QCOMPARE(panel->control<QLabel>("标签注数")->text(), QString("共2注"));
    QCOMPARE(panel->control<QPlainTextEdit>("编辑框缩水结果")->toPlainText(), QString("47 74"));
    QVERIFY(window.isVisible());
    QVERIFY(panel->control<QPushButton>("按钮做号")->isEnabled());

    const double growth = peakRssMiB() - normal;
    qInfo("run %lld ms; normal size %.0f MiB, growth %.0f MiB for %lld MiB of input", runMs, normal, growth,
          kInputBytes >> 20);
    if (!qEnvironmentVariableIsSet("TWOSTAR_SANITIZED")) QVERIFY(growth <= 4.0 * (kInputBytes >> 20));
  }

  // 100 MiB into 杀和尾, whose text is one line: long runs of digits (so that
  // the box's segments cut through them), blanks and line breaks.
  void hundredMebibytesInASingleLineBox() {
    QApplication::setStyle(new CompactStyle);
    EngineData engine;
    MainWindow window(engine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PanelWindow* panel = window.panel();
    const double normal = peakRssMiB();

    // Every digit but 9, so that the sum tails 9 survive: 共10注.
    QString chunk;
    for (int n = 0; chunk.size() < (4 << 20); ++n) {
      for (int k = 0; k < 2999; ++k) chunk += QChar('0' + (n + k) % 9);
      chunk += n % 3 == 0 ? "\n" : n % 3 == 1 ? " " : "\r\n";
    }
    QString expected = chunk;
    expected.replace('\n', ' ').replace('\r', ' ');
    constexpr qint64 kInputBytes = 100LL << 20;
    const qint64 pastes = (kInputBytes + chunk.size() - 1) / chunk.size();
    QWidget* box = panel->control("编辑框和尾");
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QGuiApplication::clipboard()->setText(chunk);
    QElapsedTimer paste;
    paste.start();
    for (qint64 n = 0; n < pastes; ++n) QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const qint64 pasteMs = paste.elapsed();
    QGuiApplication::clipboard()->clear();
    chunk.clear();
    const double growth = peakRssMiB() - normal;

    // Idle with the cursor in the box: the caret blinks without relaying out.
    QVERIFY(box->hasFocus());
    // Measured as the share of a core the process used over the wall time
    // that really passed, so that a machine busy with others does not count.
    const double cpuBefore = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    QTest::qWait(2000);
    const double idleCpu = cpuSeconds() - cpuBefore;
    const double idleShare = idleCpu / std::max(0.001, idle.elapsed() / 1000.0);

    QElapsedTimer typing;
    typing.start();
    QTest::keyClicks(box, "888888888");
    QCoreApplication::processEvents();
    const qint64 typingMs = typing.elapsed();

    // Exactly the digits pasted and typed: none lost, none joined.
    {
      const QString text = textOf(box);
      QCOMPARE(text.size(), pastes * expected.size() + 9);
      for (qint64 n = 0; n < pastes; ++n) QVERIFY(QStringView(text).mid(n * expected.size(), expected.size()) == expected);
      QCOMPARE(text.right(9), QString("888888888"));
    }

    QElapsedTimer run;
    run.start();
    QTest::mouseClick(panel->control<QPushButton>("按钮做号"), Qt::LeftButton);
    const qint64 runMs = run.elapsed();
    QCOMPARE(panel->control<QLabel>("标签注数")->text(), QString("共10注"));
    QCOMPARE(panel->control<QPlainTextEdit>("编辑框缩水结果")->toPlainText(), QString("09 18 27 36 45 54 63 72 81 90"));

    qInfo("paste %lld ms, idle CPU %.2f s (%.0f%% of a core), nine keys %lld ms, run %lld ms; growth %.0f MiB for %lld MiB", pasteMs,
          idleCpu, 100 * idleShare, typingMs, runMs, growth, kInputBytes >> 20);
    if (!qEnvironmentVariableIsSet("TWOSTAR_SANITIZED")) {
      QVERIFY(growth <= 4.0 * (kInputBytes >> 20));
      QVERIFY2(idleShare < 0.25, "the idle window keeps a core busy");
    }
  }
};

QTEST_MAIN(HugePasteTest)
#include "huge_paste_test.moc"
