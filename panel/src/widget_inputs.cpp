/*
 * Reads the filter panel's conditions from its Qt widgets and writes the run's result and count
 * caption back. Each query first turns a RowRef, a group plus a zero-based row index, into a
 * control name, or finds the box through tags, then looks the widget up in the panel. A missing
 * widget, or one of another type, gives a default answer. Once `stopped_` is set, every query
 * returns a fixed answer without touching widgets: false for tolerance, count boxes and ticks,
 * true for keep and repeats-once, 0 misses, empty texts. `yield` then stops handing control to the
 * window.
 */
#include "widget_inputs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "line_box.h"
#include "twostar/panel/panel_window.h"

namespace twostar {

namespace {

// `kPatternSuffix` is indexed by `row.index` for Shape rows before the kill lists and by
// `rowFrameName`. `kKillSuffix` is indexed by `row.index - kFirstKillListRow`, so those indexes
// must stay inside the arrays.
const char* const kPatternSuffix[] = {"大小", "奇偶", "质合"};
const char* const kKillSuffix[] = {"和尾", "跨度", "和值", "二码"};

// Control names count rows from 1. For example, DanGroup row 2 gives the edit box name "编辑框胆组3".
QString number(int rowIndex) { return QString::number(rowIndex + 1); }

// Shape rows from `kFirstKillListRow` on are kill lists; the earlier Shape rows are pattern rows.
bool isKillList(RowRef row) { return row.group == ConditionGroup::Shape && row.index >= kFirstKillListRow; }

// Combo box names use the enumerator's value plus one.
int groupNumber(ConditionGroup g) { return static_cast<int>(g) + 1; }

std::string utf8(const QString& s) {
  const QByteArray bytes = s.toUtf8();
  // Built from the pointer and the byte count, so no terminating NUL is relied on.
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The text of a multi-line box as UTF-8, converted line by line: a pasted
// list of many megabytes is never held a second time in UTF-16.
std::string utf8Lines(const QPlainTextEdit& edit) {
  const QTextDocument* document = edit.document();
  std::string text;
  // Reserves the UTF-16 character count only as a first guess; multi-byte characters let the
  // string grow past it.
  text.reserve(static_cast<std::size_t>(document->characterCount()));
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // Newlines go only between blocks. Two blocks "12" and "34" become "12\n34", with no trailing
    // newline.
    if (block != document->begin()) text += '\n';
    text += utf8(block.text());
  }
  return text;
}

}  // namespace

// Shape rows fall out of the switch and are split into kill-list rows and pattern rows below.
QString tolerantBoxName(RowRef row) {
  switch (row.group) {
    case ConditionGroup::DanGroup: return "选择框胆组容错" + number(row.index);
    case ConditionGroup::DanSumSpanProduct: return "选择框胆合跨积容错" + number(row.index);
    case ConditionGroup::PositionDigits: return "选择框定胆容错" + number(row.index);
    case ConditionGroup::Shape: break;
  }
  if (isKillList(row)) return QString("选择框容错") + kKillSuffix[row.index - kFirstKillListRow];
  return QString("选择框容错型态") + kPatternSuffix[row.index];
}

QString keepButtonName(RowRef row) {
  switch (row.group) {
    case ConditionGroup::DanGroup: return "单选框胆组留" + number(row.index);
    case ConditionGroup::DanSumSpanProduct: return "单选框胆合跨积留" + number(row.index);
    case ConditionGroup::PositionDigits: return "单选框定胆留" + number(row.index);
    case ConditionGroup::Shape: break;
  }
  // Kill-list rows have no keep button, so the name is empty.
  if (isKillList(row)) return {};
  return QString("单选框留型态") + kPatternSuffix[row.index];
}

QString editBoxName(RowRef row) {
  switch (row.group) {
    case ConditionGroup::DanGroup: return "编辑框胆组" + number(row.index);
    case ConditionGroup::DanSumSpanProduct: return "编辑框胆合跨积" + number(row.index);
    // PositionDigits rows and Shape pattern rows have no edit box; both give an empty name.
    case ConditionGroup::PositionDigits: return {};
    case ConditionGroup::Shape: break;
  }
  if (isKillList(row)) return QString("编辑框") + kKillSuffix[row.index - kFirstKillListRow];
  return {};
}

// `count` must be 0..4 to index `counts`. Any group other than DanGroup takes the second stem. For
// example, DanGroup row 0 with count 2 gives "选择框胆组出二个1".
QString countBoxName(RowRef row, int count) {
  static const char* const counts[] = {"零", "一", "二", "三", "四"};
  const QString stem = row.group == ConditionGroup::DanGroup ? "选择框胆组出" : "选择框胆合跨积出";
  return stem + counts[count] + "个" + number(row.index);
}

QString rowFrameName(RowRef row) {
  // PositionDigits row 0 uses "外形框14" and every other PositionDigits row uses "外形框10"; the other
  // groups use the pattern suffix of the row.
  if (row.group == ConditionGroup::PositionDigits) return row.index == 0 ? "外形框14" : "外形框10";
  return QString("外形框") + kPatternSuffix[row.index];
}

bool WidgetInputs::checked(const QString& name) const {
  const auto* b = panel_.control<QAbstractButton>(name);
  // A missing control, or one that is not a button, counts as unticked.
  return b && b->isChecked();
}

bool WidgetInputs::tolerant(RowRef row) { return !stopped_ && checked(tolerantBoxName(row)); }

bool WidgetInputs::keepTicked(RowRef row) { return stopped_ || checked(keepButtonName(row)); }

std::string WidgetInputs::text(RowRef row) {
  if (stopped_) return {};
  QWidget* w = panel_.control(editBoxName(row));
  // Single-line boxes and multi-line boxes are both read as UTF-8. Any other widget, or none,
  // gives empty text.
  if (auto* line = qobject_cast<LineBox*>(w)) return line->utf8Text();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return utf8Lines(*multi);
  return {};
}

bool WidgetInputs::countBox(RowRef row, int count) { return !stopped_ && checked(countBoxName(row, count)); }

bool WidgetInputs::countRepeatsOnce(ConditionGroup group) {
  const QString name = group == ConditionGroup::DanGroup ? "选择框重复算一个_胆组" : "选择框重复算一个_胆合跨积";
  return stopped_ || checked(name);
}

int WidgetInputs::minMisses(ConditionGroup group) {
  const auto* c = panel_.control<QComboBox>("组合框容错小" + QString::number(groupNumber(group)));
  // The combo box's current index is the number of misses itself. A missing combo box gives 0.
  return stopped_ || !c ? 0 : c->currentIndex();
}

int WidgetInputs::maxMisses(ConditionGroup group) {
  const auto* c = panel_.control<QComboBox>("组合框容错大" + QString::number(groupNumber(group)));
  return stopped_ || !c ? 0 : c->currentIndex();
}

// The box with tag startTag + box + 1, where startTag is the number in the
// row frame's tag after the prefix is removed.
QWidget* WidgetInputs::findBox(RowRef row, int box) const {
  QWidget* frame = panel_.control(rowFrameName(row));
  if (!frame) return nullptr;
  // For example, a frame tagged "本组标记起点40" leaves "40", so startTag is 40 and box 0 is the control
  // tagged 41. A tag without leading digits reads as 0.
  const int startTag = PanelWindow::tagNumber(PanelWindow::tagOf(frame).remove(kStartTagPrefix));
  return panel_.findByTag(startTag + box + 1);
}

bool WidgetInputs::boxTicked(RowRef row, int index) {
  if (stopped_) return false;
  // `qobject_cast` on a null pointer yields null, so a missing box reads as unticked.
  const auto* b = qobject_cast<QAbstractButton*>(findBox(row, index));
  return b && b->isChecked();
}

std::string WidgetInputs::boxCaption(RowRef row, int index) {
  if (stopped_) return {};
  const auto* b = qobject_cast<QAbstractButton*>(findBox(row, index));
  return b ? utf8(b->text()) : std::string();
}

void WidgetInputs::setResultText(std::string_view text) {
  // Nothing is written when the result box is absent.
  if (auto* box = panel_.control<QPlainTextEdit>("编辑框缩水结果"))
    box->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void WidgetInputs::setCountCaption(std::string_view caption) {
  if (auto* label = panel_.control<QLabel>("标签注数"))
    label->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void WidgetInputs::yield() {
  // Once stopped, the window gets no more event processing from here.
  if (!stopped_) panel_.yieldToWindow();
}

}  // namespace twostar
