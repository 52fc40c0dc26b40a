#pragma once
// The page "历史与回测": the draw history (paste or import, export, the lines
// that could not be read), the back-test of the panel or of a saved condition
// set over the last draws, and the picture of the numbers.
//
// Imports are read and kept off the window's thread; the page stays
// responsive and the kept history is replaced only by a complete new one.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "twostar/backtest.h"
#include "twostar/history.h"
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
class QThread;
class QTimer;

namespace twostar {
class ConditionSetStore;
class HistoryStore;
}

namespace twostar::qt {

class DrawTableModel;
class NumberGrid;
class PanelWindow;

class HistoryPage : public QWidget {
  Q_OBJECT

 public:
  // The history is kept in `dataFolder`; saved sets are read from `sets`.
  HistoryPage(PanelWindow& panel, ConditionSetStore& sets, const QString& dataFolder, pages::Dialogs& dialogs,
              QWidget* parent = nullptr);
  ~HistoryPage() override;

  // Starts an import (merged into the kept history, or replacing it);
  // importFinished follows. Refused while another import runs.
  bool importText(const QString& text, bool replace);
  bool importFile(const QString& file, bool replace);
  bool isImporting() const { return thread_ != nullptr; }
  void cancelImport() { cancel_ = true; }
  bool exportHistory(const QString& file);

  const std::vector<Draw>& history() const { return history_; }

  // The draws tested: "最近30期", "最近50期", "最近100期", "全部", or a typed N.
  void setLastDraws(std::optional<int> lastN);
  std::optional<int> lastDraws() const;
  // Back-tests the panel (or the set chosen in the page) and shows it.
  void runBacktest();
  const Backtest& lastBacktest() const { return *backtest_; }
  // Which conditions the back-test uses: the panel, or a saved set by name.
  bool chooseConditions(const QString& setName);  // empty: the panel
  void refreshSetChoices();

  NumberGrid* grid() const { return grid_; }

 Q_SIGNALS:
  void importFinished(bool ok);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildHistory();
  QWidget* buildBacktest();
  QWidget* buildGrid();
  bool startImport(std::function<void(HistoryStore&, const ParseOptions&)> work);
  void importDone();
  void showHistoryState();
  void updateGrid();
  void setImporting(bool on);

  PanelWindow& panel_;
  ConditionSetStore& sets_;
  pages::Dialogs& dialogs_;
  std::unique_ptr<HistoryStore> store_;
  std::vector<Draw> history_;
  std::unique_ptr<Backtest> backtest_;

  // The import in progress.
  QThread* thread_ = nullptr;
  std::atomic<bool> cancel_{false};
  std::atomic<int> permille_{0};
  struct ImportOutcome;
  std::unique_ptr<ImportOutcome> outcome_;
  QTimer* progressTimer_ = nullptr;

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
