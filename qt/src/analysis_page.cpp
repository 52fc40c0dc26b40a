#include "twostar/qt/analysis_page.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "twostar/qt/panel_window.h"
#include "twostar/report.h"
#include "twostar/rows.h"
#include "page_widgets.h"
#include "twostar/storage.h"

namespace twostar::qt {

namespace {

using pages::button;
using pages::group;
using pages::pathOf;
using pages::q;
using pages::u;

constexpr std::uintmax_t kMaxBaseFileBytes = std::uintmax_t{16} << 20;
const QColor riskyColour(255, 205, 205);
const QColor idleColour(128, 128, 128);

}  // namespace

AnalysisPage::AnalysisPage(PanelWindow& panel, const QString& setsFolder, PageDialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      panel_(panel),
      dialogs_(dialogs),
      store_(std::make_unique<ConditionSetStore>(pathOf(setsFolder))),
      analysis_(std::make_unique<Analysis>(analyse(Conditions{}))) {
  setObjectName("页面方案与分析");
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(4, 4, 4, 4);
  columns->setSpacing(4);
  auto* left = new QVBoxLayout;
  left->addWidget(buildSets(), 2);
  left->addWidget(buildVerdict(), 3);
  columns->addLayout(left, 27);
  columns->addWidget(buildReport(), 45);
  columns->addWidget(buildBase(), 28);

  connect(&panel_, &PanelWindow::runFinished, this, [this] {
    if (isVisible()) refresh();
  });
  refreshSets();
}

AnalysisPage::~AnalysisPage() = default;

// ---- Condition sets ----------------------------------------------------------

QWidget* AnalysisPage::buildSets() {
  QVBoxLayout* v = nullptr;
  auto* box = group("框方案", "方案", v);
  sets_ = new QTreeWidget(box);
  sets_->setObjectName("列表方案");
  sets_->setHeaderLabels({"名称", "保存时间", "条件"});
  sets_->setRootIsDecorated(false);
  sets_->setUniformRowHeights(true);
  sets_->header()->setStretchLastSection(false);
  sets_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  sets_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  sets_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  v->addWidget(sets_);
  connect(sets_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { openSet(item->text(0)); });

  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  auto* save = button("按钮保存方案", "保存", box);
  save->setToolTip("把面板存为方案（Ctrl+S）");
  auto* open = button("按钮打开方案", "打开", box);
  open->setToolTip("把选中的方案填入面板（Ctrl+O）");
  auto* rename = button("按钮重命名方案", "重命名", box);
  auto* remove = button("按钮删除方案", "删除", box);
  auto* import = button("按钮导入方案", "导入文件", box);
  auto* exportButton = button("按钮导出方案", "导出文件", box);
  row1->addWidget(save);
  row1->addWidget(open);
  row1->addWidget(rename);
  row2->addWidget(remove);
  row2->addWidget(import);
  row2->addWidget(exportButton);
  v->addLayout(row1);
  v->addLayout(row2);
  status_ = new QLabel(box);
  status_->setObjectName("标签方案状态");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->addWidget(status_);

  connect(save, &QPushButton::clicked, this, &AnalysisPage::saveAsked);
  connect(open, &QPushButton::clicked, this, [this] {
    const QString name = selectedSet();
    if (name.isEmpty()) {
      openAsked();
    } else {
      openSet(name);
    }
  });
  connect(rename, &QPushButton::clicked, this, [this] {
    const QString name = selectedSet();
    if (name.isEmpty()) return fail("请先在列表中选中一个方案。");
    if (auto to = dialogs_.askText("新名称：", name)) renameSet(name, *to);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    const QString name = selectedSet();
    if (name.isEmpty()) return fail("请先在列表中选中一个方案。");
    if (dialogs_.confirm(QString("删除方案「%1」吗？").arg(name))) removeSet(name);
  });
  connect(import, &QPushButton::clicked, this, [this] {
    const QString file = dialogs_.openFile("导入条件文件", "条件文件 (*.json);;所有文件 (*)");
    if (!file.isEmpty()) importSet(file);
  });
  connect(exportButton, &QPushButton::clicked, this, [this] {
    const QString name = selectedSet();
    if (name.isEmpty()) return fail("请先在列表中选中一个方案。");
    const QString file = dialogs_.saveFile("导出条件文件", name + ".json", "条件文件 (*.json)");
    if (!file.isEmpty()) exportSet(name, file);
  });
  return box;
}

void AnalysisPage::refreshSets() {
  const QString selected = selectedSet();
  sets_->clear();
  for (const auto& e : store_->list()) {
    auto* item = new QTreeWidgetItem(sets_);
    item->setText(0, q(e.name));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(e.saved.time_since_epoch()).count();
    item->setText(1, QDateTime::fromSecsSinceEpoch(seconds).toString("yyyy-MM-dd HH:mm"));
    if (e.problem.empty()) {
      item->setText(2, QString::number(e.rowsTakingPart));
      item->setToolTip(2, "参与缩水的条件数");
    } else {
      item->setText(2, "无法读取");
      item->setToolTip(0, q(e.problem));
      item->setToolTip(2, q(e.problem));
      item->setForeground(2, Qt::red);
    }
    if (item->text(0) == selected) sets_->setCurrentItem(item);
  }
}

QString AnalysisPage::selectedSet() const {
  const QTreeWidgetItem* item = sets_->currentItem();
  return item ? item->text(0) : QString();
}

void AnalysisPage::fail(const QString& text) {
  status_->setText(text);
  status_->setStyleSheet("color: #c00000;");
  dialogs_.message(text, false);
}

void AnalysisPage::status(const QString& text) {
  status_->setText(text);
  status_->setStyleSheet(QString());
}

void AnalysisPage::saveAsked() {
  const QString initial = selectedSet().isEmpty() ? QString("方案1") : selectedSet();
  if (auto name = dialogs_.askText("方案名称：", initial)) saveSet(name->trimmed());
}

void AnalysisPage::openAsked() {
  QStringList names;
  for (const auto& e : store_->list()) names << q(e.name);
  if (names.isEmpty()) return fail("还没有保存的方案：先用“保存”（Ctrl+S）把面板存为方案。");
  if (auto name = dialogs_.askItem("打开方案：", names)) openSet(*name);
}

bool AnalysisPage::saveSet(const QString& name) {
  if (auto problem = ConditionSetStore::nameProblem(u(name))) {
    fail("方案名称不能用：" + q(*problem));
    return false;
  }
  bool replace = false;
  for (const auto& e : store_->list()) {
    if (q(e.name) == name) {
      if (!dialogs_.confirm(QString("方案「%1」已经存在，替换它吗？").arg(name))) return false;
      replace = true;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(store_->folder(), ec);
  const Outcome done = store_->save(u(name), panel_.core().conditions(), replace);
  if (!done.ok()) {
    fail("保存失败：" + q(done.error));
    return false;
  }
  refreshSets();
  for (int i = 0; i < sets_->topLevelItemCount(); ++i) {
    if (sets_->topLevelItem(i)->text(0) == name) sets_->setCurrentItem(sets_->topLevelItem(i));
  }
  status(QString("已保存方案「%1」").arg(name));
  Q_EMIT setsChanged();
  return true;
}

bool AnalysisPage::openSet(const QString& name) {
  LoadedConditions loaded = store_->load(u(name));
  if (!loaded.conditions) {
    fail(QString("方案「%1」无法打开：%2").arg(name, q(loaded.error)));
    return false;
  }
  // The boxes get the texts exactly as written, so 做号 gives what the command
  // line gives for the same file (full-width digits included, which only separate).
  panel_.core().setConditions(*loaded.conditions);
  status(QString("已打开方案「%1」").arg(name));
  refresh();
  return true;
}

bool AnalysisPage::renameSet(const QString& from, const QString& to) {
  const Outcome done = store_->rename(u(from), u(to.trimmed()));
  if (!done.ok()) {
    fail("重命名失败：" + q(done.error));
    return false;
  }
  refreshSets();
  status(QString("方案「%1」改名为「%2」").arg(from, to.trimmed()));
  Q_EMIT setsChanged();
  return true;
}

bool AnalysisPage::removeSet(const QString& name) {
  const Outcome done = store_->remove(u(name));
  if (!done.ok()) {
    fail("删除失败：" + q(done.error));
    return false;
  }
  refreshSets();
  status(QString("已删除方案「%1」").arg(name));
  Q_EMIT setsChanged();
  return true;
}

bool AnalysisPage::importSet(const QString& file) {
  const QString name = QFileInfo(file).completeBaseName();
  // Read first: a refused file is neither kept nor opened.
  LoadedConditions loaded = loadConditionFile(pathOf(file));
  if (!loaded.conditions) {
    fail(QString("文件“%1”无法导入：%2").arg(QFileInfo(file).fileName(), q(loaded.error)));
    return false;
  }
  bool replace = false;
  for (const auto& e : store_->list()) {
    if (q(e.name) == name) {
      if (!dialogs_.confirm(QString("方案「%1」已经存在，用导入的文件替换它吗？").arg(name))) return false;
      replace = true;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(store_->folder(), ec);
  const Outcome done = store_->importFile(pathOf(file), u(name), replace);
  if (!done.ok()) {
    fail("导入失败：" + q(done.error));
    return false;
  }
  refreshSets();
  Q_EMIT setsChanged();
  for (int i = 0; i < sets_->topLevelItemCount(); ++i) {
    if (sets_->topLevelItem(i)->text(0) == name) sets_->setCurrentItem(sets_->topLevelItem(i));
  }
  return openSet(name);
}

bool AnalysisPage::exportSet(const QString& name, const QString& file) {
  const Outcome done = store_->exportFile(u(name), pathOf(file));
  if (!done.ok()) {
    fail("导出失败：" + q(done.error));
    return false;
  }
  status(QString("方案「%1」已导出到 %2").arg(name, QDir::toNativeSeparators(file)));
  return true;
}

// ---- The report --------------------------------------------------------------

QWidget* AnalysisPage::buildReport() {
  QVBoxLayout* v = nullptr;
  auto* box = group("框条件报告", "条件报告", v);
  report_ = new QTableWidget(static_cast<int>(kAllRows.size()), static_cast<int>(kReportColumns.size()), box);
  report_->setObjectName("表格条件报告");
  QStringList headers;
  for (std::string_view h : kReportColumns) headers << q(std::string(h));
  report_->setHorizontalHeaderLabels(headers);
  report_->verticalHeader()->hide();
  report_->verticalHeader()->setDefaultSectionSize(19);
  report_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  report_->setSelectionBehavior(QAbstractItemView::SelectRows);
  report_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  report_->horizontalHeader()->setStretchLastSection(true);
  report_->setToolTip("红色：单独保留号码最少的条件，最容易错杀");
  v->addWidget(report_, 1);
  levels_ = new QPlainTextEdit(box);
  levels_->setObjectName("文本级别报告");
  levels_->setReadOnly(true);
  levels_->setFixedHeight(76);
  v->addWidget(levels_);
  auto* h = new QHBoxLayout;
  final_ = new QLabel(box);
  final_->setObjectName("标签报告结果");
  QFont bold = final_->font();
  bold.setBold(true);
  final_->setFont(bold);
  h->addWidget(final_, 1);
  auto* again = button("按钮刷新报告", "刷新", box);
  h->addWidget(again);
  connect(again, &QPushButton::clicked, this, &AnalysisPage::refresh);
  v->addLayout(h);
  return box;
}

void AnalysisPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void AnalysisPage::refresh() {
  *analysis_ = analyse(panel_.core().conditions());
  showReport();
  if (explained_) {
    verdict_->setPlainText(q(verdictText(explainNumber(*analysis_, *explained_))));
  }
  showBase();
}

void AnalysisPage::showReport() {
  const ConditionReport report = conditionReport(*analysis_);
  report_->setRowCount(static_cast<int>(report.rows.size()));
  for (int r = 0; r < static_cast<int>(report.rows.size()); ++r) {
    const ReportRow& row = report.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      auto* item = new QTableWidgetItem(q(row.cells[static_cast<std::size_t>(c)]));
      if (row.riskiest) {
        item->setBackground(riskyColour);
      } else if (!row.takesPart) {
        item->setForeground(idleColour);
      }
      if (c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      report_->setItem(r, c, item);
    }
  }
  QStringList lines;
  for (const ReportLevel& level : report.levels) lines << q(level.text);
  if (lines.isEmpty()) lines << "没有条件参与缩水。";
  levels_->setPlainText(lines.join('\n'));
  final_->setText(q(report.finalLine));
}

// ---- One number's verdict ------------------------------------------------------

QWidget* AnalysisPage::buildVerdict() {
  QVBoxLayout* v = nullptr;
  auto* box = group("框号码诊断", "号码为何被淘汰", v);
  auto* h = new QHBoxLayout;
  auto* label = new QLabel("号码：", box);
  label->setObjectName("标签诊断号码");
  typed_ = new QLineEdit(box);
  typed_->setObjectName("编辑框诊断号码");
  typed_->setMaxLength(8);
  typed_->setPlaceholderText("如 37 或 7");
  auto* go = button("按钮诊断", "诊断", box);
  h->addWidget(label);
  h->addWidget(typed_, 1);
  h->addWidget(go);
  v->addLayout(h);
  verdict_ = new QPlainTextEdit(box);
  verdict_->setObjectName("文本诊断结果");
  verdict_->setReadOnly(true);
  verdict_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  v->addWidget(verdict_, 1);
  connect(go, &QPushButton::clicked, this, [this] { explain(typed_->text()); });
  connect(typed_, &QLineEdit::returnPressed, this, [this] { explain(typed_->text()); });
  return box;
}

void AnalysisPage::explain(const QString& typed) {
  if (typed_->text() != typed) typed_->setText(typed);
  const auto number = parseTypedNumber(u(typed));
  if (!number) {
    explained_.reset();
    verdict_->setPlainText("请输入一个号码：00 到 99，一位数如 7 即 07。");
    return;
  }
  explained_ = number;
  *analysis_ = analyse(panel_.core().conditions());
  verdict_->setPlainText(q(verdictText(explainNumber(*analysis_, *number))));
}

// ---- The base set ------------------------------------------------------------

QWidget* AnalysisPage::buildBase() {
  QVBoxLayout* v = nullptr;
  auto* box = group("框大底", "大底", v);
  base_ = new QPlainTextEdit(box);
  base_->setObjectName("编辑框大底");
  base_->setPlaceholderText("粘贴或导入号码，空格、逗号或换行分隔");
  v->addWidget(base_, 2);
  auto* h1 = new QHBoxLayout;
  auto* import = button("按钮导入大底", "导入", box);
  auto* fromResult = button("按钮结果作大底", "本轮结果作大底", box);
  auto* clear = button("按钮清空大底", "清空", box);
  h1->addWidget(import);
  h1->addWidget(fromResult, 1);
  h1->addWidget(clear);
  v->addLayout(h1);
  baseCount_ = new QLabel(box);
  baseCount_->setObjectName("标签大底");
  baseCount_->setWordWrap(true);
  v->addWidget(baseCount_);
  intersection_ = new QPlainTextEdit(box);
  intersection_->setObjectName("编辑框大底交集");
  intersection_->setReadOnly(true);
  v->addWidget(intersection_, 3);
  auto* h2 = new QHBoxLayout;
  layout_ = new QComboBox(box);
  layout_->setObjectName("组合框导出格式");
  layout_->addItems({"空格分隔", "一行一个"});
  auto* copy = button("按钮复制交集", "复制", box);
  auto* exportButton = button("按钮导出交集", "导出", box);
  h2->addWidget(layout_, 1);
  h2->addWidget(copy);
  h2->addWidget(exportButton);
  v->addLayout(h2);

  connect(base_, &QPlainTextEdit::textChanged, this, &AnalysisPage::showBase);
  connect(clear, &QPushButton::clicked, base_, &QPlainTextEdit::clear);
  connect(fromResult, &QPushButton::clicked, this, &AnalysisPage::useResultAsBase);
  connect(import, &QPushButton::clicked, this, [this] {
    const QString file = dialogs_.openFile("导入大底", "文本文件 (*.txt);;所有文件 (*)");
    if (file.isEmpty()) return;
    FileRead read = readFileLimited(pathOf(file), kMaxBaseFileBytes);
    if (!read.bytes) return dialogs_.message("无法读取大底文件：" + q(read.error), false);
    if (auto why = notTextReason(*read.bytes)) return dialogs_.message("无法读取大底文件：" + q(*why), false);
    setBaseText(q(*read.bytes));
  });
  connect(copy, &QPushButton::clicked, this, &AnalysisPage::copyIntersection);
  connect(exportButton, &QPushButton::clicked, this, [this] {
    const QString file = dialogs_.saveFile("导出号码", "大底结果.txt", "文本文件 (*.txt)");
    if (!file.isEmpty()) exportIntersection(file);
  });
  return box;
}

void AnalysisPage::setBaseText(const QString& text) { base_->setPlainText(text); }

bool AnalysisPage::useResultAsBase() {
  auto* result = panel_.control<QPlainTextEdit>("编辑框缩水结果");
  const QString text = result ? result->toPlainText() : QString();
  if (readNumberList(u(text)).numbers.none()) {
    dialogs_.message("本轮还没有结果：先在“二星做号”页做号。", false);
    return false;
  }
  base_->setPlainText(q(formatNumbers(readNumberList(u(text)).numbers)));
  return true;
}

void AnalysisPage::showBase() {
  const NumberListReading base = readNumberList(u(base_->toPlainText()));
  const NumberSet both = base.numbers & analysis_->survivors;
  baseCount_->setText(q(baseSetLine(base, analysis_->survivors)));
  intersection_->setPlainText(base.numbers.none() ? QString() : q(formatNumbers(both)));
}

QString AnalysisPage::intersectionText() const {
  const NumberSet both = readNumberList(u(base_->toPlainText())).numbers & analysis_->survivors;
  return q(formatNumbers(both, layout_->currentIndex() == 1 ? NumberLayout::Lines : NumberLayout::Blanks));
}

void AnalysisPage::copyIntersection() {
  dialogs_.putOnClipboard(intersectionText());
}

bool AnalysisPage::exportIntersection(const QString& file) {
  const Outcome done = atomicWriteFile(pathOf(file), u(intersectionText()));
  if (!done.ok()) {
    dialogs_.message("导出失败：" + q(done.error), false);
    return false;
  }
  return true;
}

}  // namespace twostar::qt
