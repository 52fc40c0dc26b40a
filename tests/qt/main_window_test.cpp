// The main window that hosts the panel.

#include <QApplication>
#include <QTabBar>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include "twostar/qt/compact_style.h"
#include "twostar/qt/panel_window.h"
#include "skin_format.h"
#include "twostar/qt/analysis_page.h"
#include "twostar/qt/main_window.h"
#include "twostar/qt/skin.h"
#include "scripted_dialogs.h"
#include "twostar/storage.h"

using namespace twostar;
using namespace twostar::qt;

class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QApplication::setStyle(new CompactStyle);
    // The window keeps the user's files in the data folder: a temporary one here.
    QVERIFY(dataHome_.isValid());
    qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
  }

  void hostsThePanelInItsFirstTab() {
    EngineData engine;
    MainWindow window(engine);
    window.show();
    window.centre();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowTitle().startsWith("云帆终极缩水软件 "));
    QVERIFY(window.windowTitle().contains(QString("twostar ") + TWOSTAR_VERSION));  // the same as twostar-cli --version
    QCOMPARE(window.size(), QSize(918, 585));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(window.windowIcon().availableSizes().size(), 8);
    QCOMPARE(window.windowIcon().availableSizes().front(), QSize(16, 16));
    QCOMPARE(window.windowIcon().availableSizes().back(), QSize(128, 128));

    auto* tabs = window.findChild<QTabWidget*>("选择夹");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);  // the pages beside it are tested in pages_test
    QCOMPARE(tabs->tabText(0), QString("二星做号"));
    QCOMPARE(tabs->currentIndex(), 0);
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
    QCOMPARE(engine.pool.size(), std::size_t(100));

    QTest::mouseClick(panel->control<QPushButton>("按钮做号"), Qt::LeftButton);
    QCOMPARE(panel->control<QLabel>("标签注数")->text(), QString("0条件参与缩水"));
  }

  // F5, Ctrl+S and Ctrl+O work wherever the focus is, the tab bar included
  // (where it stays after a click on a tab), and on every page.
  void programKeysWhereverTheFocusIs() {
    EngineData engine;
    test::ScriptedDialogs dialogs;
    MainWindow window(engine, dataHome_.path() + "/按键", &dialogs);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* tabs = window.findChild<QTabWidget*>("选择夹");
    QVERIFY(tabs);
    auto* count = window.panel()->control<QLabel>("标签注数");
    window.panel()->core().setConditions([&] {
      Conditions c;
      c.danGroup.rows[0].danText = "5";
      return c;
    }());
    int saved = 0;
    for (int page : {0, 1, 2}) {
      tabs->setCurrentIndex(page);
      const QList<QWidget*> places = {tabs->tabBar(), tabs->currentWidget()->nextInFocusChain()};
      for (QWidget* focus : places) {
        const QString where = QString("page %1, focus on %2").arg(page).arg(focus->metaObject()->className());
        focus->setFocus();
        count->clear();
        QTest::keyClick(focus, Qt::Key_F5);
        QVERIFY2(count->text() == "共19注", qPrintable(where));

        dialogs.prompts.clear();
        dialogs.answers = {"按键" + std::to_string(++saved)};
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(dialogs.prompts == std::vector<std::string>{"方案名称："}, qPrintable(where));
        QVERIFY2(window.analysisPage()->store().list().size() == std::size_t(saved), qPrintable(where));

        dialogs.prompts.clear();
        QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        QVERIFY2(dialogs.prompts.size() == 1, qPrintable(where));  // the sets offered to choose from
        QCOMPARE(tabs->currentIndex(), page);
      }
    }
  }

  // Frames and labels are panelBlue however the skin's palette and style
  // sheet reach the widgets: attached before the panel is made or after it,
  // with window events handled during the panel's creation or not.
  void framesStayBlueWhateverTheSkinDoes_data() {
    QTest::addColumn<bool>("skinFirst");
    QTest::addColumn<int>("yieldInterval");
    QTest::addRow("skin first, events at every yield") << true << 0;
    QTest::addRow("skin first, no events while made") << true << 1000000;
    QTest::addRow("skin after, events at every yield") << false << 0;
    QTest::addRow("skin after, no events while made") << false << 1000000;
  }
  void framesStayBlueWhateverTheSkinDoes() {
    QFETCH(bool, skinFirst);
    QFETCH(int, yieldInterval);
    const QPalette palette = QApplication::palette();
    const auto restore = qScopeGuard([&] {
      qApp->setStyleSheet({});
      QApplication::setPalette(palette);
    });
    const auto attachSkin = [] {
      const std::vector<unsigned char> block = skinBlock(2);
      const auto look = skin::decodeSkinBlock(block.data(), block.size());
      QPalette p = QApplication::palette();
      for (const auto& e : look->palette)
        p.setColor(static_cast<QPalette::ColorRole>(e.role), QColor(e.red, e.green, e.blue));
      QApplication::setPalette(p);
      qApp->setStyleSheet(QString::fromStdString(look->styleSheet));
    };
    if (skinFirst) attachSkin();
    EngineData engine;
    // Made without owner, then made a child of a host frame, as the main window does.
    QWidget host;
    host.resize(910, 550);
    auto* made = new PanelWindow(engine, nullptr, yieldInterval);
    PanelWindow& panel = *made;
    panel.setParent(&host, Qt::Widget);
    if (!skinFirst) attachSkin();
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    const QImage shot = panel.grab().toImage();
    int checked = 0;
    for (QWidget* w : panel.findChildren<QWidget*>()) {
      const bool frame = qobject_cast<QFrame*>(w) && w->objectName().startsWith("外形框");
      if (!frame && !qobject_cast<QLabel*>(w)) continue;
      QCOMPARE(w->palette().color(QPalette::Window), panelBlue);
      // What the user sees: the top-left pixel of every frame and label (in
      // device pixels: QT_SCALE_FACTOR may scale the picture).
      const QPoint at = w->mapTo(&panel, QPoint(0, 0));
      const qreal ratio = shot.devicePixelRatio();
      QCOMPARE(shot.pixelColor(qCeil(at.x() * ratio), qCeil(at.y() * ratio)), panelBlue);
      ++checked;
    }
    QCOMPARE(checked, 19 + 25);
  }

  // Closing the window while a long run yields ends the run early and safely.
  void closingDuringARunIsSafe() {
    EngineData engine;
    MainWindow window(engine);
    window.show();
    PanelWindow* panel = window.panel();
    panel->setYieldInterval(0);
    QString pasted;
    for (int n = 0; n < 200000; ++n) pasted += "12 ";
    panel->control<QPlainTextEdit>("编辑框二码")->setPlainText(pasted);
    bool closedWhileRunning = false;
    QTimer::singleShot(0, &window, [&] {
      closedWhileRunning = panel->isRunning();
      window.close();
    });
    QTest::mouseClick(panel->control<QPushButton>("按钮做号"), Qt::LeftButton);
    QVERIFY(closedWhileRunning);
    QVERIFY(!window.isVisible());
    QVERIFY(!panel->isRunning());
    QVERIFY(panel->control<QPushButton>("按钮做号")->isEnabled());
  }

 private:
  QTemporaryDir dataHome_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
