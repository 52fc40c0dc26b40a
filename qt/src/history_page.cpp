#include "twostar/qt/history_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QAbstractTableModel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "twostar/qt/panel_window.h"
#include "twostar/rows.h"
#include "twostar/qt/number_grid.h"
#include "page_widgets.h"
#include "twostar/storage.h"

namespace twostar::qt {

namespace {

using pages::button;
using pages::group;
using pages::pathOf;
using pages::q;
using pages::u;

const QColor removedColour(255, 215, 215);
constexpr int kTypedRange = kTypedRangeChoice;

QTableWidget* table(const QString& name, const QStringList& headers, QWidget* parent) {
  auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->hide();
  t->verticalHeader()->setDefaultSectionSize(19);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

QTableWidgetItem* cell(const QString& text, bool marked) {
  auto* item = new QTableWidgetItem(text);
  if (marked) item->setBackground(removedColour);
  return item;
}

QString percent(int part, int whole) { return q(percentText(part, whole)); }

}  // namespace

// The tested draws, newest first, read from the back-test when shown: a
// history of any length costs nothing until its rows are scrolled to.
class DrawTableModel : public QAbstractTableModel {
 public:
  explicit DrawTableModel(const Backtest& backtest, QObject* parent) : QAbstractTableModel(parent), bt_(backtest) {}
  void reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(bt_.draws.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* headers[] = {"期号", "开奖", "号码", "结果"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3) return {};
    return QString(headers[section]);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(bt_.draws.size())) return {};
    const BacktestDraw& d = bt_.draws[bt_.draws.size() - 1 - static_cast<std::size_t>(index.row())];
    if (role == Qt::BackgroundRole) return d.kept ? QVariant() : QVariant(QBrush(removedColour));
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case 0: return q(d.issue);
      case 1: return q(d.digits);
      case 2: return q(numberText(d.number));
      default: return q(drawVerdictText(d));
    }
  }

 private:
  const Backtest& bt_;
};

struct HistoryPage::ImportOutcome {
  HistoryStore::Import import;
};

HistoryPage::HistoryPage(PanelWindow& panel, ConditionSetStore& sets, const QString& dataFolder,
                         pages::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      panel_(panel),
      sets_(sets),
      dialogs_(dialogs),
      store_(std::make_unique<HistoryStore>(pathOf(dataFolder))),
      backtest_(std::make_unique<Backtest>()) {
  setObjectName("页面历史与回测");
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(4, 4, 4, 4);
  columns->setSpacing(4);
  columns->addWidget(buildHistory(), 31);
  columns->addWidget(buildBacktest(), 38);
  columns->addWidget(buildGrid(), 31);

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(50);
  connect(progressTimer_, &QTimer::timeout, this, [this] { progress_->setValue(permille_.load()); });

  HistoryParse kept = store_->load();
  if (kept.refused()) {
    importReport_->setText("保存的历史无法读取：" + q(kept.refusal));
  } else {
    history_ = std::move(kept.draws);
  }
  refreshSetChoices();
  showHistoryState();
  connect(&panel_, &PanelWindow::runFinished, this, [this] {
    if (isVisible()) runBacktest();
  });
}

HistoryPage::~HistoryPage() {
  if (thread_) {
    cancel_ = true;
    thread_->wait();
  }
}

// ---- The history ---------------------------------------------------------------

QWidget* HistoryPage::buildHistory() {
  QVBoxLayout* v = nullptr;
  auto* box = group("框开奖历史", "开奖历史", v);
  state_ = new QLabel(box);
  state_->setObjectName("标签历史状态");
  state_->setWordWrap(true);
  v->addWidget(state_);
  paste_ = new QPlainTextEdit(box);
  paste_->setObjectName("编辑框粘贴历史");
  paste_->setPlaceholderText("每行一期，粘贴在这里，例如：\n2026123 3 5 8\n2026124,358");
  paste_->setLineWrapMode(QPlainTextEdit::NoWrap);
  v->addWidget(paste_, 3);
  replace_ = new QCheckBox("替换原有历史（不勾选则合并）", box);
  replace_->setObjectName("复选框替换历史");
  v->addWidget(replace_);
  auto* h = new QHBoxLayout;
  importPaste_ = button("按钮导入粘贴", "导入粘贴", box);
  importFile_ = button("按钮导入历史文件", "导入文件", box);
  export_ = button("按钮导出历史", "导出", box);
  h->addWidget(importPaste_);
  h->addWidget(importFile_);
  h->addWidget(export_);
  v->addLayout(h);
  auto* h2 = new QHBoxLayout;
  progress_ = new QProgressBar(box);
  progress_->setObjectName("进度导入");
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(12);
  cancelButton_ = button("按钮取消导入", "取消", box);
  cancelButton_->setEnabled(false);
  h2->addWidget(progress_, 1);
  h2->addWidget(cancelButton_);
  v->addLayout(h2);
  importReport_ = new QLabel(box);
  importReport_->setObjectName("标签导入结果");
  importReport_->setWordWrap(true);
  v->addWidget(importReport_);
  errors_ = new QListWidget(box);
  errors_->setObjectName("列表错误行");
  errors_->setToolTip("无法读取的行：行号和原因");
  v->addWidget(errors_, 2);

  connect(importPaste_, &QPushButton::clicked, this, [this] {
    if (paste_->toPlainText().trimmed().isEmpty()) {
      dialogs_.message(u("先把开奖历史粘贴到框里，每行一期。"), false);
      return;
    }
    importText(paste_->toPlainText(), replace_->isChecked());
  });
  connect(importFile_, &QPushButton::clicked, this, [this] {
    const QString file = q(dialogs_.openFile(u("导入开奖历史"), {{u("文本文件"), {"*.txt", "*.csv"}}, {u("所有文件"), {"*"}}}));
    if (!file.isEmpty()) importFile(file, replace_->isChecked());
  });
  connect(export_, &QPushButton::clicked, this, [this] {
    const QString file = q(dialogs_.saveFile(u("导出开奖历史"), u("开奖历史.txt"), {{u("文本文件"), {"*.txt"}}}));
    if (!file.isEmpty()) exportHistory(file);
  });
  connect(cancelButton_, &QPushButton::clicked, this, &HistoryPage::cancelImport);
  return box;
}

bool HistoryPage::importText(const QString& text, bool replace) {
  const auto mode = replace ? HistoryStore::ImportMode::Replace : HistoryStore::ImportMode::Merge;
  return startImport([bytes = u(text), mode, this](HistoryStore& store, const ParseOptions& options) {
    outcome_->import = store.importText(bytes, mode, options);
  });
}

bool HistoryPage::importFile(const QString& file, bool replace) {
  const auto mode = replace ? HistoryStore::ImportMode::Replace : HistoryStore::ImportMode::Merge;
  return startImport([path = pathOf(file), mode, this](HistoryStore& store, const ParseOptions& options) {
    outcome_->import = store.importFile(path, mode, options);
  });
}

bool HistoryPage::startImport(std::function<void(HistoryStore&, const ParseOptions&)> work) {
  if (thread_) return false;
  cancel_ = false;
  permille_ = 0;
  outcome_ = std::make_unique<ImportOutcome>();
  ParseOptions options;
  options.progress = [this](std::size_t done, std::size_t total) {
    permille_ = total == 0 ? 1000 : static_cast<int>(done * 1000 / total);
    return !cancel_.load();
  };
  options.progressEvery = 4096;
  std::error_code ec;
  std::filesystem::create_directories(store_->file().parent_path(), ec);
  thread_ = QThread::create([this, work = std::move(work), options] { work(*store_, options); });
  connect(thread_, &QThread::finished, this, &HistoryPage::importDone);
  setImporting(true);
  importReport_->setText("正在读取……");
  errors_->clear();
  thread_->start();
  return true;
}

void HistoryPage::importDone() {
  thread_->wait();
  thread_->deleteLater();
  thread_ = nullptr;
  setImporting(false);
  const HistoryStore::Import& result = outcome_->import;
  for (const std::string& line : lineErrorTexts(result.parse)) errors_->addItem(q(line));
  const bool ok = result.ok();
  if (ok) history_ = result.history;
  importReport_->setText(q(importReportText(result)));
  importReport_->setStyleSheet(ok ? QString() : QString("color: #c00000;"));
  outcome_.reset();
  showHistoryState();
  Q_EMIT importFinished(ok);
}

void HistoryPage::setImporting(bool on) {
  importPaste_->setEnabled(!on);
  importFile_->setEnabled(!on);
  export_->setEnabled(!on);
  cancelButton_->setEnabled(on);
  if (on) {
    progressTimer_->start();
  } else {
    progressTimer_->stop();
    progress_->setValue(0);
  }
}

bool HistoryPage::exportHistory(const QString& file) {
  const Outcome done = store_->exportTo(pathOf(file));
  if (!done.ok()) {
    dialogs_.message(u("导出失败：" + q(done.error)), false);
    return false;
  }
  importReport_->setText(QString("已导出%1期到 %2").arg(history_.size()).arg(QDir::toNativeSeparators(file)));
  return true;
}

void HistoryPage::showHistoryState() {
  state_->setText(q(historyStateText(history_)));
  runBacktest();
}

// ---- The back-test ---------------------------------------------------------------

QWidget* HistoryPage::buildBacktest() {
  QVBoxLayout* v = nullptr;
  auto* box = group("框回测", "回测", v);
  auto* h1 = new QHBoxLayout;
  auto* sourceLabel = new QLabel("条件：", box);
  sourceLabel->setObjectName("标签回测条件");
  source_ = new QComboBox(box);
  source_->setObjectName("组合框回测条件");
  h1->addWidget(sourceLabel);
  h1->addWidget(source_, 1);
  v->addLayout(h1);
  auto* h2 = new QHBoxLayout;
  range_ = new QComboBox(box);
  range_->setObjectName("组合框回测期数");
  for (std::string_view item : kRangeChoices) range_->addItem(q(std::string(item)));
  range_->setCurrentIndex(2);
  typedN_ = new QSpinBox(box);
  typedN_->setObjectName("数字框回测期数");
  typedN_->setRange(1, 10000000);
  typedN_->setValue(200);
  typedN_->setEnabled(false);
  auto* go = button("按钮回测", "回测", box);
  h2->addWidget(range_, 1);
  h2->addWidget(typedN_);
  h2->addWidget(go);
  v->addLayout(h2);
  summary_ = new QLabel(box);
  summary_->setObjectName("标签回测结果");
  summary_->setWordWrap(true);
  v->addWidget(summary_);
  draws_ = new QTableView(box);
  draws_->setObjectName("表格回测");
  drawModel_ = new DrawTableModel(*backtest_, draws_);
  draws_->setModel(drawModel_);
  draws_->verticalHeader()->hide();
  draws_->verticalHeader()->setDefaultSectionSize(19);
  draws_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  draws_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  draws_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Widths from the captions and the longest texts, never from every row.
  const QFontMetrics fm = draws_->fontMetrics();
  draws_->horizontalHeader()->resizeSection(0, fm.horizontalAdvance("20160613023") + 12);
  draws_->horizontalHeader()->resizeSection(1, fm.horizontalAdvance("0000000") + 12);
  draws_->horizontalHeader()->resizeSection(2, fm.horizontalAdvance("号码") + 16);
  draws_->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(draws_, 3);
  rows_ = table("表格条件淘汰", {"条件", "单独淘汰", "比例"}, box);
  rows_->setToolTip("每个参与的条件单独会淘汰多少期的开奖号码，最多的在前");
  v->addWidget(rows_, 2);

  connect(range_, &QComboBox::currentIndexChanged, this, [this](int index) {
    typedN_->setEnabled(index == kTypedRange);
    runBacktest();
  });
  connect(typedN_, &QSpinBox::valueChanged, this, [this] {
    if (range_->currentIndex() == kTypedRange) runBacktest();
  });
  connect(source_, &QComboBox::currentIndexChanged, this, [this] { runBacktest(); });
  connect(go, &QPushButton::clicked, this, &HistoryPage::runBacktest);
  return box;
}

void HistoryPage::refreshSetChoices() {
  const QString chosen = source_->currentIndex() > 0 ? source_->currentText() : QString();
  const QSignalBlocker quiet(source_);
  source_->clear();
  source_->addItem("当前面板");
  for (const auto& e : sets_.list()) source_->addItem(q(e.name));
  const int at = chosen.isEmpty() ? 0 : source_->findText(chosen);
  source_->setCurrentIndex(at < 0 ? 0 : at);
}

bool HistoryPage::chooseConditions(const QString& setName) {
  const int at = setName.isEmpty() ? 0 : source_->findText(setName);
  if (at < 0 || (at == 0 && !setName.isEmpty())) return false;
  source_->setCurrentIndex(at);
  runBacktest();
  return true;
}

void HistoryPage::setLastDraws(std::optional<int> lastN) {
  const int index = rangeChoiceOf(lastN);
  if (lastN) {
    if (index == kTypedRange) {
      const QSignalBlocker quiet(typedN_);
      typedN_->setValue(*lastN);
    }
  }
  range_->setCurrentIndex(index);
  runBacktest();
}

std::optional<int> HistoryPage::lastDraws() const {
  return lastDrawsOf(range_->currentIndex(), typedN_->value());
}

void HistoryPage::runBacktest() {
  Conditions conditions;
  QString what = "当前面板";
  if (source_->currentIndex() > 0) {
    what = QString("方案「%1」").arg(source_->currentText());
    LoadedConditions loaded = sets_.load(u(source_->currentText()));
    if (!loaded.conditions) {
      summary_->setText(what + "无法读取：" + q(loaded.error));
      summary_->setStyleSheet("color: #c00000;");
      *backtest_ = Backtest{};
      drawModel_->reset();
      rows_->setRowCount(0);
      updateGrid();
      return;
    }
    conditions = *loaded.conditions;
  } else {
    conditions = panel_.core().conditions();
  }
  summary_->setStyleSheet(QString());
  *backtest_ = backtest(conditions, history_, lastDraws());
  const Backtest& bt = *backtest_;

  summary_->setText(q(backtestSummary(bt, u(what), !history_.empty())));

  drawModel_->reset();

  rows_->setRowCount(static_cast<int>(bt.rows.size()));
  for (int r = 0; r < static_cast<int>(bt.rows.size()); ++r) {
    const RowRemovals& row = bt.rows[static_cast<std::size_t>(r)];
    const bool risky = removesMost(bt, row);
    rows_->setItem(r, 0, cell(q(rowName(row.row)), risky));
    auto* count = cell(QString::number(row.removed), risky);
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows_->setItem(r, 1, count);
    rows_->setItem(r, 2, cell(percent(row.removed, bt.drawCount), risky));
  }
  updateGrid();
}

void HistoryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refreshSetChoices();
  runBacktest();
}

// ---- The picture ---------------------------------------------------------------

QWidget* HistoryPage::buildGrid() {
  QVBoxLayout* v = nullptr;
  auto* box = group("框号码分布", "号码分布", v);
  auto* h = new QHBoxLayout;
  byMissing_ = new QRadioButton("遗漏", box);
  byMissing_->setObjectName("单选遗漏");
  byFrequency_ = new QRadioButton("出现次数", box);
  byFrequency_->setObjectName("单选出现次数");
  byMissing_->setChecked(true);
  auto* modes = new QButtonGroup(box);
  modes->addButton(byMissing_);
  modes->addButton(byFrequency_);
  h->addWidget(byMissing_);
  h->addWidget(byFrequency_);
  h->addStretch(1);
  v->addLayout(h);
  grid_ = new NumberGrid(box);
  v->addWidget(grid_, 1);
  auto* note = new QLabel("十位向下，个位向右；出现次数按回测所选的期数计。", box);
  note->setObjectName("标签号码分布说明");
  note->setWordWrap(true);
  v->addWidget(note);
  connect(byFrequency_, &QRadioButton::toggled, this, [this](bool on) {
    grid_->setMode(on ? NumberGrid::Mode::Frequency : NumberGrid::Mode::Missing);
  });
  return box;
}

void HistoryPage::updateGrid() {
  grid_->setStats(numberStats(history_, lastDraws()));
  // The panel's survivors, whatever the back-test was run on.
  if (source_->currentIndex() == 0) {
    grid_->setOutlined(backtest_->survivors);
  } else {
    grid_->setOutlined(analyse(panel_.core().conditions()).survivors);
  }
}

}  // namespace twostar::qt
