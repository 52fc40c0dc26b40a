// The pages beside "二星做号": condition sets, the condition report, number
// verdicts, the base set, the draw history, the back-test and the grid.

#include <memory>
#include <random>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include "random_panel.h"
#include "twostar/backtest.h"
#include "twostar/pages/history_texts.h"
#include "twostar/pages/number_picture.h"
#include "twostar/condition_file.h"
#include "twostar/plain_inputs.h"
#include "twostar/qt/compact_style.h"
#include "twostar/qt/panel_window.h"
#include "twostar/report.h"
#include "twostar/rows.h"
#include "twostar/qt/analysis_page.h"
#include "twostar/qt/history_page.h"
#include "twostar/qt/main_window.h"
#include "twostar/qt/number_grid.h"
#include "twostar/storage.h"
#include "twostar/pages/analysis_presenter.h"

#include "page_fixtures.h"
#include "scripted_dialogs.h"

using namespace twostar;
using namespace twostar::pages;
using namespace twostar::qt;
using twostar::test::randomHistory;
using twostar::test::samplePanel;
using twostar::test::shownAs;

namespace {

// Engine texts are UTF-8 std::strings, and fromStdString reads them as UTF-8, so Chinese captions
// compare equal with the widgets' QStrings.
QString q(const std::string& s) { return QString::fromStdString(s); }

// A window over a temporary data folder whose dialogs answer as scripted.
struct Harness {
  // QTemporaryDir removes its folder when the harness is destroyed, so each test starts from an
  // empty data folder with no sets and no kept history.
  QTemporaryDir dir;
  EngineData engine;
  // Tests script it before a click: answers feed name prompts and fileAnswer feeds file prompts.
  // Afterwards they read back offered, questions, messages and clipboard to see what the window
  // asked or told.
  test::ScriptedDialogs dialogs;
  // Declared last, the window is destroyed first, before the dialogs it was given a pointer to,
  // the engine and the folder. Reordering these members would leave the window outliving them
  // while it closes.
  std::unique_ptr<MainWindow> window;

  Harness() {
    // mkpath returns false without failing the test if it cannot create the folder; a later write
    // into "in/" would then return an empty path.
    QDir(dir.path()).mkpath("in");  // files from elsewhere; the data folder itself holds the sets
    window = std::make_unique<MainWindow>(engine, dir.path(), &dialogs);
    // Shown at once because several checks need real geometry; tests that depend on it still wait
    // with qWaitForWindowExposed before measuring.
    window->show();
  }

  PanelWindow& panel() { return *window->panel(); }
  AnalysisPage& analysis() { return *window->analysisPage(); }
  HistoryPage& history() { return *window->historyPage(); }
  // Looked up by object name, so a renamed tab widget makes this null; the first test checks for
  // that before any tab is used.
  QTabWidget* tabs() { return window->findChild<QTabWidget*>("选择夹"); }
  void showPage(QWidget* page) { tabs()->setCurrentWidget(page); }
  // Reads the panel's result box by its object name; the panel writes it only after generate, so
  // it is empty until then.
  QString resultText() { return panel().control<QPlainTextEdit>("编辑框缩水结果")->toPlainText(); }
  void generate() { panel().generate(); }

  // Writes bytes under the temporary folder and returns the full path, or an empty string if the
  // file cannot be opened. Callers pass that path straight to the file dialog answer.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    // QFileInfo(path).path() is the parent folder, so names such as "in/好.json" work even when
    // "in" is missing.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
  }
  static QByteArray read(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as an empty array, so comparing a file that was never
    // written gives a clear mismatch instead of an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// QVERIFY2 returns from the enclosing function on failure, so this macro only works inside a void
// test slot. It names the missing widget in the message.
#define FIND(var, Type, root, name)                          \
  auto* var = (root)->findChild<Type*>(name);                \
  QVERIFY2(var, qPrintable(QString("missing widget ") + name))

// Runs the filter on a fresh engine, apart from any window, so page output can be checked against
// a direct run of the same conditions.
FilterResult engineRun(const Conditions& c) {
  EngineData engine;
  PlainInputs inputs(c);
  return runFilter(engine, inputs);
}

}  // namespace

class PagesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // A fixed style and font make the pixel checks on captions repeatable. If this font is not
    // installed, Qt substitutes another and the widths change with it.
    QApplication::setStyle(new CompactStyle);
    QApplication::setFont(QFont("WenQuanYi Micro Hei", 9));
  }

  // The pages follow "二星做号", every widget is named, and every caption fits.
  void pagesBesideThePanelWithWholeCaptions() {
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QTabWidget* tabs = h.tabs();
    QVERIFY(tabs);
    // Exactly three pages: the panel first, then the two pages under test. A fourth tab would fail
    // here before any name checks run.
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QString("二星做号"));
    QCOMPARE(tabs->tabText(1), QString("方案与分析"));
    QCOMPARE(tabs->tabText(2), QString("历史与回测"));
    // The window opens on the panel page; later tests rely on index 0 being "二星做号".
    QCOMPARE(tabs->currentIndex(), 0);

    const char* analysisNames[] = {"列表方案", "按钮保存方案", "按钮打开方案", "按钮重命名方案", "按钮删除方案",
                                   "按钮导入方案", "按钮导出方案", "标签方案状态", "表格条件报告", "文本级别报告",
                                   "标签报告结果", "编辑框诊断号码", "按钮诊断", "文本诊断结果", "编辑框大底",
                                   "按钮导入大底", "按钮结果作大底", "标签大底", "编辑框大底交集",
                                   "组合框导出格式", "按钮复制交集", "按钮导出交集"};
    // Every control is reached by object name in the tests below and in the flows, so a renamed
    // widget fails here with its old name.
    for (const char* name : analysisNames) QVERIFY2(h.analysis().findChild<QWidget*>(name), name);
    const char* historyNames[] = {"编辑框粘贴历史", "复选框替换历史", "按钮导入粘贴", "按钮导入历史文件",
                                  "按钮导出历史", "进度导入", "按钮取消导入", "标签历史状态", "标签导入结果",
                                  "列表错误行", "组合框回测条件", "组合框回测期数", "数字框回测期数",
                                  "按钮回测", "标签回测结果", "表格回测", "表格条件淘汰", "单选遗漏",
                                  "单选出现次数", "图号码分布"};
    for (const char* name : historyNames) QVERIFY2(h.history().findChild<QWidget*>(name), name);

    for (QWidget* page : {static_cast<QWidget*>(&h.analysis()), static_cast<QWidget*>(&h.history())}) {
      h.showPage(page);
      // The short wait lets the layout run after switching tabs; without it the widths measured
      // below may still be stale.
      QTest::qWait(20);
      // Both pages must fit within 918×560 pixels.
      QVERIFY(page->width() <= 918 && page->height() <= 560);
      for (auto* b : page->findChildren<QAbstractButton*>()) {
        // A table's corner button has no text and no object name, so it is skipped instead of
        // failing the name check.
        if (b->text().isEmpty()) continue;  // a table's corner button
        QVERIFY2(!b->objectName().isEmpty(), qPrintable(b->text()));
        const int needed = b->fontMetrics().horizontalAdvance(b->text());
        QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        // Push buttons need 8 pixels beyond their text's advance. Any other button kind, such as a
        // check box or radio button, needs 18, which leaves room for its indicator beside the
        // text.
        QVERIFY2(b->width() >= needed + (qobject_cast<QPushButton*>(b) ? 8 : 18),
                 qPrintable(b->objectName() + " clips " + b->text()));
        QVERIFY2(b->height() >= b->fontMetrics().height(), qPrintable(b->objectName()));
      }
      for (auto* l : page->findChildren<QLabel*>()) {
        // Word-wrapped labels may lay their text over several lines, so only single-line labels
        // must be as wide as their text.
        if (l->wordWrap() || l->text().isEmpty()) continue;
        QVERIFY2(l->width() >= l->fontMetrics().horizontalAdvance(l->text()), qPrintable(l->objectName()));
      }
      for (auto* g : page->findChildren<QGroupBox*>()) {
        // A group box title needs its advance plus 16 pixels of frame. The box must also lie
        // wholly inside the page rectangle once mapped to page coordinates.
        QVERIFY2(g->width() >= g->fontMetrics().horizontalAdvance(g->title()) + 16, qPrintable(g->objectName()));
        // Nothing of a page lies outside the page.
        QVERIFY2(page->rect().contains(QRect(g->mapTo(page, QPoint(0, 0)), g->size())), qPrintable(g->objectName()));
      }
      auto* grid = page->findChild<NumberGrid*>();
      // The grid must be at least as wide as its minimum size hint, or its cells would shrink
      // below what the picture layout allows.
      if (grid) QVERIFY(grid->size().width() >= grid->minimumSizeHint().width());
    }
  }

  // The set buttons, the list and the status line reach the set flows and show
  // what they give; the back-test page follows the saved sets.
  void setControlsShowTheSets() {
    Harness h;
    h.showPage(&h.analysis());
    FIND(list, QTreeWidget, &h.analysis(), "列表方案");
    FIND(status, QLabel, &h.analysis(), "标签方案状态");
    FIND(source, QComboBox, &h.history(), "组合框回测条件");
    const Conditions sample = samplePanel();
    h.panel().core().setConditions(sample);
    // The name prompt that saving opens takes this answer, so the set is saved as "早盘" with no
    // real dialog.
    h.dialogs.answers = {"早盘"};
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮保存方案"), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("早盘"));
    QCOMPARE(list->topLevelItem(0)->text(2), QString::number(rowsTakingPart(sample)));
    QCOMPARE(list->topLevelItem(0)->toolTip(2), QString("参与缩水的条件数"));
    // Column 1 holds the save time, which changes from run to run, so only its length is compared
    // with a "yyyy-MM-dd HH:mm" sample.
    QCOMPARE(list->topLevelItem(0)->text(1).size(), QString("2026-01-01 00:00").size());
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    QCOMPARE(status->text(), QString("已保存方案「早盘」"));
    // An empty style sheet means the status is shown in the normal colour; failures switch it to
    // red, as checked further down.
    QCOMPARE(status->styleSheet(), QString());
    // Saving adds the set to the back-test source list after one entry that is not a saved set, so
    // the new set is at index 1.
    QCOMPARE(source->count(), 2);
    QCOMPARE(source->itemText(1), QString("早盘"));

    // A double-click on the row opens it and clears the result.
    h.panel().core().setConditions(Conditions{});
    // Generating first gives the result box some text, so the empty result after opening shows
    // that opening cleared it.
    h.generate();
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    // The single click selects the row before the double-click, as a user would; then the
    // double-click opens that set.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(h.panel().core().conditions(), sample);
    QCOMPARE(h.resultText(), QString());
    QCOMPARE(status->text(), QString("已打开方案「早盘」"));

    // The other buttons work on the selected set.
    h.dialogs.answers = {"晚盘"};
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮重命名方案"), Qt::LeftButton);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("晚盘"));
    QCOMPARE(source->itemText(1), QString("晚盘"));
    // The export dialog answers with this path inside "in", outside the data folder, so the
    // exported file is not listed as a set.
    h.dialogs.fileAnswer = QDir(h.dir.path()).filePath("in/shared.json").toStdString();
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮导出方案"), Qt::LeftButton);
    // Reading the exported file back must give the same conditions, which shows the export writes
    // the whole set.
    QCOMPARE(parseConditionFile(Harness::read(QString::fromStdString(h.dialogs.fileAnswer)).toStdString()).conditions,
             std::optional<Conditions>(sample));
    h.panel().core().setConditions(Conditions{});
    // With no row selected, opening has nothing to use and asks for a name; offered records the
    // names the prompt listed.
    list->setCurrentItem(nullptr);
    h.dialogs.answers = {"晚盘"};
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮打开方案"), Qt::LeftButton);
    QCOMPARE(h.dialogs.offered, std::vector<std::string>{"晚盘"});
    QCOMPARE(h.panel().core().conditions(), sample);
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮删除方案"), Qt::LeftButton);
    QCOMPARE(h.dialogs.questions.back(), std::string("删除方案「晚盘」吗？"));
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(source->count(), 1);
    // No message box was raised by any of the flows above; failures only go to the status line.
    QVERIFY(h.dialogs.messages.empty());

    // A failure shows red; a file the reader refuses is listed red with its reason.
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮重命名方案"), Qt::LeftButton);
    QCOMPARE(status->text(), QString("请先在列表中选中一个方案。"));
    QCOMPARE(status->styleSheet(), QString("color: #c00000;"));
    // Written straight into the data folder, this file appears in the list as a set whose content
    // the reader refuses.
    h.write("坏.json", R"({"shape": {"colour": 1}})");
    h.dialogs.fileAnswer = h.write("in/好.json", "{}").toStdString();
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮导入方案"), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 2);
    // The refused file takes row 0 here. Its count column reads "无法读取", and its tooltip gives the
    // reader's reason in Chinese.
    QCOMPARE(list->topLevelItem(0)->text(2), QString("无法读取"));
    QCOMPARE(list->topLevelItem(0)->toolTip(2), QString("shape.colour：不是认识的键"));
    QCOMPARE(list->topLevelItem(0)->foreground(2).color(), QColor(Qt::red));
    // The imported set becomes the current row.
    QCOMPARE(list->currentItem()->text(0), QString("好"));
  }

  // Ctrl+S and Ctrl+O from the "二星做号" page.
  void shortcutsFromThePanelPage() {
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    h.window->activateWindow();
    // Shortcuts reach only the active window, so the test waits for activation before sending
    // keys.
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    QCOMPARE(h.tabs()->currentIndex(), 0);
    const Conditions sample = samplePanel();
    h.panel().core().setConditions(sample);
    // From a single-line box and from a list box of the panel.
    QWidget* edit = h.panel().control("编辑框胆组1");
    QWidget* list = h.panel().control("编辑框二码");
    QVERIFY(edit && list);
    edit->setFocus();
    h.dialogs.answers = {"快捷"};
    // Ctrl+S works while a single-line box has focus, so the window's shortcut is not taken over
    // by the edit box.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.analysis().store().list().size(), std::size_t(1));
    QCOMPARE(h.analysis().store().list()[0].name, std::string("快捷"));
    // Saving by shortcut leaves the user on the panel page instead of switching to the set list.
    QCOMPARE(h.tabs()->currentIndex(), 0);

    h.panel().core().setConditions(Conditions{});
    list->setFocus();
    h.dialogs.answers = {"快捷"};
    // Ctrl+O from a list box with the same name answer offers the saved names and opens the chosen
    // set into the panel.
    QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(h.dialogs.offered, std::vector<std::string>{"快捷"});
    QCOMPARE(h.panel().core().conditions(), sample);

    // The panel's boxes show an opened file exactly as written: full-width
    // digits stay (only the user's typing narrows them).
    const std::string wide = R"({"danGroup": {"rows": [{"danText": "３ 8"}]}})";
    // importFile takes a filesystem path, so the UTF-8 QString path is turned into one with
    // pathFromUtf8 to keep the Chinese file name intact.
    QVERIFY(h.analysis().sets().importFile(pathFromUtf8(h.write("in/全角.json", QByteArray::fromStdString(wide)).toStdString())));
    QCOMPARE(h.panel().core().conditions().danGroup.rows[0].danText, std::string("３ 8"));
  }

  // The report table shows the presenter's report, riskiest rows coloured, and
  // follows the panel when the page is shown or 刷新 is clicked.
  void reportShowsTheAnalysis() {
    Harness h;
    h.showPage(&h.analysis());
    FIND(table, QTableWidget, &h.analysis(), "表格条件报告");
    FIND(levels, QPlainTextEdit, &h.analysis(), "文本级别报告");
    FIND(final, QLabel, &h.analysis(), "标签报告结果");
    QVERIFY(final->font().bold());
    // Seed 11 gives the same random panels on every run, so a failure repeats.
    test::RandomPanel random(11);
    int risky = 0, idle = 0;
    for (int round = 0; round < 12; ++round) {
      const Conditions c = round == 0 ? samplePanel() : random.next();
      // Both the panel and the expected report use shownAs of the same conditions, so the table is
      // compared with what the panel actually holds.
      h.panel().core().setConditions(shownAs(c));
      // The refresh button recomputes the report from the panel's current conditions; without it
      // the table would still show the previous round.
      QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮刷新报告"), Qt::LeftButton);
      const ConditionReport report = conditionReport(analyse(shownAs(c)));
      QCOMPARE(table->rowCount(), static_cast<int>(kPanelRows.size()));
      for (int r = 0; r < static_cast<int>(kPanelRows.size()); ++r) {
        const ReportRow& row = report.rows[static_cast<std::size_t>(r)];
        for (int col = 0; col < 5; ++col) {
          QCOMPARE(table->item(r, col)->text(), q(row.cells[static_cast<std::size_t>(col)]));
        }
        // Riskiest rows get a pink background in column 0. Rows that take no part but are not
        // riskiest get grey text, and no other row is grey.
        QCOMPARE(table->item(r, 0)->background().color() == QColor(255, 205, 205), row.riskiest);
        QCOMPARE(table->item(r, 0)->foreground().color() == QColor(128, 128, 128), !row.riskiest && !row.takesPart);
        risky += row.riskiest;
        idle += !row.takesPart;
      }
      QCOMPARE(final->text(), q(report.finalLine));
      if (report.levels.empty()) QCOMPARE(levels->toPlainText(), QString("没有条件参与缩水。"));
      for (const ReportLevel& l : report.levels) QVERIFY(levels->toPlainText().contains(q(l.text)));
    }
    // Over twelve rounds at least one riskiest row and one idle row must have appeared, or the
    // colour checks above proved nothing.
    QVERIFY(risky > 0 && idle > 0);

    // Shown again after the panel changed, the page is up to date without a click.
    h.showPage(h.tabs()->widget(0));
    h.panel().core().setConditions(samplePanel());
    h.showPage(&h.analysis());
    QCOMPARE(final->text(), q(conditionReport(analyse(samplePanel())).finalLine));
  }

  // The button and Enter explain the typed number.
  void verdictOfANumber() {
    Harness h;
    const Conditions c = samplePanel();
    h.panel().core().setConditions(c);
    h.showPage(&h.analysis());
    FIND(typed, QLineEdit, &h.analysis(), "编辑框诊断号码");
    FIND(go, QPushButton, &h.analysis(), "按钮诊断");
    FIND(verdict, QPlainTextEdit, &h.analysis(), "文本诊断结果");
    QCOMPARE(typed->placeholderText(), QString("如 37 或 7"));
    const Analysis a = analyse(c);
    typed->setText("7");
    QTest::mouseClick(go, Qt::LeftButton);
    QCOMPARE(verdict->toPlainText(), q(verdictText(explainNumber(a, 7))));
    // Spaces around the typed number are ignored, and Enter works like the button.
    typed->setText(" 37 ");
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(verdict->toPlainText(), q(verdictText(explainNumber(a, 37))));
    // Three digits are not a number from 00 to 99, so the box shows the input hint instead of a
    // verdict.
    typed->setText("123");
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(verdict->toPlainText(), QString("请输入一个号码：00 到 99，一位数如 7 即 07。"));
  }

  // From "二星做号": double-click a number of the result, or its context menu.
  void verdictFromTheResultBox() {
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    h.panel().core().setConditions(samplePanel());
    h.generate();
    auto* result = h.panel().control<QPlainTextEdit>("编辑框缩水结果");
    QVERIFY(result);
    const QString text = result->toPlainText();
    QVERIFY(text.size() >= 5);
    // The second number of the result.
    const int second = text.mid(3, 2).toInt();
    QTextCursor cursor(result->document());
    // Position 4 lies between the second number's two digits, so the point below is inside that
    // number.
    cursor.setPosition(4);
    const QPoint at = result->cursorRect(cursor).center();

    // resultMenu builds a context menu for that point and hands it to the caller, who deletes it
    // below.
    QMenu* menu = h.window->resultMenu(at);
    auto* why = menu->findChild<QAction*>("动作诊断号码");
    QVERIFY(why);
    // The action names the number with two digits, so 7 is looked for as "07".
    QVERIFY(why->text().contains(QString::number(second).rightJustified(2, '0')));
    QVERIFY(menu->findChild<QAction*>("动作诊断其他号码"));
    QVERIFY(menu->actions().size() > 3);  // the box's own actions stay
    delete menu;

    // A double-click on the same point switches to the analysis page and explains that number
    // there.
    QTest::mouseDClick(result->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(h.tabs()->currentWidget(), static_cast<QWidget*>(&h.analysis()));
    FIND(verdict, QPlainTextEdit, &h.analysis(), "文本诊断结果");
    QCOMPARE(verdict->toPlainText(), q(verdictText(explainNumber(analyse(samplePanel()), second))));
    QCOMPARE(explainNumber(analyse(samplePanel()), second).kind, VerdictKind::Kept);

    // Offsets count characters, whatever else the box shows.
    result->setPlainText("号码：05 15");
    cursor = QTextCursor(result->document());
    cursor.setPosition(4);
    menu = h.window->resultMenu(result->cursorRect(cursor).center());
    why = menu->findChild<QAction*>("动作诊断号码");
    QVERIFY(why);
    QVERIFY2(why->text().contains("05"), qPrintable(why->text()));
    delete menu;
    cursor.setPosition(1);
    menu = h.window->resultMenu(result->cursorRect(cursor).center());
    QVERIFY(!menu->findChild<QAction*>("动作诊断号码"));
    delete menu;
  }

  // The base set's box, buttons and layout choice reach the base-set flows;
  // the line and the intersection follow the panel's current result.
  void baseSetControls() {
    Harness h;
    const Conditions c = samplePanel();
    h.panel().core().setConditions(c);
    h.generate();
    h.showPage(&h.analysis());
    FIND(base, QPlainTextEdit, &h.analysis(), "编辑框大底");
    FIND(both, QPlainTextEdit, &h.analysis(), "编辑框大底交集");
    FIND(count, QLabel, &h.analysis(), "标签大底");
    FIND(layout, QComboBox, &h.analysis(), "组合框导出格式");
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemText(1), QString("一行一个"));
    const NumberSet result = readNumberList(engineRun(c).numbersText).numbers;
    // The pasted text mixes separators and holds exactly one entry the reader refuses, counted in
    // the base line as "1处不是号码". The whole current result follows, so the intersection is not
    // empty.
    const std::string pasted = "05 15，7\n99 123 0718 " + formatNumbers(result);
    // setPlainText sends the same change signal as typing, so the intersection and the count
    // update with no button.
    base->setPlainText(q(pasted));  // typing or pasting: the box tells its change
    // The expected intersection is the pasted numbers AND the panel's result, with the same reader
    // the page uses.
    const NumberSet expected = readNumberList(pasted).numbers & result;
    // A non-empty intersection keeps the comparisons below from passing trivially on two empty
    // boxes.
    QVERIFY(expected.any());
    QCOMPARE(both->toPlainText(), q(formatNumbers(expected)));
    QCOMPARE(count->text(), q(pages::baseLine(readNumberList(pasted), result)));
    QVERIFY(count->text().contains("1处不是号码"));

    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮复制交集"), Qt::LeftButton);
    QCOMPARE(h.dialogs.clipboard, formatNumbers(expected));
    // Index 1, "一行一个", makes the export write one number per line, compared with formatNumbers in
    // Lines layout.
    layout->setCurrentIndex(1);
    h.dialogs.fileAnswer = QDir(h.dir.path()).filePath("in/交集.txt").toStdString();
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮导出交集"), Qt::LeftButton);
    QCOMPARE(Harness::read(QString::fromStdString(h.dialogs.fileAnswer)),
             QByteArray::fromStdString(formatNumbers(expected, NumberLayout::Lines)));

    h.dialogs.fileAnswer = h.write("in/大底.txt", "00 01 02 03 04 05 06 07 08 09\n").toStdString();
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮导入大底"), Qt::LeftButton);
    QCOMPARE(base->toPlainText(), QString("00 01 02 03 04 05 06 07 08 09\n"));
    // Clearing the base empties the box, and the line says an empty base does not limit the
    // result.
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮清空大底"), Qt::LeftButton);
    QCOMPARE(base->toPlainText(), QString());
    QCOMPARE(count->text(), QString("大底为空：面板结果不受大底限制。"));
    // "结果作大底" copies the panel's current result text into the base box unchanged.
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮结果作大底"), Qt::LeftButton);
    QCOMPARE(base->toPlainText(), q(engineRun(c).numbersText));

    // Opening a set clears the result: the page no longer counts it.
    QVERIFY(h.analysis().sets().save("早盘"));
    // Opening a set clears the panel's result, so the intersection empties and the line ends with
    // the hint to generate first.
    QVERIFY(h.analysis().sets().open("早盘"));
    QCOMPARE(both->toPlainText(), QString());
    QVERIFY2(count->text().endsWith("本轮还没有结果：先在“二星做号”页做号。"), qPrintable(count->text()));
    QVERIFY(h.dialogs.messages.empty());
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮结果作大底"), Qt::LeftButton);
    // Using a result that does not exist raises one message; the scripted dialogs record failures
    // with a "fail:" prefix.
    QCOMPARE(h.dialogs.messages, std::vector<std::string>{"fail:本轮还没有结果：先在“二星做号”页做号。"});
  }

  void historyImportWithBadLines() {
    Harness h;
    h.showPage(&h.history());
    // importFinished carries as its first argument whether the import was taken, so each wait
    // checks that value.
    QSignalSpy done(&h.history(), &HistoryPage::importFinished);
    // The text holds a header, comma and spaced forms, a "第…期" line with a full-width digit, an
    // empty line and lines the reader refuses.
    const QString text = "期号,开奖号码\n2026001,358\n2026002 1 2 9\n第2026003期 ０７\n\nhello\n2026004 12,3\n2026005 3 5 8\n";
    // importText only starts the import and returns whether it began; the history changes when
    // importFinished arrives.
    QVERIFY(h.history().importText(text, false));
    QVERIFY(done.wait(10000));
    QCOMPARE(done.last().at(0).toBool(), true);
    // The page must agree exactly with parseHistory on the same text, both in its draws and in its
    // error lines.
    const HistoryParse expected = parseHistory(text.toStdString());
    QCOMPARE(h.history().history().size(), expected.draws.size());
    QCOMPARE(h.history().history(), expected.draws);
    FIND(errors, QListWidget, &h.history(), "列表错误行");
    QCOMPARE(errors->count(), static_cast<int>(expected.errors.size()));
    QVERIFY(errors->count() >= 2);
    for (int i = 0; i < errors->count(); ++i) {
      const LineError& e = expected.errors[static_cast<std::size_t>(i)];
      // Each error line reads "第N行：" followed by the reason in Chinese from reasonText.
      QCOMPARE(errors->item(i)->text(), QString("第%1行：%2").arg(e.line).arg(q(reasonText(e.reason))));
    }
    const QString kept = QDir(h.dir.path()).filePath("history.txt");
    // The kept file holds exactly exportHistory of the draws read, not the pasted text.
    QCOMPARE(Harness::read(kept), QByteArray::fromStdString(exportHistory(expected.draws)));
    FIND(state, QLabel, &h.history(), "标签历史状态");
    QVERIFY(state->text().contains(QString("%1期").arg(expected.draws.size())));

    // A refused import keeps the history and its file (every kind of refusal is the page core's).
    const QByteArray before = Harness::read(kept);
    // The length is given because the bytes contain NUL; the constructor without a size would stop
    // at the first one.
    const QByteArray binary("\x7f" "ELF\x02\x01\x00\x00garbage", 16);
    for (const QString& path : {h.write("in/二进制.bin", binary)}) {
      QVERIFY(h.history().importFile(path, true));
      QVERIFY(done.wait(10000));
      QCOMPARE(done.last().at(0).toBool(), false);
      // After the refused import, the history in memory and the bytes on disk are both as before.
      QCOMPARE(h.history().history(), expected.draws);
      QCOMPARE(Harness::read(kept), before);
      QVERIFY(h.history().findChild<QLabel*>("标签导入结果")->text().startsWith("没有导入"));
    }

    // A new window reads the kept history back; export writes it in the plain form.
    EngineData engine;
    // A second window over the same folder, without scripted dialogs, reads history.txt when it is
    // built.
    MainWindow second(engine, h.dir.path());
    QCOMPARE(second.historyPage()->history(), expected.draws);
    const QString out = QDir(h.dir.path()).filePath("in/导出.txt");
    QVERIFY(second.historyPage()->exportHistory(out));
    // Exporting writes the same bytes as the kept file.
    QCOMPARE(Harness::read(out), before);
  }

  // The tables show the back-test of the panel after a run (the flows
  // themselves are tested against the page core).
  void backtestAgreesWithRunFilterPerDraw() {
    Harness h;
    h.showPage(&h.history());
    // Seed 5 gives the same 150 random draws every run.
    std::mt19937 rng(5);
    const std::vector<Draw> draws = randomHistory(rng, 150);
    QSignalSpy done(&h.history(), &HistoryPage::importFinished);
    QVERIFY(h.history().importText(q(exportHistory(draws)), true));
    QVERIFY(done.wait(10000));
    QCOMPARE(h.history().history(), draws);
    FIND(table, QTableView, &h.history(), "表格回测");
    auto shown = [table](int r, int c) { return table->model()->index(r, c).data().toString(); };
    FIND(rows, QTableWidget, &h.history(), "表格条件淘汰");
    FIND(summary, QLabel, &h.history(), "标签回测结果");
    test::RandomPanel random(23);
    for (int round = 0; round < 3; ++round) {
      const Conditions c = shownAs(round == 0 ? samplePanel() : random.next());
      h.panel().core().setConditions(c);
      // Three rounds cover the last 30 draws, every draw and the last 77 draws.
      const std::optional<int> lastN = round % 3 == 0 ? std::optional<int>(30) : round % 3 == 1 ? std::nullopt : std::optional<int>(77);
      h.history().setLastDraws(lastN);
      QTest::mouseClick(h.history().findChild<QPushButton*>("按钮回测"), Qt::LeftButton);
      h.generate();  // the panel's own run
      const NumberSet survivors = readNumberList(h.resultText().toStdString()).numbers;
      QCOMPARE(h.resultText(), q(engineRun(c).numbersText));
      // The table lists min(lastN, history size) rows: 30, then 150, then 77 for this history.
      const std::size_t tested = lastN ? std::min<std::size_t>(*lastN, draws.size()) : draws.size();
      QCOMPARE(table->model()->rowCount(), static_cast<int>(tested));
      int kept = 0;
      for (int r = 0; r < table->model()->rowCount(); ++r) {
        // Row 0 is the newest draw, so row r maps to draws[size − 1 − r].
        const Draw& d = draws[draws.size() - 1 - static_cast<std::size_t>(r)];  // newest first
        QCOMPARE(shown(r, 0), q(d.issue));
        QCOMPARE(shown(r, 1), q(d.digits));
        QCOMPARE(shown(r, 2), q(numberText(d.number)));
        const bool survives = survivors.test(static_cast<std::size_t>(d.number));
        kept += survives;
        QCOMPARE(shown(r, 3) == "保留", survives);
        // Only removed draws carry a background colour; kept rows have none.
        QCOMPARE(table->model()->index(r, 0).data(Qt::BackgroundRole).isValid(), !survives);
      }
      QCOMPARE(h.history().lastBacktest().keptCount, kept);
      // When no condition takes part, the summary says so and has no kept count, so the count is
      // only checked otherwise.
      if (!h.history().lastBacktest().nothingTakesPart) {
        QVERIFY2(summary->text().contains(QString("保留%1期").arg(kept)), qPrintable(summary->text()));
      }
      // Per row: what the row alone would have removed, riskiest first.
      const Analysis a = analyse(c);
      QCOMPARE(rows->rowCount(), static_cast<int>(h.history().lastBacktest().rows.size()));
      // Starting from INT_MAX, each row must remove no more than the one above it, so the table is
      // sorted most-removing first.
      int previous = INT_MAX;
      for (int r = 0; r < rows->rowCount(); ++r) {
        const RowRemovals& rr = h.history().lastBacktest().rows[static_cast<std::size_t>(r)];
        QCOMPARE(rows->item(r, 0)->text(), q(rowName(rr.row)));
        QCOMPARE(rows->item(r, 1)->text().toInt(), rr.removed);
        QVERIFY(rr.removed <= previous);
        previous = rr.removed;
        const NumberSet keeps = a.rows[static_cast<std::size_t>(rowOrdinal(rr.row))].keeps;
        int removed = 0;
        // The row's own keeps set is applied to the tested, newest draws and counts the draws it
        // alone would remove.
        for (std::size_t i = draws.size() - tested; i < draws.size(); ++i) removed += !keeps.test(static_cast<std::size_t>(draws[i].number));
        QCOMPARE(rr.removed, removed);
      }
    }

    // A saved set is back-tested without opening it.
    h.panel().core().setConditions(samplePanel());
    QVERIFY(h.analysis().saveSet("存着"));
    h.panel().core().setConditions(Conditions{});
    // Choosing a saved set back-tests it with the page's current range while the panel keeps its
    // empty conditions.
    QVERIFY(h.history().chooseConditions("存着"));
    QCOMPARE(h.panel().core().conditions(), Conditions{});
    const Backtest expected = backtest(samplePanel(), draws, h.history().lastDraws());
    QCOMPARE(h.history().lastBacktest().keptCount, expected.keptCount);
    QCOMPARE(h.history().lastBacktest().drawCount, expected.drawCount);
    QVERIFY(summary->text().startsWith("方案「存着」"));
  }

  // A 100,000-line import runs off the window's thread: timers keep firing.
  void staysResponsiveWhileALargeHistoryIsImported() {
    Harness h;
    h.showPage(&h.history());
    std::mt19937 rng(9);
    const std::vector<Draw> draws = randomHistory(rng, 100000);
    const QString text = q(exportHistory(draws));
    QSignalSpy done(&h.history(), &HistoryPage::importFinished);
    int ticks = 0;
    QTimer timer;
    // A 2 ms timer counts event-loop turns; if the import ran on the window's thread, no tick
    // would arrive until it ended.
    timer.setInterval(2);
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QVERIFY(h.history().importText(text, true));
    QVERIFY(h.history().isImporting());
    // Right after the start the history is still empty, because the worker has not handed back any
    // draws yet.
    QVERIFY(h.history().history().empty());  // not read on this thread
    // While one import runs, another is refused, and the paste button is disabled until
    // importFinished.
    QVERIFY(!h.history().importText("2026001 358", true));  // one import at a time
    QVERIFY(!h.history().findChild<QPushButton*>("按钮导入粘贴")->isEnabled());
    QVERIFY(done.wait(60000));
    QVERIFY2(ticks > 0, "the window's events stopped during the import");
    QCOMPARE(done.last().at(0).toBool(), true);
    QCOMPARE(h.history().history().size(), std::size_t(100000));
    QVERIFY(h.history().findChild<QPushButton*>("按钮导入粘贴")->isEnabled());
    // Every draw in the back-test table.
    h.history().setLastDraws(std::nullopt);
    // With every draw chosen, the back-test table holds all 100,000 rows.
    QCOMPARE(h.history().findChild<QTableView*>("表格回测")->model()->rowCount(), 100000);

    // Cancelled: refused, and the kept history stays.
    const QByteArray kept = Harness::read(QDir(h.dir.path()).filePath("history.txt"));
    // Cancelling at once may come after the worker already finished, so the kept-history checks
    // run only if the import was refused.
    QVERIFY(h.history().importText(text.left(text.size() / 2), true));
    h.history().cancelImport();
    QVERIFY(done.wait(60000));
    if (!done.last().at(0).toBool()) {
      QCOMPARE(h.history().history().size(), std::size_t(100000));
      QCOMPARE(Harness::read(QDir(h.dir.path()).filePath("history.txt")), kept);
    }
  }

  // The grid shows 遗漏 or frequency per number and outlines the panel's survivors.
  void gridValues() {
    Harness h;
    h.showPage(&h.history());
    auto* grid = h.history().grid();
    QVERIFY(grid);
    // With no history every cell's value is −1.
    QCOMPARE(grid->value(0), -1);  // no history yet
    std::mt19937 rng(3);
    const std::vector<Draw> draws = randomHistory(rng, 120);
    QSignalSpy done(&h.history(), &HistoryPage::importFinished);
    QVERIFY(h.history().importText(q(exportHistory(draws)), true));
    QVERIFY(done.wait(10000));
    h.history().setLastDraws(50);
    const NumberStats stats = numberStats(draws, 50);
    for (int n = 0; n < 100; ++n) QCOMPARE(grid->value(n), stats.missing[static_cast<std::size_t>(n)]);
    // The newest draw's number has been missing for 0 draws.
    QCOMPARE(grid->value(draws.back().number), 0);
    QTest::mouseClick(h.history().findChild<QRadioButton*>("单选出现次数"), Qt::LeftButton);
    QCOMPARE(grid->mode(), NumberGrid::Mode::Frequency);
    int total = 0;
    for (int n = 0; n < 100; ++n) {
      QCOMPARE(grid->value(n), stats.frequency[static_cast<std::size_t>(n)]);
      total += grid->value(n);
    }
    // Each of the 50 draws adds one to one number's count, so the frequencies sum to 50.
    QCOMPARE(total, 50);
    // Cells: tens down, units across.
    QVERIFY(grid->cellRect(37).top() > grid->cellRect(27).top());
    QVERIFY(grid->cellRect(37).left() > grid->cellRect(36).left());
    QCOMPARE(grid->cellRect(37).top(), grid->cellRect(30).top());

    // Outlined: the panel's survivors, redrawn after a run.
    for (int n = 0; n < 100; ++n) QVERIFY(!grid->isOutlined(n));
    h.panel().core().setConditions(samplePanel());
    h.generate();
    const NumberSet survivors = analyse(samplePanel()).survivors;
    for (int n = 0; n < 100; ++n) QCOMPARE(grid->isOutlined(n), survivors.test(static_cast<std::size_t>(n)));
    // The picture is drawn without trouble at its size.
    QImage image(grid->size(), QImage::Format_ARGB32);
    // Rendering into an image draws every cell once at the grid's current size.
    grid->render(&image);
    QVERIFY(!image.isNull());

    // A value of five digits fits its cell, at the page's size and at the least the grid takes.
    NumberStats wide = numberStats(draws);
    wide.drawCount = 99999;
    wide.missing[42] = 99999;
    grid->setMode(NumberGrid::Mode::Missing);
    grid->setStats(wide);
    QCOMPARE(grid->value(42), 99999);
    for (const QSize size : {grid->size(), grid->minimumSizeHint()}) {
      grid->resize(size);
      const QFontMetrics fm(grid->cellFont());
      // The cell font is chosen so that "99999" leaves at least 2 pixels of the cell width free,
      // and its height fits the cell.
      QVERIFY2(fm.horizontalAdvance("99999") <= grid->cellRect(42).width() - 2,
               qPrintable(QString("99999 is %1 px in a cell of %2").arg(fm.horizontalAdvance("99999")).arg(grid->cellRect(42).width())));
      QVERIFY(fm.height() <= grid->cellRect(42).height());
    }
    // Two digits keep the widget's own font (20 draws: no value past 20).
    grid->setStats(numberStats(std::vector<Draw>(draws.end() - 20, draws.end())));
    QCOMPARE(QFontInfo(grid->cellFont()).pixelSize(), QFontInfo(grid->font()).pixelSize());
  }

  // A failed import says why in the report line, whole, however long the
  // file's path: the reason first, the path shortened in its middle.
  void failedImportReasonShowsWhole() {
    Harness h;
    h.showPage(&h.history());
    QTest::qWait(20);
    QSignalSpy done(&h.history(), &HistoryPage::importFinished);
    // The path starts with 120 'x' characters and names a file that does not exist, so the failure
    // reason carries a long path.
    h.dialogs.fileAnswer = QDir(h.dir.path()).filePath(QString(120, 'x') + "很长的名字的文件夹/开奖历史-全年-备份.txt").toStdString();
    QTest::mouseClick(h.history().findChild<QPushButton*>("按钮导入历史文件"), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    QCOMPARE(done.last().at(0).toBool(), false);
    FIND(report, QLabel, &h.history(), "标签导入结果");
    // The report gives the reason before the path, so the start and the file name at the end both
    // stay visible after shortening.
    QVERIFY2(report->text().startsWith("没有导入，原有历史不变：文件不存在："), qPrintable(report->text()));
    QVERIFY2(report->text().endsWith("开奖历史-全年-备份.txt"), qPrintable(report->text()));
    QVERIFY(report->styleSheet().contains("#c00000"));
    // Wrapped inside the label's width, in the height it is given.
    const QRect needed = report->fontMetrics().boundingRect(QRect(0, 0, report->width(), 10000),
                                                           Qt::TextWordWrap | Qt::TextWrapAnywhere, report->text());
    QVERIFY2(needed.width() <= report->width(), qPrintable(QString("%1 > %2").arg(needed.width()).arg(report->width())));
    // The label is laid out again for the new text only after events run, so its height is checked
    // after the wait.
    QTest::qWait(20);  // laid out again for the new text
    QVERIFY2(report->heightForWidth(report->width()) <= report->height(),
             qPrintable(QString("%1 needed, %2 given, %3 wide: %4").arg(report->heightForWidth(report->width())).arg(report->height()).arg(report->width()).arg(report->text())));
  }

  // Closing the window during an import cancels it at once: nothing is
  // written, and the kept history is read back whole.
  void closingDuringAnImportKeepsNothing() {
    // Held by pointer so the window can be destroyed mid-test while the folder, and the harness
    // that owns it, remain.
    auto h = std::make_unique<Harness>();
    h->showPage(&h->history());
    std::mt19937 rng(12);
    QSignalSpy done(&h->history(), &HistoryPage::importFinished);
    // A finished import of 50,000 draws is the kept history that the interrupted import must leave
    // untouched.
    QVERIFY(h->history().importText(q(exportHistory(randomHistory(rng, 50000))), true));
    QVERIFY(done.wait(60000));
    const QString kept = QDir(h->dir.path()).filePath("history.txt");
    const QByteArray before = Harness::read(kept);
    // This 300,000-draw import is not awaited; the short wait lets it start before the window
    // closes.
    QVERIFY(h->history().importText(q(exportHistory(randomHistory(rng, 300000))), false));
    QTest::qWait(30);
    QElapsedTimer timer;
    timer.start();
    h->window->close();
    // Destroying the window must cancel the running import and return within a second, without
    // writing history.txt.
    h->window.reset();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("closing took %1 ms").arg(timer.elapsed())));
    // Pending events are processed before reading the file, so any late delivery would show up in
    // the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(Harness::read(kept), before);
    EngineData engine;
    // A fresh window reads back the kept history whole: 50,000 draws.
    MainWindow again(engine, h->dir.path());
    QCOMPARE(again.historyPage()->history().size(), std::size_t(50000));
  }
};

// QTEST_MAIN creates the QApplication and runs every private slot. The moc include is needed
// because PagesTest is a Q_OBJECT defined in this .cpp file.
QTEST_MAIN(PagesTest)
#include "pages_test.moc"
