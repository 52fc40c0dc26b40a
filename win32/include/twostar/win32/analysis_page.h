#pragma once
// The page "方案与分析" in Win32: the native controls of the page core's
// views. Its flows are the presenters' (twostar/pages/analysis_presenter.h);
// this class only shows what they give and forwards the controls' events.
// It follows the panel: worked out again when shown, after every run while
// it shows, and after a set is opened.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "twostar/pages/analysis_presenter.h"
#include "twostar/win32/page.h"
#include "twostar/win32/panel_window.h"

namespace twostar::win32 {

class AnalysisPage : public Page, public pages::SetsView, public pages::AnalysisView {
 public:
  // Condition sets are kept in `setsFolder` (made when a set is first saved).
  AnalysisPage(HWND parent, const RECT& area, PanelWindow& panel, const std::filesystem::path& setsFolder,
               pages::Dialogs& dialogs);
  ~AnalysisPage() override;

  pages::SetsPresenter& sets() { return sets_; }
  pages::AnalysisPresenter& presenter() { return presenter_; }
  ConditionSetStore& store() { return sets_.store(); }
  const Analysis& analysis() const { return presenter_.analysis(); }
  // Called whenever the list of saved sets has changed.
  std::function<void()> setsChanged;

  void shown() override;
  void runFinished() override;
  // Ctrl+S and Ctrl+O.
  void saveAsked() { sets_.saveAsked(); }
  void openAsked() { sets_.openAsked(); }
  // Shows the verdict of a typed number ("7" is 07) in the box and below it.
  void explain(const std::string& typed) { presenter_.explain(typed); }
  // Puts the focus in the box of the number to explain.
  void focusTypedNumber() { SetFocus(c_.typed); }
  // Whether the status line shows a failure (drawn red).
  bool statusFailed() const { return statusFailed_; }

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

 protected:
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void buildSets();
  void buildVerdict();
  void buildReport();
  void buildBase();
  LRESULT drawSetRow(NMLVCUSTOMDRAW& draw);
  LRESULT drawReportRow(NMLVCUSTOMDRAW& draw);

  pages::SetsPresenter sets_;
  pages::AnalysisPresenter presenter_;
  bool statusFailed_ = false;
  std::vector<pages::SetRow> setRows_;  // the list's rows, in order
  std::vector<int> reportMarks_;        // per report row: 0 plain, 1 riskiest, 2 takes no part
  HFONT boldFont_ = nullptr;
  HBRUSH whiteBrush_ = nullptr;
  // The page's controls that it reads or writes after building them.
  struct Controls {
    HWND setList = nullptr, status = nullptr;
    HWND typed = nullptr, verdict = nullptr;
    HWND report = nullptr, levels = nullptr, finalLine = nullptr;
    HWND base = nullptr, baseLine = nullptr, intersection = nullptr, layout = nullptr;
  } c_;
};

}  // namespace twostar::win32
