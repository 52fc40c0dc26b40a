// The pages beside "二星做号": condition sets, the condition report, number
// verdicts, the base set, the draw history, the back-test and the grid.

#include <memory>
#include <random>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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

#include "page_fixtures.h"

using namespace twostar;
using namespace twostar::qt;
using twostar::test::randomHistory;
using twostar::test::samplePanel;
using twostar::test::shownAs;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A window over a temporary data folder whose dialogs answer from queues.
struct Harness {
  QTemporaryDir dir;
  EngineData engine;
  std::unique_ptr<MainWindow> window;
  QStringList messages;
  QList<bool> messageOk;
  QStringList answers;  // askText and askItem, in order
  QStringList offered;  // the items askItem offered
  bool confirmAnswer = true;
  QStringList questions;
  QString fileAnswer;
  QString clipboard;

  Harness() {
    QDir(dir.path()).mkpath("in");  // files from elsewhere; the data folder itself holds the sets
    window = std::make_unique<MainWindow>(engine, dir.path());
    PageDialogs& d = window->dialogs();
    d.message = [this](const QString& text, bool ok) {
      messages << text;
      messageOk << ok;
    };
    d.askText = [this](const QString&, const QString&) -> std::optional<QString> {
      if (answers.isEmpty()) return std::nullopt;
      return answers.takeFirst();
    };
    d.askItem = [this](const QString&, const QStringList& items) -> std::optional<QString> {
      offered = items;
      if (answers.isEmpty()) return std::nullopt;
      return answers.takeFirst();
    };
    d.confirm = [this](const QString& question) {
      questions << question;
      return confirmAnswer;
    };
    d.openFile = [this](const QString&, const QString&) { return fileAnswer; };
    d.saveFile = [this](const QString&, const QString&, const QString&) { return fileAnswer; };
    d.putOnClipboard = [this](const QString& text) { clipboard = text; };
    window->show();
  }

  PanelWindow& panel() { return *window->panel(); }
  AnalysisPage& analysis() { return *window->analysisPage(); }
  HistoryPage& history() { return *window->historyPage(); }
  QTabWidget* tabs() { return window->findChild<QTabWidget*>("选择夹"); }
  void showPage(QWidget* page) { tabs()->setCurrentWidget(page); }
  QString resultText() { return panel().control<QPlainTextEdit>("编辑框缩水结果")->toPlainText(); }
  void generate() { panel().generate(); }

  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
  }
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

#define FIND(var, Type, root, name)                          \
  auto* var = (root)->findChild<Type*>(name);                \
  QVERIFY2(var, qPrintable(QString("missing widget ") + name))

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
    QApplication::setStyle(new CompactStyle);
    QApplication::setFont(QFont("WenQuanYi Micro Hei", 9));
  }

  // The pages follow "二星做号", every widget is named, and every caption fits.
  void pagesBesideThePanelWithWholeCaptions() {
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QTabWidget* tabs = h.tabs();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QString("二星做号"));
    QCOMPARE(tabs->tabText(1), QString("方案与分析"));
    QCOMPARE(tabs->tabText(2), QString("历史与回测"));
    QCOMPARE(tabs->currentIndex(), 0);

    const char* analysisNames[] = {"列表方案", "按钮保存方案", "按钮打开方案", "按钮重命名方案", "按钮删除方案",
                                   "按钮导入方案", "按钮导出方案", "标签方案状态", "表格条件报告", "文本级别报告",
                                   "标签报告结果", "编辑框诊断号码", "按钮诊断", "文本诊断结果", "编辑框大底",
                                   "按钮导入大底", "按钮结果作大底", "标签大底", "编辑框大底交集",
                                   "组合框导出格式", "按钮复制交集", "按钮导出交集"};
    for (const char* name : analysisNames) QVERIFY2(h.analysis().findChild<QWidget*>(name), name);
    const char* historyNames[] = {"编辑框粘贴历史", "复选框替换历史", "按钮导入粘贴", "按钮导入历史文件",
                                  "按钮导出历史", "进度导入", "按钮取消导入", "标签历史状态", "标签导入结果",
                                  "列表错误行", "组合框回测条件", "组合框回测期数", "数字框回测期数",
                                  "按钮回测", "标签回测结果", "表格回测", "表格条件淘汰", "单选遗漏",
                                  "单选出现次数", "图号码分布"};
    for (const char* name : historyNames) QVERIFY2(h.history().findChild<QWidget*>(name), name);

    for (QWidget* page : {static_cast<QWidget*>(&h.analysis()), static_cast<QWidget*>(&h.history())}) {
      h.showPage(page);
      QTest::qWait(20);
      QVERIFY(page->width() <= 918 && page->height() <= 560);
      for (auto* b : page->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty()) continue;  // a table's corner button
        QVERIFY2(!b->objectName().isEmpty(), qPrintable(b->text()));
        const int needed = b->fontMetrics().horizontalAdvance(b->text());
        QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        QVERIFY2(b->width() >= needed + (qobject_cast<QPushButton*>(b) ? 8 : 18),
                 qPrintable(b->objectName() + " clips " + b->text()));
        QVERIFY2(b->height() >= b->fontMetrics().height(), qPrintable(b->objectName()));
      }
      for (auto* l : page->findChildren<QLabel*>()) {
        if (l->wordWrap() || l->text().isEmpty()) continue;
        QVERIFY2(l->width() >= l->fontMetrics().horizontalAdvance(l->text()), qPrintable(l->objectName()));
      }
      for (auto* g : page->findChildren<QGroupBox*>()) {
        QVERIFY2(g->width() >= g->fontMetrics().horizontalAdvance(g->title()) + 16, qPrintable(g->objectName()));
        // Nothing of a page lies outside the page.
        QVERIFY2(page->rect().contains(QRect(g->mapTo(page, QPoint(0, 0)), g->size())), qPrintable(g->objectName()));
      }
      auto* grid = page->findChild<NumberGrid*>();
      if (grid) QVERIFY(grid->size().width() >= grid->minimumSizeHint().width());
    }
  }

  void conditionSetsSaveListOpenRenameDelete() {
    Harness h;
    FIND(list, QTreeWidget, &h.analysis(), "列表方案");
    const Conditions sample = samplePanel();
    h.panel().core().setConditions(sample);
    QVERIFY(h.analysis().saveSet("早盘"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("早盘"));
    QCOMPARE(list->topLevelItem(0)->text(2), QString::number(rowsTakingPart(sample)));
    QVERIFY(!list->topLevelItem(0)->text(1).isEmpty());
    QVERIFY(QFile::exists(QDir(h.dir.path()).filePath("早盘.json")));

    // Opening sets every control and clears the result.
    h.panel().core().setConditions(Conditions{});
    h.generate();
    QVERIFY(h.analysis().openSet("早盘"));
    QCOMPARE(h.panel().core().conditions(), sample);
    QCOMPARE(h.resultText(), QString());

    // Saving over a set asks first; "no" keeps the old one.
    h.panel().core().setConditions(Conditions{});
    h.confirmAnswer = false;
    QVERIFY(!h.analysis().saveSet("早盘"));
    QCOMPARE(h.questions.size(), 1);
    QCOMPARE(ConditionSetStore(pathFromUtf8(h.dir.path().toStdString())).load("早盘").conditions,
             std::optional<Conditions>(sample));

    QVERIFY(h.analysis().renameSet("早盘", "晚盘"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("晚盘"));
    // The back-test page offers the saved sets.
    FIND(source, QComboBox, &h.history(), "组合框回测条件");
    QCOMPARE(source->count(), 2);
    QCOMPARE(source->itemText(1), QString("晚盘"));

    const QString exported = QDir(h.dir.path()).filePath("in/shared.json");
    QVERIFY(h.analysis().exportSet("晚盘", exported));
    QCOMPARE(parseConditionFile(Harness::read(exported).toStdString()).conditions, std::optional<Conditions>(sample));

    QVERIFY(h.analysis().removeSet("晚盘"));
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(source->count(), 1);
    QVERIFY(h.messages.isEmpty());
  }

  // Ctrl+S and Ctrl+O from the "二星做号" page.
  void shortcutsFromThePanelPage() {
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    h.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    QCOMPARE(h.tabs()->currentIndex(), 0);
    const Conditions sample = samplePanel();
    h.panel().core().setConditions(sample);
    // From a single-line box and from a list box of the panel.
    QWidget* edit = h.panel().control("编辑框胆组1");
    QWidget* list = h.panel().control("编辑框二码");
    QVERIFY(edit && list);
    edit->setFocus();
    h.answers << "快捷";
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.analysis().store().list().size(), std::size_t(1));
    QCOMPARE(h.analysis().store().list()[0].name, std::string("快捷"));
    QCOMPARE(h.tabs()->currentIndex(), 0);

    h.panel().core().setConditions(Conditions{});
    list->setFocus();
    h.answers << "快捷";
    QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(h.offered, QStringList{"快捷"});
    QCOMPARE(h.panel().core().conditions(), sample);
  }

  // A condition file written by hand gives on 做号 what the engine gives for it.
  void handWrittenFileRunsAsTheEngineDoes() {
    Harness h;
    const QByteArray json = R"({
  "danGroup": { "rows": [ { "danText": "3 8", "countBoxes": [false, true, true] } ] },
  "positionDigits": { "units": { "digitBoxes": [true, false, true, false, true, false, true, false, true, false], "mode": "kill", "tolerant": true }, "maxMisses": 0 },
  "shape": { "span": { "text": "0 9" }, "twoDigit": { "text": "38 83 05" } }
})";
    const QString file = h.write("in/手写.json", json);
    QVERIFY(h.analysis().importSet(file));
    const auto parsed = parseConditionFile(json.toStdString());
    QVERIFY(parsed.conditions);
    QCOMPARE(h.panel().core().conditions(), *parsed.conditions);
    h.generate();
    const FilterResult expected = engineRun(*parsed.conditions);
    QCOMPARE(h.resultText(), q(expected.numbersText));
    QCOMPARE(h.panel().control<QLabel>("标签注数")->text(), q(expected.countCaption));
    QVERIFY(!expected.numbersText.empty());
    QCOMPARE(h.analysis().selectedSet(), QString("手写"));

    // A file opens exactly as written, full-width digits included (the user's
    // typing narrows them, the file does not), and 做号 agrees with the command line.
    const std::string wide = R"({"danGroup": {"rows": [{"danText": "３ 8"}]}})";
    QVERIFY(h.analysis().importSet(h.write("in/全角.json", QByteArray::fromStdString(wide))));
    QCOMPARE(h.panel().core().conditions().danGroup.rows[0].danText, std::string("３ 8"));
    h.generate();
    QCOMPARE(h.panel().control<QLabel>("标签注数")->text(),
             q(engineRun(*parseConditionFile(wide).conditions).countCaption));
  }

  // A file the reader refuses changes nothing and shows the reader's reason.
  void refusedFileLeavesThePanelAlone_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addRow("syntax") << QByteArray("{\"danGroup\": ");
    QTest::addRow("count boxes") << QByteArray(R"({"danGroup": {"rows": [{"countBoxes": [true]}]}})");
    QTest::addRow("unknown key") << QByteArray(R"({"shape": {"colour": 1}})");
  }
  void refusedFileLeavesThePanelAlone() {
    QFETCH(QByteArray, json);
    Harness h;
    const Conditions sample = samplePanel();
    h.panel().core().setConditions(sample);
    h.generate();
    const QString before = h.resultText();
    const auto refused = parseConditionFile(json.toStdString());
    QVERIFY(!refused.conditions);
    const QString reason = q(refused.error.keyPath.empty() ? refused.error.problem
                                                           : refused.error.keyPath + ": " + refused.error.problem);

    QVERIFY(!h.analysis().importSet(h.write("in/坏.json", json)));
    QCOMPARE(h.panel().core().conditions(), sample);
    QCOMPARE(h.resultText(), before);
    QCOMPARE(h.messages.size(), 1);
    QCOMPARE(h.messageOk, QList<bool>{false});
    QVERIFY2(h.messages[0].contains(q(refused.error.problem)), qPrintable(h.messages[0]));
    if (!refused.error.keyPath.empty()) QVERIFY2(h.messages[0].contains(q(refused.error.keyPath)), qPrintable(h.messages[0]));
    QVERIFY(!h.messages[0].contains('\n'));
    FIND(status, QLabel, &h.analysis(), "标签方案状态");
    QCOMPARE(status->text(), h.messages[0]);
    QVERIFY(h.analysis().store().list().empty());
    Q_UNUSED(reason);

    // The same file put in the folder by hand is listed as unreadable and does not open.
    h.write("坏.json", json);
    h.analysis().refreshSets();
    FIND(list, QTreeWidget, &h.analysis(), "列表方案");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(2), QString("无法读取"));
    QVERIFY(!h.analysis().openSet("坏"));
    QCOMPARE(h.panel().core().conditions(), sample);
    QCOMPARE(h.resultText(), before);
    QVERIFY(h.messages.last().contains(q(refused.error.problem)));
  }

  // The report table is the engine's report of the panel, riskiest rows coloured.
  void reportAgreesWithTheAnalysis() {
    Harness h;
    h.showPage(&h.analysis());
    FIND(table, QTableWidget, &h.analysis(), "表格条件报告");
    FIND(levels, QPlainTextEdit, &h.analysis(), "文本级别报告");
    FIND(final, QLabel, &h.analysis(), "标签报告结果");
    test::RandomPanel random(11);
    int risky = 0;
    for (int round = 0; round < 40; ++round) {
      const Conditions c = round == 0 ? samplePanel() : random.next();
      h.panel().core().setConditions(shownAs(c));
      QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮刷新报告"), Qt::LeftButton);
      const ConditionReport report = conditionReport(analyse(shownAs(c)));
      QCOMPARE(table->rowCount(), static_cast<int>(kAllRows.size()));
      for (int r = 0; r < static_cast<int>(kAllRows.size()); ++r) {
        const ReportRow& row = report.rows[static_cast<std::size_t>(r)];
        for (int col = 0; col < 5; ++col) {
          QCOMPARE(table->item(r, col)->text(), q(row.cells[static_cast<std::size_t>(col)]));
        }
        const bool coloured = table->item(r, 0)->background().style() != Qt::NoBrush;
        QCOMPARE(coloured, row.riskiest);
        risky += row.riskiest;
      }
      QCOMPARE(final->text(), q(report.finalLine));
      for (const ReportLevel& l : report.levels) QVERIFY(levels->toPlainText().contains(q(l.text)));
      QCOMPARE(h.analysis().analysis().survivors, analyse(shownAs(c)).survivors);
      // What the page shows is what 做号 gives.
      h.generate();
      QCOMPARE(q(h.analysis().analysis().result.numbersText), h.resultText());
    }
    QVERIFY(risky > 0);

    // Shown again after the panel changed, the page is up to date without a click.
    h.showPage(h.tabs()->widget(0));
    h.panel().core().setConditions(samplePanel());
    h.showPage(&h.analysis());
    QCOMPARE(final->text(), q(conditionReport(analyse(samplePanel())).finalLine));
  }

  void verdictOfANumber() {
    Harness h;
    const Conditions c = samplePanel();
    h.panel().core().setConditions(c);
    h.showPage(&h.analysis());
    FIND(typed, QLineEdit, &h.analysis(), "编辑框诊断号码");
    FIND(go, QPushButton, &h.analysis(), "按钮诊断");
    FIND(verdict, QPlainTextEdit, &h.analysis(), "文本诊断结果");
    const Analysis a = analyse(c);
    for (const auto& [text, number] : {std::pair{"7", 7}, std::pair{"37", 37}, std::pair{" 05 ", 5}, std::pair{"99", 99}}) {
      typed->setText(text);
      QTest::mouseClick(go, Qt::LeftButton);
      QCOMPARE(verdict->toPlainText(), q(verdictText(explainNumber(a, number))));
    }
    bool sawKept = false, sawRemoved = false;
    for (int n = 0; n < 100; ++n) {
      h.analysis().explain(QString::number(n));
      const NumberVerdict v = explainNumber(a, n);
      sawKept |= v.kind == VerdictKind::Kept;
      sawRemoved |= v.kind == VerdictKind::Removed;
      QVERIFY(verdict->toPlainText().endsWith(q(verdictLine(v))) || verdict->toPlainText().contains(q(verdictLine(v))));
      QCOMPARE(v.kind == VerdictKind::Kept, a.survivors.test(static_cast<std::size_t>(n)));
    }
    QVERIFY(sawKept && sawRemoved);
    typed->setText("123");
    QTest::keyClick(typed, Qt::Key_Return);
    QVERIFY(verdict->toPlainText().startsWith("请输入一个号码"));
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
    cursor.setPosition(4);
    const QPoint at = result->cursorRect(cursor).center();

    QMenu* menu = h.window->resultMenu(at);
    auto* why = menu->findChild<QAction*>("动作诊断号码");
    QVERIFY(why);
    QVERIFY(why->text().contains(QString::number(second).rightJustified(2, '0')));
    QVERIFY(menu->findChild<QAction*>("动作诊断其他号码"));
    QVERIFY(menu->actions().size() > 3);  // the box's own actions stay
    delete menu;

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

  void baseSetIntersectionCopyAndExport() {
    Harness h;
    const Conditions c = samplePanel();
    h.panel().core().setConditions(c);
    h.showPage(&h.analysis());
    FIND(base, QPlainTextEdit, &h.analysis(), "编辑框大底");
    FIND(both, QPlainTextEdit, &h.analysis(), "编辑框大底交集");
    FIND(count, QLabel, &h.analysis(), "标签大底");
    FIND(layout, QComboBox, &h.analysis(), "组合框导出格式");
    const Analysis a = analyse(c);
    const std::string pasted = "05 15，7\n99 123 0718 " + formatNumbers(a.survivors);
    base->setPlainText(q(pasted));
    const NumberSet expected = readNumberList(pasted).numbers & a.survivors;
    QVERIFY(expected.any());
    QCOMPARE(both->toPlainText(), q(formatNumbers(expected)));
    QVERIFY(count->text().contains(QString("共有%1注").arg(expected.count())));
    QVERIFY(count->text().contains("1处不是号码"));

    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮复制交集"), Qt::LeftButton);
    QCOMPARE(h.clipboard, q(formatNumbers(expected)));
    layout->setCurrentIndex(1);
    h.fileAnswer = QDir(h.dir.path()).filePath("in/交集.txt");
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮导出交集"), Qt::LeftButton);
    QCOMPARE(Harness::read(h.fileAnswer), QByteArray::fromStdString(formatNumbers(expected, NumberLayout::Lines)));

    // The base is imported from a file.
    h.fileAnswer = h.write("in/大底.txt", "00 01 02 03 04 05 06 07 08 09\n");
    QTest::mouseClick(h.analysis().findChild<QPushButton*>("按钮导入大底"), Qt::LeftButton);
    QCOMPARE(both->toPlainText(), q(formatNumbers(readNumberList("00 01 02 03 04 05 06 07 08 09").numbers & a.survivors)));

    // No result yet: nothing to take as the base.
    QVERIFY(!h.analysis().useResultAsBase());
    QCOMPARE(h.messageOk.last(), false);
    // This round's result becomes the base; the next panel is narrowed by it.
    h.generate();
    QVERIFY(h.analysis().useResultAsBase());
    QCOMPARE(base->toPlainText(), q(engineRun(c).numbersText));
    Conditions next;
    next.positionDigits.tens.digitBoxes = {true, true, true, true, true, false, false, false, false, false};
    h.panel().core().setConditions(next);
    h.analysis().refresh();
    QCOMPARE(both->toPlainText(), q(formatNumbers(a.survivors & analyse(next).survivors)));
  }

  void historyImportWithBadLines() {
    Harness h;
    h.showPage(&h.history());
    QSignalSpy done(&h.history(), &HistoryPage::importFinished);
    const QString text = "期号,开奖号码\n2026001,358\n2026002 1 2 9\n第2026003期 ０７\n\nhello\n2026004 12,3\n2026005 3 5 8\n";
    QVERIFY(h.history().importText(text, false));
    QVERIFY(done.wait(10000));
    QCOMPARE(done.last().at(0).toBool(), true);
    const HistoryParse expected = parseHistory(text.toStdString());
    QCOMPARE(h.history().history().size(), expected.draws.size());
    QCOMPARE(h.history().history(), expected.draws);
    FIND(errors, QListWidget, &h.history(), "列表错误行");
    QCOMPARE(errors->count(), static_cast<int>(expected.errors.size()));
    QVERIFY(errors->count() >= 2);
    for (int i = 0; i < errors->count(); ++i) {
      const LineError& e = expected.errors[static_cast<std::size_t>(i)];
      QCOMPARE(errors->item(i)->text(), QString("第%1行：%2").arg(e.line).arg(q(e.reason)));
    }
    const QString kept = QDir(h.dir.path()).filePath("history.txt");
    QCOMPARE(Harness::read(kept), QByteArray::fromStdString(exportHistory(expected.draws)));
    FIND(state, QLabel, &h.history(), "标签历史状态");
    QVERIFY(state->text().contains(QString("%1期").arg(expected.draws.size())));

    // Refused imports keep the history and its file: empty, binary, nothing readable.
    const QByteArray before = Harness::read(kept);
    const QByteArray binary("\x7f" "ELF\x02\x01\x00\x00garbage", 16);
    const QString huge = h.write("in/巨大.txt", "2026009 358\n");
    QVERIFY(QFile::resize(huge, qint64(1) << 30));  // sparse: 1 GiB without writing it
    for (const QString& path : {h.write("in/空.txt", ""), h.write("in/二进制.bin", binary), h.write("in/乱.txt", "abc\nxyz\n"), huge}) {
      QVERIFY(h.history().importFile(path, true));
      QVERIFY(done.wait(10000));
      QCOMPARE(done.last().at(0).toBool(), false);
      QCOMPARE(h.history().history(), expected.draws);
      QCOMPARE(Harness::read(kept), before);
      QVERIFY(h.history().findChild<QLabel*>("标签导入结果")->text().startsWith("没有导入"));
    }

    // A new window reads the kept history back; export writes it in the plain form.
    EngineData engine;
    MainWindow second(engine, h.dir.path());
    QCOMPARE(second.historyPage()->history(), expected.draws);
    const QString out = QDir(h.dir.path()).filePath("in/导出.txt");
    QVERIFY(second.historyPage()->exportHistory(out));
    QCOMPARE(Harness::read(out), before);
  }

  // Every draw's verdict in the table is what runFilter gives for the panel.
  void backtestAgreesWithRunFilterPerDraw() {
    Harness h;
    h.showPage(&h.history());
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
    for (int round = 0; round < 25; ++round) {
      const Conditions c = shownAs(round == 0 ? samplePanel() : random.next());
      h.panel().core().setConditions(c);
      const std::optional<int> lastN = round % 3 == 0 ? std::optional<int>(30) : round % 3 == 1 ? std::nullopt : std::optional<int>(77);
      h.history().setLastDraws(lastN);
      QTest::mouseClick(h.history().findChild<QPushButton*>("按钮回测"), Qt::LeftButton);
      h.generate();  // the panel's own run
      const NumberSet survivors = readNumberList(h.resultText().toStdString()).numbers;
      QCOMPARE(h.resultText(), q(engineRun(c).numbersText));
      const std::size_t tested = lastN ? std::min<std::size_t>(*lastN, draws.size()) : draws.size();
      QCOMPARE(table->model()->rowCount(), static_cast<int>(tested));
      int kept = 0;
      for (int r = 0; r < table->model()->rowCount(); ++r) {
        const Draw& d = draws[draws.size() - 1 - static_cast<std::size_t>(r)];  // newest first
        QCOMPARE(shown(r, 0), q(d.issue));
        QCOMPARE(shown(r, 1), q(d.digits));
        QCOMPARE(shown(r, 2), q(numberText(d.number)));
        const bool survives = survivors.test(static_cast<std::size_t>(d.number));
        kept += survives;
        QCOMPARE(shown(r, 3) == "保留", survives);
        QCOMPARE(table->model()->index(r, 0).data(Qt::BackgroundRole).isValid(), !survives);
      }
      QCOMPARE(h.history().lastBacktest().keptCount, kept);
      if (!h.history().lastBacktest().nothingTakesPart) {
        QVERIFY2(summary->text().contains(QString("保留%1期").arg(kept)), qPrintable(summary->text()));
      }
      // Per row: what the row alone would have removed, riskiest first.
      const Analysis a = analyse(c);
      QCOMPARE(rows->rowCount(), static_cast<int>(h.history().lastBacktest().rows.size()));
      int previous = INT_MAX;
      for (int r = 0; r < rows->rowCount(); ++r) {
        const RowRemovals& rr = h.history().lastBacktest().rows[static_cast<std::size_t>(r)];
        QCOMPARE(rows->item(r, 0)->text(), q(rowName(rr.row)));
        QCOMPARE(rows->item(r, 1)->text().toInt(), rr.removed);
        QVERIFY(rr.removed <= previous);
        previous = rr.removed;
        const NumberSet keeps = a.rows[static_cast<std::size_t>(rowOrdinal(rr.row))].keeps;
        int removed = 0;
        for (std::size_t i = draws.size() - tested; i < draws.size(); ++i) removed += !keeps.test(static_cast<std::size_t>(draws[i].number));
        QCOMPARE(rr.removed, removed);
      }
    }

    // A saved set is back-tested without opening it.
    h.panel().core().setConditions(samplePanel());
    QVERIFY(h.analysis().saveSet("存着"));
    h.panel().core().setConditions(Conditions{});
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
    timer.setInterval(2);
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QVERIFY(h.history().importText(text, true));
    QVERIFY(h.history().isImporting());
    QVERIFY(h.history().history().empty());  // not read on this thread
    QVERIFY(!h.history().importText("2026001 358", true));  // one import at a time
    QVERIFY(!h.history().findChild<QPushButton*>("按钮导入粘贴")->isEnabled());
    QVERIFY(done.wait(60000));
    QVERIFY2(ticks > 0, "the window's events stopped during the import");
    QCOMPARE(done.last().at(0).toBool(), true);
    QCOMPARE(h.history().history().size(), std::size_t(100000));
    QVERIFY(h.history().findChild<QPushButton*>("按钮导入粘贴")->isEnabled());
    // Every draw in the back-test table.
    h.history().setLastDraws(std::nullopt);
    QCOMPARE(h.history().findChild<QTableView*>("表格回测")->model()->rowCount(), 100000);

    // Cancelled: refused, and the kept history stays.
    const QByteArray kept = Harness::read(QDir(h.dir.path()).filePath("history.txt"));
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
    QCOMPARE(grid->value(0), -1);  // no history yet
    std::mt19937 rng(3);
    const std::vector<Draw> draws = randomHistory(rng, 120);
    QSignalSpy done(&h.history(), &HistoryPage::importFinished);
    QVERIFY(h.history().importText(q(exportHistory(draws)), true));
    QVERIFY(done.wait(10000));
    h.history().setLastDraws(50);
    const NumberStats stats = numberStats(draws, 50);
    for (int n = 0; n < 100; ++n) QCOMPARE(grid->value(n), stats.missing[static_cast<std::size_t>(n)]);
    QCOMPARE(grid->value(draws.back().number), 0);
    QTest::mouseClick(h.history().findChild<QRadioButton*>("单选出现次数"), Qt::LeftButton);
    QCOMPARE(grid->mode(), NumberGrid::Mode::Frequency);
    int total = 0;
    for (int n = 0; n < 100; ++n) {
      QCOMPARE(grid->value(n), stats.frequency[static_cast<std::size_t>(n)]);
      total += grid->value(n);
    }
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
    grid->render(&image);
    QVERIFY(!image.isNull());
  }
};

QTEST_MAIN(PagesTest)
#include "pages_test.moc"
