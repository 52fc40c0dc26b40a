#pragma once
// The page "方案与分析": named condition sets (方案), the condition report of
// the panel, one number's verdict, and the base set (大底).
//
// The report, the verdict and the base set follow the panel: they are worked
// out again whenever the page is shown, after every run and after a set is
// opened. The panel cannot change while this page is visible otherwise.

#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include "twostar/analysis.h"
#include "twostar/qt/page_dialogs.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;
class QTableWidget;
class QTreeWidget;

namespace twostar {
class ConditionSetStore;
}

namespace twostar::qt {

class PanelWindow;

class AnalysisPage : public QWidget {
  Q_OBJECT

 public:
  // Condition sets are kept in `setsFolder` (made when a set is first saved),
  // one condition file each.
  AnalysisPage(PanelWindow& panel, const QString& setsFolder, PageDialogs& dialogs, QWidget* parent = nullptr);
  ~AnalysisPage() override;

  ConditionSetStore& store() { return *store_; }

  // Condition sets. Each returns whether it was done; a failure is shown
  // through the dialogs and in the page's status line.
  void refreshSets();
  bool saveSet(const QString& name);  // asks before replacing a set of that name
  bool openSet(const QString& name);  // a refused file leaves the panel as it is
  bool renameSet(const QString& from, const QString& to);
  bool removeSet(const QString& name);
  bool importSet(const QString& file);  // keeps it under the file's name and opens it
  bool exportSet(const QString& name, const QString& file);
  QString selectedSet() const;
  // Ctrl+S and Ctrl+O: ask for a name or a set, then save or open.
  void saveAsked();
  void openAsked();

  // Works out the report, the verdict and the base set for the panel as it is now.
  void refresh();
  const Analysis& analysis() const { return *analysis_; }

  // Shows the verdict of a typed number ("37", "7").
  void explain(const QString& typed);

  // The base set.
  void setBaseText(const QString& text);
  bool useResultAsBase();  // the result box's numbers become the base
  QString intersectionText() const;
  void copyIntersection();
  bool exportIntersection(const QString& file);

 Q_SIGNALS:
  void setsChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildSets();
  QWidget* buildReport();
  QWidget* buildVerdict();
  QWidget* buildBase();
  void showReport();
  void showBase();
  void fail(const QString& text);
  void status(const QString& text);

  PanelWindow& panel_;
  PageDialogs& dialogs_;
  std::unique_ptr<ConditionSetStore> store_;
  std::unique_ptr<Analysis> analysis_;

  QTreeWidget* sets_ = nullptr;
  QLabel* status_ = nullptr;
  QTableWidget* report_ = nullptr;
  QPlainTextEdit* levels_ = nullptr;
  QLabel* final_ = nullptr;
  QLineEdit* typed_ = nullptr;
  QPlainTextEdit* verdict_ = nullptr;
  QPlainTextEdit* base_ = nullptr;
  QLabel* baseCount_ = nullptr;
  QPlainTextEdit* intersection_ = nullptr;
  QComboBox* layout_ = nullptr;
  std::optional<int> explained_;
};

}  // namespace twostar::qt
