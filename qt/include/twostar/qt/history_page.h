#pragma once
// The page "历史与回测" in Qt: shows what the page core's HistoryPresenter
// tells it (the kept history, imports with progress, the back-test tables,
// the picture of the numbers) and hands it the user's choices. Imports come
// back to this page's thread as queued calls.

#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "twostar/backtest.h"
#include "twostar/history.h"
#include "twostar/pages/history_presenter.h"
#include "twostar/pages/dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace twostar {
class ConditionSetStore;
}

namespace twostar::qt {

class DrawTableModel;
class NumberGrid;
class PanelWindow;

class HistoryPage : public QWidget, private pages::HistoryView {
  Q_OBJECT

 public:
  // The history is kept in `dataFolder`; saved sets are read from `sets`.
  HistoryPage(PanelWindow& panel, ConditionSetStore& sets, const QString& dataFolder, pages::Dialogs& dialogs,
              QWidget* parent = nullptr);
  // Closing is final: a running import is cancelled and nothing of it kept.
  ~HistoryPage() override;

  // Starts an import (merged into the kept history, or replacing it);
  // importFinished follows. Refused while another import runs.
  bool importText(const QString& text, bool replace);
  bool importFile(const QString& file, bool replace);
  bool isImporting() const { return presenter_->isImporting(); }
  void cancelImport() { presenter_->cancelImport(); }
  bool exportHistory(const QString& file);

  const std::vector<Draw>& history() const { return presenter_->history(); }

  // The draws tested: "最近30期", "最近50期", "最近100期", "全部", or a typed N.
  void setLastDraws(std::optional<int> lastN) { presenter_->setLastDraws(lastN); }
  std::optional<int> lastDraws() const { return presenter_->lastDraws(); }
  // Back-tests the panel (or the set chosen in the page) and shows it.
  void runBacktest() { presenter_->runBacktest(); }
  const Backtest& lastBacktest() const { return presenter_->lastBacktest(); }
  // Which conditions the back-test uses: the panel, or a saved set by name.
  bool chooseConditions(const QString& setName);  // empty: the panel
  void refreshSetChoices() { presenter_->refreshSetChoices(); }

  NumberGrid* grid() const { return grid_; }

 Q_SIGNALS:
  void importFinished(bool ok);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildHistory();
  QWidget* buildBacktest();
  QWidget* buildGrid();

  // pages::HistoryView
  void post(std::function<void()> task) override;
  void showHistoryState(const std::string& text) override;
  void showImporting(bool running) override;
  void showProgress(int permille) override;
  void showReport(const std::string& text, bool failed) override;
  void showLineErrors(const std::vector<std::string>& lines) override;
  void showConditionChoices(const std::vector<std::string>& items, int chosen) override;
  void showRange(int choice, int typedDraws) override;
  void showBacktest(const std::string& summary, bool failed) override;
  void showPicture(const NumberStats& stats, const NumberSet& outlined) override;

  PanelWindow& panel_;
  pages::Dialogs& dialogs_;
  std::unique_ptr<pages::HistoryPresenter> presenter_;

  QPlainTextEdit* paste_ = nullptr;
  QCheckBox* replace_ = nullptr;
  QPushButton* importPaste_ = nullptr;
  QPushButton* importFile_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* state_ = nullptr;
  QLabel* importReport_ = nullptr;
  QListWidget* errors_ = nullptr;

  QComboBox* source_ = nullptr;
  QComboBox* range_ = nullptr;
  QSpinBox* typedN_ = nullptr;
  QLabel* summary_ = nullptr;
  QTableView* draws_ = nullptr;
  DrawTableModel* drawModel_ = nullptr;
  QTableWidget* rows_ = nullptr;

  QRadioButton* byMissing_ = nullptr;
  QRadioButton* byFrequency_ = nullptr;
  NumberGrid* grid_ = nullptr;
};

}  // namespace twostar::qt
