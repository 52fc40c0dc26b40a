/*
 * Builds the page "方案与分析" and serves as the view of both its presenters. The sets presenter and
 * the analysis presenter push their results through the `show*` and `set*` methods, and read the
 * typed number, the base text and the layout choice back through the getters. Every widget signal
 * is forwarded to a presenter method; the page itself decides nothing. Widget names, captions and
 * tooltips come from the `pages::analysis` texts. The analysis is refreshed when the page is
 * built, whenever it is shown, after a run while it is visible, and after a set is opened.
 */
#include "twostar/qt/analysis_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "page_widgets.h"
#include "twostar/pages/analysis_texts.h"
#include "twostar/qt/panel_window.h"
#include "twostar/rows.h"

namespace twostar::qt {

namespace {

namespace a = pages::analysis;
using pages::pathOf;
using pages::q;
using pages::u;

// Converts with the view's explicit length, so the text need not be NUL-terminated.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QPushButton* button(const pages::ControlText& t, QWidget* parent) {
  QPushButton* b = pages::button(q(t.name), q(t.caption), parent);
  // A tooltip is set only when the text has one.
  if (!t.toolTip.empty()) b->setToolTip(q(t.toolTip));
  return b;
}

// Hands back the group box and, through `layout`, the vertical layout the caller fills.
QGroupBox* group(const pages::ControlText& t, QVBoxLayout*& layout) {
  return pages::group(q(t.name), q(t.caption), layout);
}

// Sets only the object name and tooltip; captions are applied by the caller where needed, as for
// the typed-number label.
template <class Widget>
Widget* named(const pages::ControlText& t, QWidget* parent) {
  auto* w = new Widget(parent);
  w->setObjectName(q(t.name));
  if (!t.toolTip.empty()) w->setToolTip(q(t.toolTip));
  return w;
}

// Background for the riskiest report rows; the grey below is the text colour of rows that take no
// part.
const QColor riskyColour(255, 205, 205);
const QColor idleColour(128, 128, 128);

}  // namespace

// Both presenters receive `*this` as their view before any widget exists. Each `show*`
// dereferences widget pointers that stay null until the build functions run, so the refreshes must
// come after them.
AnalysisPage::AnalysisPage(PanelWindow& panel, const QString& setsFolder, pages::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      sets_(*this, dialogs, panel.core(), pathOf(setsFolder)),
      presenter_(*this, dialogs, panel.core()) {
  setObjectName(q(a::kPageName));
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(4, 4, 4, 4);
  columns->setSpacing(4);
  auto* left = new QVBoxLayout;
  // Sets sit above the verdict in the left column, at a 2:3 height ratio.
  left->addWidget(buildSets(), 2);
  left->addWidget(buildVerdict(), 3);
  // Column widths follow the stretch factors 27, 45 and 28.
  columns->addLayout(left, 27);
  columns->addWidget(buildReport(), 45);
  columns->addWidget(buildBase(), 28);

  // Opening a set changes the panel's conditions, so the report, verdict and base are worked out
  // again.
  sets_.opened = [this] { presenter_.refresh(); };
  sets_.setsChanged = [this] { Q_EMIT setsChanged(); };
  // With `this` as context, the connection ends when the page is destroyed. Runs that finish while
  // the page is hidden are covered by the refresh in `showEvent`.
  connect(&panel, &PanelWindow::runFinished, this, [this] {
    if (isVisible()) presenter_.refresh();
  });
  sets_.refresh();
  presenter_.refresh();
}

AnalysisPage::~AnalysisPage() = default;

void AnalysisPage::showEvent(QShowEvent* event) {
  // The base class handles the event first; the refresh then fills the now-visible widgets.
  QWidget::showEvent(event);
  presenter_.refresh();
}

void AnalysisPage::explain(const QString& typed) { presenter_.explain(u(typed)); }

// ---- Condition sets ----------------------------------------------------------

QWidget* AnalysisPage::buildSets() {
  QVBoxLayout* v = nullptr;
  auto* box = group(a::kSetsGroup, v);
  setList_ = named<QTreeWidget>(a::kSetsList, box);
  setList_->setHeaderLabels({q(a::kSetsColumns[0]), q(a::kSetsColumns[1]), q(a::kSetsColumns[2])});
  setList_->setRootIsDecorated(false);
  setList_->setUniformRowHeights(true);
  setList_->header()->setStretchLastSection(false);
  setList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  setList_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  setList_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  v->addWidget(setList_);
  // A set is opened by the name shown in column 0.
  connect(setList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { sets_.open(u(item->text(0))); });

  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  auto* save = button(a::kSaveSet, box);
  auto* open = button(a::kOpenSet, box);
  auto* rename = button(a::kRenameSet, box);
  auto* remove = button(a::kRemoveSet, box);
  auto* import = button(a::kImportSet, box);
  auto* exportButton = button(a::kExportSet, box);
  row1->addWidget(save);
  row1->addWidget(open);
  row1->addWidget(rename);
  row2->addWidget(remove);
  row2->addWidget(import);
  row2->addWidget(exportButton);
  v->addLayout(row1);
  v->addLayout(row2);
  status_ = named<QLabel>(a::kSetsStatus, box);
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->addWidget(status_);

  connect(save, &QPushButton::clicked, this, [this] { sets_.saveAsked(); });
  connect(open, &QPushButton::clicked, this, [this] { sets_.openClicked(); });
  connect(rename, &QPushButton::clicked, this, [this] { sets_.renameClicked(); });
  connect(remove, &QPushButton::clicked, this, [this] { sets_.removeClicked(); });
  connect(import, &QPushButton::clicked, this, [this] { sets_.importClicked(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { sets_.exportClicked(); });
  return box;
}

void AnalysisPage::showSets(const std::vector<pages::SetRow>& rows, const std::string& selected) {
  // The list is rebuilt completely on each call. The selection is restored only for a non-empty
  // name that matches a row.
  setList_->clear();
  for (const pages::SetRow& row : rows) {
    auto* item = new QTreeWidgetItem(setList_);
    item->setText(0, q(row.name));
    item->setText(1, q(row.saved));
    item->setText(2, q(row.conditions));
    if (row.problem.empty()) {
      item->setToolTip(2, q(a::kConditionsTip));
    } else {
      // A row with a problem shows it as the tooltip of both the name and the conditions column,
      // and marks the conditions in red.
      item->setToolTip(0, q(row.problem));
      item->setToolTip(2, q(row.problem));
      item->setForeground(2, Qt::red);
    }
    if (!selected.empty() && row.name == selected) setList_->setCurrentItem(item);
  }
}

std::string AnalysisPage::selectedSet() {
  const QTreeWidgetItem* item = setList_->currentItem();
  // With no current item, the answer is an empty name.
  return item ? u(item->text(0)) : std::string();
}

void AnalysisPage::showStatus(const std::string& text, bool failed) {
  status_->setText(q(text));
  // An empty style sheet removes the red colour of an earlier failure.
  status_->setStyleSheet(failed ? "color: #c00000;" : QString());
}

// ---- The report --------------------------------------------------------------

QWidget* AnalysisPage::buildReport() {
  QVBoxLayout* v = nullptr;
  auto* box = group(a::kReportGroup, v);
  report_ = named<QTableWidget>(a::kReportTable, box);
  // Starts with one row per condition row; `showReport` later sets the count from the report.
  report_->setColumnCount(static_cast<int>(kReportColumns.size()));
  report_->setRowCount(static_cast<int>(kAllRows.size()));
  QStringList headers;
  for (std::string_view h : kReportColumns) headers << q(h);
  report_->setHorizontalHeaderLabels(headers);
  report_->verticalHeader()->hide();
  // Rows keep a fixed 19-pixel height.
  report_->verticalHeader()->setDefaultSectionSize(19);
  report_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  report_->setSelectionBehavior(QAbstractItemView::SelectRows);
  report_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  report_->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(report_, 1);
  levels_ = named<QPlainTextEdit>(a::kLevelsText, box);
  levels_->setReadOnly(true);
  levels_->setFixedHeight(76);
  v->addWidget(levels_);
  auto* h = new QHBoxLayout;
  final_ = named<QLabel>(a::kReportFinal, box);
  QFont bold = final_->font();
  bold.setBold(true);
  final_->setFont(bold);
  h->addWidget(final_, 1);
  auto* again = button(a::kRefreshReport, box);
  h->addWidget(again);
  connect(again, &QPushButton::clicked, this, [this] { presenter_.refresh(); });
  v->addLayout(h);
  return box;
}

void AnalysisPage::showReport(const ConditionReport& report, const std::string& levels) {
  // The row count follows the report, and every cell gets a new item on each call. The table takes
  // ownership of each item and deletes the one it replaces.
  report_->setRowCount(static_cast<int>(report.rows.size()));
  for (int r = 0; r < static_cast<int>(report.rows.size()); ++r) {
    const ReportRow& row = report.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      auto* item = new QTableWidgetItem(q(row.cells[static_cast<std::size_t>(c)]));
      // The riskiest colouring wins over the idle colouring when a row has both.
      if (row.riskiest) {
        item->setBackground(riskyColour);
      } else if (!row.takesPart) {
        item->setForeground(idleColour);
      }
      // Only the fourth column is right-aligned.
      if (c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      report_->setItem(r, c, item);
    }
  }
  levels_->setPlainText(q(levels));
  final_->setText(q(report.finalLine));
}

// ---- One number's verdict ------------------------------------------------------

QWidget* AnalysisPage::buildVerdict() {
  QVBoxLayout* v = nullptr;
  auto* box = group(a::kVerdictGroup, v);
  auto* h = new QHBoxLayout;
  auto* label = named<QLabel>(a::kTypedLabel, box);
  label->setText(q(a::kTypedLabel.caption));
  typed_ = named<QLineEdit>(a::kTypedBox, box);
  // Typed input is cut at 8 characters.
  typed_->setMaxLength(8);
  typed_->setPlaceholderText(q(a::kTypedHint));
  auto* go = button(a::kExplain, box);
  h->addWidget(label);
  h->addWidget(typed_, 1);
  h->addWidget(go);
  v->addLayout(h);
  verdict_ = named<QPlainTextEdit>(a::kVerdictText, box);
  verdict_->setReadOnly(true);
  verdict_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  v->addWidget(verdict_, 1);
  // The button and Return take the same path; the presenter reads the text back through
  // `typedNumber`.
  connect(go, &QPushButton::clicked, this, [this] { presenter_.explainTyped(); });
  connect(typed_, &QLineEdit::returnPressed, this, [this] { presenter_.explainTyped(); });
  return box;
}

std::string AnalysisPage::typedNumber() { return u(typed_->text()); }
void AnalysisPage::setTypedNumber(const std::string& text) { typed_->setText(q(text)); }
void AnalysisPage::showVerdict(const std::string& text) { verdict_->setPlainText(q(text)); }

// ---- The base set ------------------------------------------------------------

QWidget* AnalysisPage::buildBase() {
  QVBoxLayout* v = nullptr;
  auto* box = group(a::kBaseGroup, v);
  base_ = named<QPlainTextEdit>(a::kBaseBox, box);
  base_->setPlaceholderText(q(a::kBaseHint));
  v->addWidget(base_, 2);
  auto* h1 = new QHBoxLayout;
  auto* import = button(a::kImportBase, box);
  auto* fromResult = button(a::kResultAsBase, box);
  auto* clear = button(a::kClearBase, box);
  h1->addWidget(import);
  h1->addWidget(fromResult, 1);
  h1->addWidget(clear);
  v->addLayout(h1);
  baseCount_ = named<QLabel>(a::kBaseLine, box);
  baseCount_->setWordWrap(true);
  v->addWidget(baseCount_);
  intersection_ = named<QPlainTextEdit>(a::kIntersection, box);
  intersection_->setReadOnly(true);
  v->addWidget(intersection_, 3);
  auto* h2 = new QHBoxLayout;
  layout_ = named<QComboBox>(a::kLayoutChoice, box);
  for (std::string_view item : a::kLayouts) layout_->addItem(q(item));
  auto* copy = button(a::kCopyIntersection, box);
  auto* exportButton = button(a::kExportIntersection, box);
  h2->addWidget(layout_, 1);
  h2->addWidget(copy);
  h2->addWidget(exportButton);
  v->addLayout(h2);

  // `textChanged` also fires when the presenter sets the text through `setBaseText`, so
  // `baseChanged` follows that as well.
  connect(base_, &QPlainTextEdit::textChanged, this, [this] { presenter_.baseChanged(); });
  connect(clear, &QPushButton::clicked, this, [this] { presenter_.clearBase(); });
  connect(fromResult, &QPushButton::clicked, this, [this] { presenter_.useResultAsBase(); });
  connect(import, &QPushButton::clicked, this, [this] { presenter_.importBaseClicked(); });
  connect(copy, &QPushButton::clicked, this, [this] { presenter_.copyIntersection(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { presenter_.exportIntersectionClicked(); });
  return box;
}

std::string AnalysisPage::baseText() { return u(base_->toPlainText()); }
void AnalysisPage::setBaseText(const std::string& text) { base_->setPlainText(q(text)); }

void AnalysisPage::showBase(const std::string& line, const std::string& intersection) {
  baseCount_->setText(q(line));
  intersection_->setPlainText(q(intersection));
}

// Only the second entry of `kLayouts` means one number per line. Any other index, including -1 for
// an empty box, gives false.
bool AnalysisPage::oneNumberALine() { return layout_->currentIndex() == 1; }

}  // namespace twostar::qt
