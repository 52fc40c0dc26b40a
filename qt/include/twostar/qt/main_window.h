#pragma once
// MainWindow: a fixed-size window whose tab "二星做号" (frame 外形框二星窗口)
// hosts the filter panel, followed by the pages "方案与分析" and "历史与回测".

#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

#include "twostar/filter.h"
#include "twostar/qt/page_dialogs.h"

class QFrame;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace twostar::qt {

class AnalysisPage;
class HistoryPage;
class PanelWindow;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and runs onMainWindowCreated (skin, then the panel),
  // then adds the pages. Condition sets and the draw history are kept in
  // `dataFolder`; empty means the user's data folder. The pages ask and tell
  // through `dialogs` (tests script it), or through Qt's dialogs when null.
  explicit MainWindow(EngineData& engine, const QString& dataFolder = {}, pages::Dialogs* dialogs = nullptr);
  ~MainWindow() override;

  PanelWindow* panel() const { return panel_; }
  AnalysisPage* analysisPage() const { return analysis_; }
  HistoryPage* historyPage() const { return history_; }
  // How the pages ask and tell the user.
  pages::Dialogs& dialogs() { return *dialogs_; }
  const QString& dataFolder() const { return dataFolder_; }

  // Shows the verdict of `number` on the page "方案与分析".
  void explainNumber(int number);
  // The result box's context menu for a click at `pos` (viewport
  // coordinates): the box's own actions and, over a number, its verdict.
  QMenu* resultMenu(const QPoint& pos);
  // Centres the window on its screen.
  void centre();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onMainWindowCreated();
  void embedPanel();
  void addPages();

  EngineData& engine_;
  QTabWidget* tabs_ = nullptr;
  QFrame* host_ = nullptr;
  PanelWindow* panel_ = nullptr;
  QString dataFolder_;
  PageDialogs ownDialogs_;
  pages::Dialogs* dialogs_;
  AnalysisPage* analysis_ = nullptr;
  HistoryPage* history_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
};

// The program icon in eight sizes, 16 to 128 pixels.
class QIcon programIcon();
const std::vector<int>& programIconSizes();
class QImage programIconImage(int size);

}  // namespace twostar::qt
