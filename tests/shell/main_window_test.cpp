// The main window that hosts the panel.

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "twostar/qt/compact_style.h"
#include "twostar/qt/panel_window.h"
#include "twostar/shell/main_window.h"

using namespace twostar;

// Qt Test runs each private slot of this class as its own test case, with initTestCase run once
// before them all.
class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The style is set before any window exists, so the pixel sizes compared below are all measured
  // under it.
  void initTestCase() { QApplication::setStyle(new CompactStyle); }

  void hostsThePanelInItsOnlyTab() {
    EngineData engine;
    MainWindow window(engine);
    window.show();
    window.centre();
    // The geometry checks run only once the window is exposed, when its layout has settled.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowTitle().startsWith("云帆终极缩水软件 "));
    QVERIFY(window.windowTitle().contains(QString("twostar ") + TWOSTAR_VERSION));  // the same as twostar-cli --version
    QCOMPARE(window.size(), QSize(918, 585));
    // Equal minimum and maximum sizes fix the window at 918 by 585; with no maximize button it
    // cannot be resized at all.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The icon carries eight sizes, from 16 by 16 up to 128 by 128.
    QCOMPARE(window.windowIcon().availableSizes().size(), 8);
    QCOMPARE(window.windowIcon().availableSizes().front(), QSize(16, 16));
    QCOMPARE(window.windowIcon().availableSizes().back(), QSize(128, 128));

    auto* tabs = window.findChild<QTabWidget*>("选择夹");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QString("二星做号"));
    auto* host = window.findChild<QFrame*>("外形框二星窗口");
    QVERIFY(host);
    QCOMPARE(host->size(), QSize(910, 550));
    QCOMPARE(host->palette().color(QPalette::Window), panelBlue);

    PanelWindow* panel = window.panel();
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), host);
    QVERIFY(!panel->isWindow());
    QCOMPARE(panel->pos(), QPoint(0, 0));
    QVERIFY(panel->isVisible());
    // Building the window fills the engine's pool with 100 entries before any button is pressed.
    QCOMPARE(engine.pool.size(), std::size_t(100));

    // With no conditions entered, a run reports zero conditions taking part.
    QTest::mouseClick(panel->control<QPushButton>("按钮做号"), Qt::LeftButton);
    QCOMPARE(panel->control<QLabel>("标签注数")->text(), QString("0条件参与缩水"));
  }

  // Closing the window while a long run yields ends the run early and safely.
  void closingDuringARunIsSafe() {
    EngineData engine;
    MainWindow window(engine);
    window.show();
    PanelWindow* panel = window.panel();
    // A zero interval makes the run hand control back to the event loop as often as it can, so the
    // zero-delay timer below fires while the run is still in progress.
    panel->setYieldInterval(0);
    QString pasted;
    // 200000 pairs make the run long enough to be still going when the timer fires.
    for (int n = 0; n < 200000; ++n) pasted += "12 ";
    panel->control<QPlainTextEdit>("编辑框二码")->setPlainText(pasted);
    bool closedWhileRunning = false;
    // The timer fires only when the event loop next runs, which happens inside the run started by
    // the click below.
    QTimer::singleShot(0, &window, [&] {
      closedWhileRunning = panel->isRunning();
      window.close();
    });
    // The click returns only once the run has ended, so the checks after it see the state left by
    // the close.
    QTest::mouseClick(panel->control<QPushButton>("按钮做号"), Qt::LeftButton);
    QVERIFY(closedWhileRunning);
    QVERIFY(!window.isVisible());
    QVERIFY(!panel->isRunning());
    // The button is enabled again even though the run ended early.
    QVERIFY(panel->control<QPushButton>("按钮做号")->isEnabled());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
