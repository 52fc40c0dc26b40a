#include "twostar/qt/main_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlock>

#include "twostar/qt/panel_window.h"
#include "twostar/report.h"
#include "twostar/qt/analysis_page.h"
#include "twostar/qt/history_page.h"
#include "twostar/qt/skin.h"
#include "twostar/pages/analysis_texts.h"
#include "twostar/pages/texts.h"

namespace twostar::qt {

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

MainWindow::MainWindow(EngineData& engine, const QString& dataFolder, pages::Dialogs* dialogs)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      engine_(engine),
      dataFolder_(dataFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                       : dataFolder),
      ownDialogs_(this),
      dialogs_(dialogs ? dialogs : &ownDialogs_) {
  setObjectName("MainWindow");
  setWindowTitle(QString("云帆终极缩水软件 twostar %1 https://twostar.example.org/").arg(TWOSTAR_VERSION));
  setWindowIcon(programIcon());
  setFixedSize(918, 585);  // the client area; the title bar adds the rest of its 605 pixels

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("选择夹");
  tabs_->setGeometry(0, 0, 918, 585);
  auto* page = new QWidget;
  host_ = new QFrame(page);
  host_->setObjectName("外形框二星窗口");
  host_->setFrameShape(QFrame::NoFrame);
  host_->setGeometry(0, 0, 910, 550);
  QPalette p = host_->palette();
  p.setColor(QPalette::Window, panelBlue);
  host_->setPalette(p);
  host_->setAutoFillBackground(true);
  tabs_->addTab(page, q(pages::kPanelTabTitle));

  onMainWindowCreated();
  addPages();
}

MainWindow::~MainWindow() = default;

void MainWindow::onMainWindowCreated() {
  applySkin(2);
  embedPanel();
}

void MainWindow::embedPanel() {
  panel_ = new PanelWindow(engine_);  // loaded without owner, then made a child of the frame
  panel_->setParent(host_, Qt::Widget);
  panel_->move(0, 0);
  panel_->show();
}

void MainWindow::addPages() {
  analysis_ = new AnalysisPage(*panel_, dataFolder_, *dialogs_);
  tabs_->addTab(analysis_, q(pages::kAnalysisTabTitle));
  history_ = new HistoryPage(*panel_, analysis_->store(), dataFolder_, *dialogs_);
  tabs_->addTab(history_, q(pages::kHistoryTabTitle));
  connect(analysis_, &AnalysisPage::setsChanged, history_, &HistoryPage::refreshSetChoices);

  // The program's keys wherever the focus is in the window, the tab bar
  // included: 做号, and saving and opening condition sets (the pages ignore
  // the last two while a run reads the panel).
  auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(save, &QShortcut::activated, analysis_, &AnalysisPage::saveAsked);
  auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  connect(open, &QShortcut::activated, analysis_, &AnalysisPage::openAsked);
  // The panel's own F5 reaches only its children; the window's takes its place
  // (two shortcuts of one key would both stay silent).
  const QKeySequence refresh(Qt::Key_F5);
  for (auto* own : panel_->findChildren<QShortcut*>()) {
    if (own->key() == refresh) own->setEnabled(false);
  }
  auto* run = new QShortcut(refresh, this);
  connect(run, &QShortcut::activated, this, [this] { panel_->core().generate(); });

  // A number in the result box explains itself: double-click or context menu.
  result_ = panel_->control<QPlainTextEdit>("编辑框缩水结果");
  if (result_) {
    result_->installEventFilter(this);
    result_->viewport()->installEventFilter(this);
  }
}

namespace {

// The number under `pos` (viewport coordinates) of a result box.
std::optional<int> numberUnder(const QPlainTextEdit& box, const QPoint& pos) {
  const QTextCursor cursor = box.cursorForPosition(pos);
  const QString line = cursor.block().text();
  if (line.isEmpty()) return std::nullopt;
  const std::u16string_view units(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<std::size_t>(line.size()));
  return numberAt(units, static_cast<std::size_t>(cursor.positionInBlock()));
}

}  // namespace

void MainWindow::explainNumber(int number) {
  tabs_->setCurrentWidget(analysis_);
  analysis_->explain(QString::number(number).rightJustified(2, '0'));
}

QMenu* MainWindow::resultMenu(const QPoint& pos) {
  QMenu* menu = result_->createStandardContextMenu(pos);
  menu->setObjectName("菜单缩水结果");
  menu->addSeparator();
  if (const auto number = numberUnder(*result_, pos)) {
    QAction* why = menu->addAction(QString::fromStdString(pages::analysis::explainItem(*number)));
    why->setObjectName("动作诊断号码");
    connect(why, &QAction::triggered, this, [this, n = *number] { explainNumber(n); });
  }
  QAction* any = menu->addAction(q(pages::analysis::kExplainOther));
  any->setObjectName("动作诊断其他号码");
  connect(any, &QAction::triggered, this, [this] { tabs_->setCurrentWidget(analysis_); });
  return menu;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (result_ && (watched == result_ || watched == result_->viewport())) {
    if (event->type() == QEvent::ContextMenu) {
      auto* e = static_cast<QContextMenuEvent*>(event);
      const QPoint pos = watched == result_ ? result_->viewport()->mapFrom(result_, e->pos()) : e->pos();
      QMenu* menu = resultMenu(pos);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(e->globalPos());
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == result_->viewport()) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (const auto number = numberUnder(*result_, e->position().toPoint())) {
        explainNumber(*number);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::centre() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A run still yielding finishes at once; the windows stay alive until it has.
  if (panel_ && panel_->isRunning()) panel_->stopRun();
  event->accept();
}

}  // namespace twostar::qt
