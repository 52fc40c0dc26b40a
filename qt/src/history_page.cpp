/*
 * Lays out the history page in three columns: importing and exporting the draw history, the
 * back-test with its draws and condition rows, and the number picture. The page passes itself to a
 * HistoryPresenter as its HistoryView. Buttons, combo boxes and the spin box forward to the
 * presenter, and the show… methods write the presenter's results into the widgets. The back-test
 * reruns each time the page is shown, and after a panel run only while the page is visible. post
 * queues work onto the page's event loop.
 */
#include "twostar/qt/history_page.h"

#include <QAbstractTableModel>
#include <QApplication>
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

namespace hc = twostar::pages::history_controls;
// The string_view's length is passed explicitly, so the text need not end in a null.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The pink background marks removed draws in the draw table and marked rows in the condition
// table.
const QColor removedColour(255, 215, 215);
const QString failedStyle("color: #c00000;");

// Builds a read-only table that selects whole rows, hides row numbers and uses 19-pixel rows.
// Columns size to their contents, and the last one fills the rest.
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

}  // namespace

// The tested draws, newest first, read from the presenter when shown: a
// history of any length costs nothing until its rows are scrolled to.
class DrawTableModel : public QAbstractTableModel {
 public:
  // Only a reference to the presenter is kept, and every count and cell is read through it on
  // demand.
  DrawTableModel(const twostar::pages::HistoryPresenter& presenter, QObject* parent)
      : QAbstractTableModel(parent), presenter_(presenter) {}
  // An empty begin/end pair is enough: views then ask again for the row count and the visible
  // cells.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(presenter_.drawCount());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Only the four horizontal display captions are answered.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3) return {};
    return qs(hc::kDrawColumns[section]);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Rows past the presenter's current count yield nothing, in case a view asks before it has
    // been reset.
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
                         pages::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), panel_(panel), dialogs_(dialogs) {
  setObjectName(qs(hc::kPage));
  // The presenter is created before the columns are built, because buildBacktest hands *presenter_
  // to the draw model. The cast picks the HistoryView base that the presenter talks to.
  presenter_ = std::make_unique<twostar::pages::HistoryPresenter>(static_cast<pages::HistoryView&>(*this), dialogs_, panel.core(), sets,
                                                                  pathOf(dataFolder));
  // The presenter's callback is re-emitted as this page's Qt signal.
  presenter_->importFinished = [this](bool ok) { Q_EMIT importFinished(ok); };
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(4, 4, 4, 4);
  columns->setSpacing(4);
  // The stretch factors 31:38:31 give the back-test column the widest share.
  columns->addWidget(buildHistory(), 31);
  columns->addWidget(buildBacktest(), 38);
  columns->addWidget(buildGrid(), 31);
  // start runs only after all three columns exist, so the widgets the show… methods write to are
  // in place.
  presenter_->start();
  // A hidden page skips this back-test and catches up in showEvent.
  connect(&panel_, &PanelWindow::runFinished, this, [this] {
    if (isVisible()) presenter_->runBacktest();
  });
  // Quitting is closing: a running import stops before the window is gone.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { presenter_->close(); });
}

// The presenter is destroyed first, while the page's widgets still exist.
HistoryPage::~HistoryPage() { presenter_.reset(); }

// ---- The history ---------------------------------------------------------------

QWidget* HistoryPage::buildHistory() {
  // group fills in v with the new box's layout.
  QVBoxLayout* v = nullptr;
  auto* box = group(qs(hc::kHistoryBox.name), qs(hc::kHistoryBox.caption), v);
  state_ = new QLabel(box);
  state_->setObjectName(qs(hc::kState.name));
  state_->setWordWrap(true);
  v->addWidget(state_);
  paste_ = new QPlainTextEdit(box);
  paste_->setObjectName(qs(hc::kPaste.name));
  paste_->setPlaceholderText(qs(hc::kPaste.caption));
  paste_->setLineWrapMode(QPlainTextEdit::NoWrap);
  v->addWidget(paste_, 3);
  replace_ = new QCheckBox(qs(hc::kReplace.caption), box);
  replace_->setObjectName(qs(hc::kReplace.name));
  v->addWidget(replace_);
  auto* h = new QHBoxLayout;
  importPaste_ = button(qs(hc::kImportPaste.name), qs(hc::kImportPaste.caption), box);
  importFile_ = button(qs(hc::kImportFile.name), qs(hc::kImportFile.caption), box);
  export_ = button(qs(hc::kExport.name), qs(hc::kExport.caption), box);
  h->addWidget(importPaste_);
  h->addWidget(importFile_);
  h->addWidget(export_);
  v->addLayout(h);
  auto* h2 = new QHBoxLayout;
  progress_ = new QProgressBar(box);
  progress_->setObjectName(qs(hc::kProgress.name));
  // The range 0–1000 matches the per-mille values given to showProgress.
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(12);
  cancelButton_ = button(qs(hc::kCancel.name), qs(hc::kCancel.caption), box);
  // Cancel stays disabled until showImporting reports a running import.
  cancelButton_->setEnabled(false);
  h2->addWidget(progress_, 1);
  h2->addWidget(cancelButton_);
  v->addLayout(h2);
  importReport_ = new QLabel(box);
  importReport_->setObjectName(qs(hc::kReport.name));
  importReport_->setWordWrap(true);
  v->addWidget(importReport_);
  errors_ = new QListWidget(box);
  errors_->setObjectName(qs(hc::kErrors.name));
  errors_->setToolTip(qs(hc::kErrors.caption));
  v->addWidget(errors_, 2);

  // The pasted text and the replace box are read when the button is clicked, not when it is built.
  connect(importPaste_, &QPushButton::clicked, this,
          [this] { presenter_->importPasted(u(paste_->toPlainText()), replace_->isChecked()); });
  connect(importFile_, &QPushButton::clicked, this, [this] { presenter_->importChosenFile(replace_->isChecked()); });
  connect(export_, &QPushButton::clicked, this, [this] { presenter_->exportChosenFile(); });
  connect(cancelButton_, &QPushButton::clicked, this, &HistoryPage::cancelImport);
  return box;
}

// These calls drive the same presenter paths as the buttons and return its success flag.
bool HistoryPage::importText(const QString& text, bool replace) { return presenter_->importText(u(text), replace); }

bool HistoryPage::importFile(const QString& file, bool replace) { return presenter_->importFile(pathOf(file), replace); }

bool HistoryPage::exportHistory(const QString& file) { return presenter_->exportHistory(pathOf(file)); }

// The queued call runs the task later, from the event loop of the thread that owns this page, so
// it can be called from any thread.
void HistoryPage::post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void HistoryPage::showHistoryState(const std::string& text) { state_->setText(q(text)); }

// While an import runs, only Cancel can be pressed; afterwards, only the other three can.
void HistoryPage::showImporting(bool running) {
  importPaste_->setEnabled(!running);
  importFile_->setEnabled(!running);
  export_->setEnabled(!running);
  cancelButton_->setEnabled(running);
}

void HistoryPage::showProgress(int permille) { progress_->setValue(permille); }

// A failed report is shown in red, and a later success clears that style.
void HistoryPage::showReport(const std::string& text, bool failed) {
  importReport_->setText(q(text));
  importReport_->setStyleSheet(failed ? failedStyle : QString());
}

// The list is rebuilt from scratch on each report.
void HistoryPage::showLineErrors(const std::vector<std::string>& lines) {
  errors_->clear();
  for (const std::string& line : lines) errors_->addItem(q(line));
}

// ---- The back-test ---------------------------------------------------------------

QWidget* HistoryPage::buildBacktest() {
  QVBoxLayout* v = nullptr;
  auto* box = group(qs(hc::kBacktestBox.name), qs(hc::kBacktestBox.caption), v);
  auto* h1 = new QHBoxLayout;
  auto* sourceLabel = new QLabel(qs(hc::kSourceLabel.caption), box);
  sourceLabel->setObjectName(qs(hc::kSourceLabel.name));
  source_ = new QComboBox(box);
  source_->setObjectName(qs(hc::kSource.name));
  h1->addWidget(sourceLabel);
  h1->addWidget(source_, 1);
  v->addLayout(h1);
  auto* h2 = new QHBoxLayout;
  range_ = new QComboBox(box);
  range_->setObjectName(qs(hc::kRange.name));
  // The position in this list is the index handed to chooseRange.
  for (std::string_view item : twostar::pages::kRangeChoices) range_->addItem(q(std::string(item)));
  typedN_ = new QSpinBox(box);
  typedN_->setObjectName(qs(hc::kTyped.name));
  // The spin box's bounds mirror the typed-draw range the presenter accepts.
  typedN_->setRange(1, twostar::pages::kMaxTypedDraws);
  auto* go = button(qs(hc::kRun.name), qs(hc::kRun.caption), box);
  h2->addWidget(range_, 1);
  h2->addWidget(typedN_);
  h2->addWidget(go);
  v->addLayout(h2);
  summary_ = new QLabel(box);
  summary_->setObjectName(qs(hc::kSummary.name));
  summary_->setWordWrap(true);
  v->addWidget(summary_);
  draws_ = new QTableView(box);
  draws_->setObjectName(qs(hc::kDraws.name));
  // The model is a child of the view, so it lives exactly as long as the view.
  drawModel_ = new DrawTableModel(*presenter_, draws_);
  draws_->setModel(drawModel_);
  draws_->verticalHeader()->hide();
  draws_->verticalHeader()->setDefaultSectionSize(19);
  draws_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  draws_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  draws_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Widths from the captions and the longest texts, never from every row.
  const QFontMetrics fm = draws_->fontMetrics();
  // Column widths come from the widest sample texts plus padding. Sizing to contents would measure
  // every row of a long history.
  draws_->horizontalHeader()->resizeSection(0, fm.horizontalAdvance(qs(hc::kWidestIssue)) + 12);
  draws_->horizontalHeader()->resizeSection(1, fm.horizontalAdvance(qs(hc::kWidestDigits)) + 12);
  draws_->horizontalHeader()->resizeSection(2, fm.horizontalAdvance(qs(hc::kDrawColumns[2])) + 16);
  draws_->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(draws_, 3);
  QStringList rowColumns;
  for (std::string_view c : hc::kRowColumns) rowColumns << qs(c);
  rows_ = table(qs(hc::kRows.name), rowColumns, box);
  rows_->setToolTip(qs(hc::kRows.caption));
  v->addWidget(rows_, 2);

  // These connections are made after the initial items are added, so filling the combo boxes does
  // not reach the presenter.
  connect(range_, &QComboBox::currentIndexChanged, this, [this](int index) { presenter_->chooseRange(index); });
  connect(typedN_, &QSpinBox::valueChanged, this, [this](int n) { presenter_->setTypedDraws(n); });
  connect(source_, &QComboBox::currentIndexChanged, this, [this](int index) { presenter_->chooseConditions(index); });
  connect(go, &QPushButton::clicked, this, &HistoryPage::runBacktest);
  return box;
}

bool HistoryPage::chooseConditions(const QString& setName) { return presenter_->chooseSet(u(setName)); }

void HistoryPage::showConditionChoices(const std::vector<std::string>& items, int chosen) {
  // Blocking signals keeps the rebuild and the restored index from calling chooseConditions back
  // into the presenter.
  const QSignalBlocker quiet(source_);
  source_->clear();
  for (const std::string& item : items) source_->addItem(q(item));
  source_->setCurrentIndex(chosen);
}

// Both blockers keep the restored values from being reported to the presenter. The spin box is
// editable only when the typed-count choice is selected.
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
  // The draw model is only reset, and its rows are read lazily. The condition table is rebuilt in
  // full: three columns, the second right-aligned, marked rows in pink.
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

// The set choices are refreshed and the back-test rerun on every showing, so changes made while
// the page was hidden appear.
void HistoryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  presenter_->refreshSetChoices();
  presenter_->runBacktest();
}

// ---- The picture ---------------------------------------------------------------

QWidget* HistoryPage::buildGrid() {
  QVBoxLayout* v = nullptr;
  auto* box = group(qs(hc::kPictureBox.name), qs(hc::kPictureBox.caption), v);
  auto* h = new QHBoxLayout;
  byMissing_ = new QRadioButton(qs(hc::kByMissing.caption), box);
  byMissing_->setObjectName(qs(hc::kByMissing.name));
  byFrequency_ = new QRadioButton(qs(hc::kByFrequency.caption), box);
  byFrequency_->setObjectName(qs(hc::kByFrequency.name));
  // Missing is the default. Only the frequency button is connected, because in an exclusive group
  // any switch between the two toggles it.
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
  auto* note = new QLabel(qs(hc::kPictureNote.caption), box);
  note->setObjectName(qs(hc::kPictureNote.name));
  note->setWordWrap(true);
  v->addWidget(note);
  connect(byFrequency_, &QRadioButton::toggled, this, [this](bool on) {
    grid_->setMode(on ? NumberGrid::Mode::Frequency : NumberGrid::Mode::Missing);
  });
  return box;
}

// The statistics are set before the outline, so the grid receives both for the same back-test.
void HistoryPage::showPicture(const NumberStats& stats, const NumberSet& outlined) {
  grid_->setStats(stats);
  grid_->setOutlined(outlined);
}

}  // namespace twostar::qt
