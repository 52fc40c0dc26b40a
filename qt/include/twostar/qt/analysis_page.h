#pragma once
// The page "方案与分析" in Qt: the widgets of the page core's views. Its
// flows are the presenters' (twostar/pages/analysis_presenter.h); this class
// only shows what they give and forwards the widgets' events.
//
// The report, the verdict and the base set are worked out again whenever the
// page is shown, after every run while it shows, and after a set is opened.

#include <QString>
#include <QWidget>

#include "twostar/pages/analysis_presenter.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;
class QTableWidget;
class QTreeWidget;

namespace twostar::qt {

class PanelWindow;

class AnalysisPage : public QWidget, public pages::SetsView, public pages::AnalysisView {
  Q_OBJECT

 public:
  // Condition sets are kept in `setsFolder` (made when a set is first saved),
  // one condition file each.
  AnalysisPage(PanelWindow& panel, const QString& setsFolder, pages::Dialogs& dialogs, QWidget* parent = nullptr);
  ~AnalysisPage() override;

  pages::SetsPresenter& sets() { return sets_; }
  pages::AnalysisPresenter& presenter() { return presenter_; }
  ConditionSetStore& store() { return sets_.store(); }
  const Analysis& analysis() const { return presenter_.analysis(); }

  bool saveSet(const QString& name) { return sets_.save(name.toStdString()); }
  // Ctrl+S and Ctrl+O.
  void saveAsked() { sets_.saveAsked(); }
  void openAsked() { sets_.openAsked(); }
  // Shows the verdict of a typed number ("37", "7").
  void explain(const QString& typed);

  // pages::SetsView
  void showSets(const std::vector<pages::SetRow>& rows, const std::string& selected) override;
  std::string selectedSet() override;
  void showStatus(const std::string& text, bool failed) override;
  // pages::AnalysisView
  void showReport(const ConditionReport& report, const std::string& levels) override;
  std::string typedNumber() override;
  void setTypedNumber(const std::string& text) override;
  void showVerdict(const std::string& text) override;
  std::string baseText() override;
  void setBaseText(const std::string& text) override;
  void showBase(const std::string& line, const std::string& intersection) override;
  bool oneNumberALine() override;

 Q_SIGNALS:
  void setsChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildSets();
  QWidget* buildReport();
  QWidget* buildVerdict();
  QWidget* buildBase();

  pages::SetsPresenter sets_;
  pages::AnalysisPresenter presenter_;

  QTreeWidget* setList_ = nullptr;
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
};

}  // namespace twostar::qt
