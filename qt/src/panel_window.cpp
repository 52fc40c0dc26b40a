/*
 * This is the Qt side of the panel. QtToolkit builds Qt widgets from the panel core's control
 * entries, gives each one a ControlId that is its index in widgets_, and serves the core's reads,
 * writes and event hooks through those ids. PanelWindow is the frameless, fixed-size window that
 * holds the widgets. Its constructor creates the toolkit first and the panel::Panel core last, and
 * it supplies message and clipboard hooks, lookup by tag, and throttled event processing during
 * long runs. Helpers narrow full-width digits in edit boxes, hold background colours against later
 * palette changes, and catch Enter in single-line boxes.
 */
#include "twostar/qt/panel_window.h"

#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "line_box.h"
#include "list_edit.h"
#include "qt_toolkit.h"

namespace twostar::qt {

namespace {

// This is the dynamic property under which each control's tag string is stored.
constexpr const char* kTagProperty = "tag";

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string utf8(const QString& s) {
  const QByteArray bytes = s.toUtf8();
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The text of a multi-line box as UTF-8, converted line by line: a pasted
// list of many megabytes is never held a second time in UTF-16.
std::string utf8Lines(const QPlainTextEdit& edit) {
  const QTextDocument* document = edit.document();
  std::string text;
  // characterCount is only an estimate of the UTF-8 length; the string grows if it is too small.
  text.reserve(static_cast<std::size_t>(document->characterCount()));
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // A separator goes before every block except the first, so "a" and "b" give "a\nb" with no
    // trailing newline.
    if (block != document->begin()) text += '\n';
    text += utf8(block.text());
  }
  return text;
}

// A character counts as wide exactly when narrowDigit maps it to a different code.
bool isWideDigit(QChar c) { return narrowDigit(c.unicode()) != c.unicode(); }

// Set on a box while the program sets its text: only the user's typing and
// pasting is narrowed, so a condition set opens exactly as it was written.
constexpr const char* kSettingText = "twostarSettingText";

// Full-width digits typed or pasted into an edit box become ASCII digits, so
// that the box shows what the filter reads.
void narrowDigitsOf(QPlainTextEdit* edit) {
  // The edit is the connection's context, so the handler goes away with the box; of
  // contentsChange's three arguments only the start and the number added are used.
  QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, [edit](int from, int, int added) {
    if (edit->property(kSettingText).toBool()) return;
    // Large pastes are narrowed as they are flowed or segmented (ListEdit,
    // LineBox); the program's own texts hold no wide digits.
    if (added <= 0 || added > ListEdit::kLongPaste) return;
    QTextDocument* document = edit->document();
    // Each replacement swaps one character for one, so later positions stay valid; the nested
    // contentsChange that each insertion fires sees only a narrow digit and changes nothing.
    for (int i = from; i < from + added; ++i) {
      const QChar c = document->characterAt(i);
      if (!isWideDigit(c)) continue;
      QTextCursor cursor(document);
      cursor.setPosition(i);
      cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
      cursor.insertText(QString(QChar(narrowDigit(c.unicode()))));
    }
  });
}

// Keeps a widget's background colour whatever palette or style the
// application is given later (a skin attached before or after the panel is
// made, or while it is polished).
class BackgroundKeeper : public QObject {
 public:
  // The keeper is the widget's child, so it is deleted with it, and the colour is applied at once
  // as well as on later events.
  BackgroundKeeper(QWidget* w, const QColor& colour) : QObject(w), colour_(colour) {
    w->installEventFilter(this);
    apply(w);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Polish:
      case QEvent::PaletteChange:
      case QEvent::ApplicationPaletteChange:
      case QEvent::StyleChange:
      case QEvent::Show: apply(static_cast<QWidget*>(watched)); break;
      default: break;
    }
    // Returning false lets every event go on to the widget.
    return false;
  }

 private:
  void apply(QWidget* w) const {
    w->setAutoFillBackground(true);
    const QPalette& now = w->palette();
    // When all three colour groups already match, setPalette is skipped; it would send another
    // PaletteChange back into this filter.
    if (now.color(QPalette::Active, QPalette::Window) == colour_ &&
        now.color(QPalette::Inactive, QPalette::Window) == colour_ &&
        now.color(QPalette::Disabled, QPalette::Window) == colour_)
      return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour_);
    w->setPalette(p);
  }

  QColor colour_;
};

// Calls a handler when Enter is pressed in a single-line box (which leaves
// the key to others).
class EnterKey : public QObject {
 public:
  // Parented to the box, so the filter lives exactly as long as the box.
  EnterKey(QWidget* box, std::function<void()> handler) : QObject(box), handler_(std::move(handler)) {
    box->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    handler_();
    // The key is consumed, so the box and any default button do not also act on it.
    return true;
  }

 private:
  std::function<void()> handler_;
};

// Maps each control kind to its widget, with the caption as text; a kind outside the switch gives
// nullptr.
QWidget* createWidget(const panel::ControlEntry& e, QWidget* parent) {
  using panel::Kind;
  switch (e.kind) {
    case Kind::GroupBox: return new QGroupBox(qs(e.caption), parent);
    case Kind::Frame: {
      auto* f = new QFrame(parent);
      f->setFrameShape(QFrame::NoFrame);
      return f;
    }
    case Kind::Label: {
      auto* l = new QLabel(qs(e.caption), parent);
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      return l;
    }
    case Kind::Edit: {
      auto* edit = new LineBox(qs(e.caption), parent);
      // LineBox is passed as a QPlainTextEdit here, which is why the toolkit tests for LineBox
      // before QPlainTextEdit.
      narrowDigitsOf(edit);
      return edit;
    }
    case Kind::MultiLineEdit: {
      auto* edit = new ListEdit(qs(e.caption), parent);
      edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->setTabChangesFocus(true);  // Tab leaves the box; the lists need no tab characters
      narrowDigitsOf(edit);
      return edit;
    }
    case Kind::CheckBox: {
      auto* box = new QCheckBox(qs(e.caption), parent);
      box->setChecked(e.ticked);
      return box;
    }
    case Kind::RadioButton: {
      auto* radio = new QRadioButton(qs(e.caption), parent);  // exclusive with its frame's partner
      radio->setChecked(e.ticked);
      return radio;
    }
    case Kind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(false);
      // The items are their own index numbers; for example, items 3 gives "0", "1" and "2".
      for (int i = 0; i < e.items; ++i) combo->addItem(QString::number(i));
      combo->setCurrentIndex(0);
      return combo;
    }
    case Kind::Button: return new QPushButton(qs(e.caption), parent);
  }
  return nullptr;
}

// Edit boxes keep a white background with black text whatever the skin says.
void whiteEdit(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  w->setPalette(p);
}

}  // namespace

// --- QtToolkit -------------------------------------------------------------

QWidget* QtToolkit::widget(panel::ControlId id) const {
  // kNoControl stands for the window itself, which makes it the parent of top-level controls; any
  // id outside widgets_ gives nullptr.
  if (id == panel::kNoControl) return &window_;
  return id >= 0 && static_cast<std::size_t>(id) < widgets_.size() ? widgets_[static_cast<std::size_t>(id)] : nullptr;
}

panel::ControlId QtToolkit::add(QWidget* w) {
  // Ids only grow and are never reused, so an id stays valid for the life of the toolkit.
  widgets_.push_back(w);
  return static_cast<panel::ControlId>(widgets_.size() - 1);
}

// An unknown parent or kind yields kNoControl and adds no id; the geometry is relative to the
// parent widget.
panel::ControlId QtToolkit::create(const panel::ControlEntry& e, panel::ControlId parent) {
  QWidget* container = widget(parent);
  if (!container) return panel::kNoControl;
  QWidget* w = createWidget(e, container);
  if (!w) return panel::kNoControl;
  w->setObjectName(qs(e.name));
  w->setGeometry(e.x, e.y, e.width, e.height);
  if (e.kind == panel::Kind::Edit || e.kind == panel::Kind::MultiLineEdit) whiteEdit(w);
  if (!e.toolTip.empty()) w->setToolTip(qs(e.toolTip));
  if (!e.accessibleName.empty()) w->setAccessibleName(qs(e.accessibleName));
  if (e.hidden) w->hide();
  return add(w);
}

// Only a check box can serve as a model; the copy takes its parent, size, font and palette but no
// caption, tag or position, and starts unticked.
panel::ControlId QtToolkit::copyControl(panel::ControlId model) {
  auto* templateBox = qobject_cast<QCheckBox*>(widget(model));
  if (!templateBox) return panel::kNoControl;
  auto* box = new QCheckBox(templateBox->parentWidget());
  box->resize(templateBox->size());
  box->setFont(templateBox->font());
  box->setPalette(templateBox->palette());
  box->setChecked(false);
  return add(box);
}

std::string QtToolkit::text(panel::ControlId id) {
  QWidget* w = widget(id);
  // LineBox is tested first because it is also a QPlainTextEdit; any widget that is neither kind
  // reads as an empty string.
  if (auto* line = qobject_cast<LineBox*>(w)) return line->utf8Text();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return utf8Lines(*multi);
  return {};
}

void QtToolkit::setText(panel::ControlId id, std::string_view text) {
  QWidget* w = widget(id);
  w->setProperty(kSettingText, true);
  // The scope guard clears the flag on every exit, so user typing is narrowed again right after
  // this call.
  const auto done = qScopeGuard([w] { w->setProperty(kSettingText, false); });
  if (auto* line = qobject_cast<LineBox*>(w)) {
    line->setText(qs(text));
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
    multi->setPlainText(qs(text));
  }
}

bool QtToolkit::ticked(panel::ControlId id) {
  const auto* b = qobject_cast<QAbstractButton*>(widget(id));
  // A missing control or one that is not a button reads as unticked.
  return b && b->isChecked();
}

void QtToolkit::setTicked(panel::ControlId id, bool ticked) {
  if (auto* b = qobject_cast<QAbstractButton*>(widget(id))) b->setChecked(ticked);
}

int QtToolkit::selectedIndex(panel::ControlId id) {
  const auto* c = qobject_cast<QComboBox*>(widget(id));
  // A control that is not a combo box reads as index 0.
  return c ? c->currentIndex() : 0;
}

void QtToolkit::setSelectedIndex(panel::ControlId id, int index) {
  if (auto* c = qobject_cast<QComboBox*>(widget(id))) c->setCurrentIndex(index);
}

std::string QtToolkit::caption(panel::ControlId id) {
  QWidget* w = widget(id);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return utf8(b->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return utf8(l->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return utf8(g->title());
  return {};
}

void QtToolkit::setCaption(panel::ControlId id, std::string_view caption) {
  QWidget* w = widget(id);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(qs(caption));
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(qs(caption));
  if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(qs(caption));
}

std::string QtToolkit::tag(panel::ControlId id) { return utf8(PanelWindow::tagOf(widget(id))); }

void QtToolkit::setTag(panel::ControlId id, std::string_view tag) { PanelWindow::setTag(widget(id), qs(tag)); }

void QtToolkit::setVisible(panel::ControlId id, bool visible) { widget(id)->setVisible(visible); }

void QtToolkit::setDisabled(panel::ControlId id, bool disabled) { widget(id)->setEnabled(!disabled); }

void QtToolkit::setToolTip(panel::ControlId id, std::string_view toolTip) { widget(id)->setToolTip(qs(toolTip)); }

// Earlier keepers on the widget are removed first, so only the newest colour is held.
void QtToolkit::setBackground(panel::ControlId id, panel::Colour colour) {
  QWidget* w = widget(id);
  const QColor c(colour.red, colour.green, colour.blue);
  for (QObject* child : w->children()) {
    if (dynamic_cast<BackgroundKeeper*>(child)) delete child;
  }
  new BackgroundKeeper(w, c);
}

void QtToolkit::move(panel::ControlId id, int x, int y) { widget(id)->move(x, y); }

// The window finds the widget by tag, and a linear scan turns it back into an id; a widget not
// made through the toolkit gives kNoControl.
panel::ControlId QtToolkit::findByTag(int tag) {
  QWidget* found = window_.findByTag(tag);
  for (std::size_t i = 0; found && i < widgets_.size(); ++i) {
    if (widgets_[i] == found) return static_cast<panel::ControlId>(i);
  }
  return panel::kNoControl;
}

void QtToolkit::setFocusOrder(const std::vector<panel::ControlId>& order) {
  // Each id is chained after the one before it, so a list of fewer than two ids changes nothing.
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(widget(order[i - 1]), widget(order[i]));
}

void QtToolkit::onClick(panel::ControlId id, std::function<void()> handler) {
  auto* button = qobject_cast<QAbstractButton*>(widget(id));
  // Non-buttons are ignored; the window is the context, so the handler lives as long as the
  // window.
  if (button) QObject::connect(button, &QAbstractButton::clicked, &window_, [h = std::move(handler)] { h(); });
}

void QtToolkit::onEnter(panel::ControlId id, std::function<void()> handler) {
  // Only single-line boxes get an Enter handler; the filter is owned by the box.
  if (auto* line = qobject_cast<LineBox*>(widget(id))) new EnterKey(line, std::move(handler));
}

void QtToolkit::onRefreshKey(std::function<void()> handler) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), &window_);
  // With this context, F5 fires whenever focus is anywhere inside the window.
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(shortcut, &QShortcut::activated, &window_, [h = std::move(handler)] { h(); });
}

void QtToolkit::yield() { window_.yieldToWindow(); }

// This returns what the clipboard holds afterwards, so the caller can compare it with what it put
// there.
std::string QtToolkit::putOnClipboard(std::string_view text) { return utf8(window_.putOnClipboard(qs(text))); }

// The title is not used; the window's showMessage hook picks its own title.
void QtToolkit::messageBox(std::string_view text, std::string_view, bool ok) { window_.showMessage(qs(text), ok); }

bool QtToolkit::openWebAddress(std::string_view address) { return QDesktopServices::openUrl(QUrl(qs(address))); }

// --- PanelWindow -----------------------------------------------------------

PanelWindow::PanelWindow(EngineData& engine, QWidget* parent, int yieldIntervalMs)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      toolkit_(std::make_unique<QtToolkit>(*this)),
      yieldIntervalMs_(yieldIntervalMs) {
  setObjectName("PanelWindow");
  setWindowTitle(qs(panel::panelTitle()));
  setFixedSize(910, 550);
  // These are the default hooks; a true ok gives an information box titled "OK", and a false one
  // gives a warning.
  showMessage = [this](const QString& text, bool ok) {
    if (ok) {
      QMessageBox::information(this, "OK", text);
    } else {
      QMessageBox::warning(this, "twostar", text);
    }
  };
  putOnClipboard = [](const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared first, so a failed set does not read back the old text.
    clipboard->clear();
    clipboard->setText(text);
    return clipboard->text();
  };
  // The timer starts before the core exists, so the first yield is measured from construction.
  sinceYield_.start();
  // The core is created last, once the toolkit, hooks and timer it may call on are in place.
  core_ = std::make_unique<panel::Panel>(*toolkit_, engine);
  // The core's callback is turned into a Qt signal for the window's users.
  core_->runFinished = [this] { Q_EMIT runFinished(); };
}

PanelWindow::~PanelWindow() = default;

panel::Toolkit& PanelWindow::toolkit() { return *toolkit_; }

QWidget* PanelWindow::widget(panel::ControlId id) const { return toolkit_->widget(id); }

QWidget* PanelWindow::control(const QString& name) const {
  const QByteArray utf8Name = name.toUtf8();
  // Names are looked up as UTF-8; with no core, or an unknown name, this returns nullptr.
  const panel::ControlId id = core_ ? core_->control(std::string_view(utf8Name.constData(), utf8Name.size()))
                                    : panel::kNoControl;
  return id == panel::kNoControl ? nullptr : toolkit_->widget(id);
}

QString PanelWindow::tagOf(const QWidget* w) { return w->property(kTagProperty).toString(); }

void PanelWindow::setTag(QWidget* w, const QString& tag) { w->setProperty(kTagProperty, tag); }

int PanelWindow::tagNumber(const QString& tag) { return panel::tagNumber(utf8(tag)); }

QWidget* PanelWindow::findByTag(int tag) const {
  // Control order: creation order, containers before their contents.
  // Untagged controls and frame tags read as 0.
  for (QWidget* w : findChildren<QWidget*>()) {
    // Tags are compared by number, so the first widget in findChildren order whose tag reads as
    // the given number is returned.
    if (tagNumber(tagOf(w)) == tag) return w;
  }
  return nullptr;
}

void PanelWindow::yieldToWindow() {
  // Often enough to keep the window responsive, rarely enough to cost nothing.
  if (sinceYield_.elapsed() < yieldIntervalMs_) return;
  // Lets painting and input run during a long computation; the timer restarts so the next call
  // waits a full interval.
  QCoreApplication::processEvents();
  sinceYield_.restart();
}

}  // namespace twostar::qt
