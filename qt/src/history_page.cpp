#include "twostar/qt/history_page.h"

#include <QAbstractTableModel>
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
#include <QVBoxLayout>

#include "page_widgets.h"
#include "twostar/qt/number_grid.h"
#include "twostar/qt/panel_window.h"
#include "twostar/storage.h"

namespace twostar::qt {

namespace {

using pages::button;
using pages::group;
using pages::pathOf;
using pages::q;
using pages::u;

const QColor removedColour(255, 215, 215);
const QString failedStyle("color: #c00000;");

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

QString filterText(const twostar::pages::FileFilter& filter) {
  QStringList parts;
  for (const auto& type : filter) {
    QStringList patterns;
    for (const std::string& p : type.patterns) patterns << q(p);
    parts << q(type.description) + " (" + patterns.join(' ') + ")";
  }
  return parts.join(";;");
}

}  // namespace

// The window's dialogs as the page core asks for them.
class HistoryPage::DialogsAdapter : public twostar::pages::Dialogs {
 public:
  explicit DialogsAdapter(PageDialogs& d) : d_(d) {}
  void message(const std::string& text, bool ok) override { d_.message(q(text), ok); }
  bool confirm(const std::string& question) override { return d_.confirm(q(question)); }
  std::optional<std::string> askText(const std::string& prompt, const std::string& initial) override {
    const auto answer = d_.askText(q(prompt), q(initial));
    return answer ? std::optional<std::string>(u(*answer)) : std::nullopt;
  }
  std::optional<std::string> askItem(const std::string& prompt, const std::vector<std::string>& items) override {
    QStringList list;
    for (const std::string& i : items) list << q(i);
    const auto answer = d_.askItem(q(prompt), list);
    return answer ? std::optional<std::string>(u(*answer)) : std::nullopt;
  }
  std::string openFile(const std::string& caption, const twostar::pages::FileFilter& filter) override {
    return u(d_.openFile(q(caption), filterText(filter)));
  }
  std::string saveFile(const std::string& caption, const std::string& suggested,
                       const twostar::pages::FileFilter& filter) override {
    return u(d_.saveFile(q(caption), q(suggested), filterText(filter)));
  }
  bool putOnClipboard(const std::string& text) override {
    d_.putOnClipboard(q(text));
    return true;
  }

 private:
  PageDialogs& d_;
};

// The tested draws, newest first, read from the presenter when shown: a
// history of any length costs nothing until its rows are scrolled to.
class DrawTableModel : public QAbstractTableModel {
 public:
  DrawTableModel(const twostar::pages::HistoryPresenter& presenter, QObject* parent)
      : QAbstractTableModel(parent), presenter_(presenter) {}
  void reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(presenter_.drawCount());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* headers[] = {"期号", "开奖", "号码", "结果"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3) return {};
    return QString(headers[section]);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount({})) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::BackgroundRole) return presenter_.drawRemoved(row) ? QVariant(QBrush(removedColour)) : QVariant();
    if (role != Qt::DisplayRole) return {};
    return q(presenter_.drawCell(row, index.column()));
  }

 private:
  const twostar::pages::HistoryPresenter& presenter_;
};

HistoryPage::HistoryPage(PanelWindow& panel, ConditionSetStore& sets, const QString& dataFolder,
                         PageDialogs& dialogs, QWidget* parent)
    : QWidget(parent), panel_(panel), dialogs_(std::make_unique<DialogsAdapter>(dialogs)) {
  setObjectName("页面历史与回测");
  presenter_ = std::make_unique<twostar::pages::HistoryPresenter>(static_cast<pages::HistoryView&>(*this), *dialogs_, panel.core(), sets,
                                                                  pathOf(dataFolder));
  presenter_->importFinished = [this](bool ok) { Q_EMIT importFinished(ok); };
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(4, 4, 4, 4);
  columns->setSpacing(4);
  columns->addWidget(buildHistory(), 31);
  columns->addWidget(buildBacktest(), 38);
  columns->addWidget(buildGrid(), 31);
  presenter_->start();
  connect(&panel_, &PanelWindow::runFinished, this, [this] {
    if (isVisible()) presenter_->runBacktest();
  });
}

HistoryPage::~HistoryPage() { presenter_.reset(); }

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

  connect(importPaste_, &QPushButton::clicked, this,
          [this] { presenter_->importPasted(u(paste_->toPlainText()), replace_->isChecked()); });
  connect(importFile_, &QPushButton::clicked, this, [this] { presenter_->importChosenFile(replace_->isChecked()); });
  connect(export_, &QPushButton::clicked, this, [this] { presenter_->exportChosenFile(); });
  connect(cancelButton_, &QPushButton::clicked, this, &HistoryPage::cancelImport);
  return box;
}

bool HistoryPage::importText(const QString& text, bool replace) { return presenter_->importText(u(text), replace); }

bool HistoryPage::importFile(const QString& file, bool replace) { return presenter_->importFile(pathOf(file), replace); }

bool HistoryPage::exportHistory(const QString& file) { return presenter_->exportHistory(pathOf(file)); }

void HistoryPage::post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void HistoryPage::showHistoryState(const std::string& text) { state_->setText(q(text)); }

void HistoryPage::showImporting(bool running) {
  importPaste_->setEnabled(!running);
  importFile_->setEnabled(!running);
  export_->setEnabled(!running);
  cancelButton_->setEnabled(running);
}

void HistoryPage::showProgress(int permille) { progress_->setValue(permille); }

void HistoryPage::showReport(const std::string& text, bool failed) {
  importReport_->setText(q(text));
  importReport_->setStyleSheet(failed ? failedStyle : QString());
}

void HistoryPage::showLineErrors(const std::vector<std::string>& lines) {
  errors_->clear();
  for (const std::string& line : lines) errors_->addItem(q(line));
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
  for (std::string_view item : twostar::pages::kRangeChoices) range_->addItem(q(std::string(item)));
  typedN_ = new QSpinBox(box);
  typedN_->setObjectName("数字框回测期数");
  typedN_->setRange(1, twostar::pages::kMaxTypedDraws);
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
  drawModel_ = new DrawTableModel(*presenter_, draws_);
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

  connect(range_, &QComboBox::currentIndexChanged, this, [this](int index) { presenter_->chooseRange(index); });
  connect(typedN_, &QSpinBox::valueChanged, this, [this](int n) { presenter_->setTypedDraws(n); });
  connect(source_, &QComboBox::currentIndexChanged, this, [this](int index) { presenter_->chooseConditions(index); });
  connect(go, &QPushButton::clicked, this, &HistoryPage::runBacktest);
  return box;
}

bool HistoryPage::chooseConditions(const QString& setName) { return presenter_->chooseSet(u(setName)); }

void HistoryPage::showConditionChoices(const std::vector<std::string>& items, int chosen) {
  const QSignalBlocker quiet(source_);
  source_->clear();
  for (const std::string& item : items) source_->addItem(q(item));
  source_->setCurrentIndex(chosen);
}

void HistoryPage::showRange(int choice, int typedDraws) {
  const QSignalBlocker quietRange(range_);
  const QSignalBlocker quietTyped(typedN_);
  range_->setCurrentIndex(choice);
  typedN_->setValue(typedDraws);
  typedN_->setEnabled(choice == twostar::pages::kTypedRangeChoice);
}

void HistoryPage::showBacktest(const std::string& summary, bool failed) {
  summary_->setText(q(summary));
  summary_->setStyleSheet(failed ? failedStyle : QString());
  drawModel_->reset();
  const auto count = presenter_->conditionRowCount();
  rows_->setRowCount(static_cast<int>(count));
  for (std::size_t r = 0; r < count; ++r) {
    const bool marked = presenter_->conditionMarked(r);
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(q(presenter_->conditionCell(r, c)));
      if (marked) item->setBackground(removedColour);
      if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rows_->setItem(static_cast<int>(r), c, item);
    }
  }
}

void HistoryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  presenter_->refreshSetChoices();
  presenter_->runBacktest();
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

void HistoryPage::showPicture(const NumberStats& stats, const NumberSet& outlined) {
  grid_->setStats(stats);
  grid_->setOutlined(outlined);
}

}  // namespace twostar::qt
