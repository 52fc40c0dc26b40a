#pragma once
// The page "方案与分析" in Win32: named condition sets (方案), the condition
// report of the panel, one number's verdict, and the base set (大底). It
// follows the panel: worked out again when shown, after every run and after a
// set is opened.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/win32/panel_window.h"
#include "twostar/win32/page.h"
#include "twostar/win32/page_dialogs.h"

namespace twostar {
class ConditionSetStore;
}

namespace twostar::win32 {

class AnalysisPage : public Page {
 public:
  // Condition sets are kept in `setsFolder` (made when a set is first saved).
  AnalysisPage(HWND parent, const RECT& area, PanelWindow& panel, const std::filesystem::path& setsFolder,
               PageDialogs& dialogs);
  ~AnalysisPage() override;

  ConditionSetStore& store() { return *store_; }
  // Called whenever the list of saved sets has changed.
  std::function<void()> setsChanged;

  void shown() override;
  void runFinished() override;
  // Works out the report, the verdict and the base set for the panel as it is now.
  void refresh();
  const Analysis& analysis() const { return *analysis_; }

  // The flows of the buttons, with their questions, messages and status line.
  // Each returns whether it did what it was asked.
  void saveAsked();  // asks a name (Ctrl+S)
  void openAsked();  // asks a set (Ctrl+O)
  bool saveSet(const std::string& name);
  bool openSet(const std::string& name);
  bool renameSet(const std::string& from, const std::string& to);
  bool removeSet(const std::string& name);
  // Keeps a condition file under the file's name (after asking to replace a
  // set of that name) and opens it; a file the reader refuses is not kept.
  bool importSet(const std::filesystem::path& file);
  bool exportSet(const std::string& name, const std::filesystem::path& file);
  void refreshSets();
  // The set selected in the list, or empty.
  std::string selectedSet() const;
  // Whether the status line shows a failure (drawn red).
  bool statusFailed() const { return statusFailed_; }

  // Shows the verdict of a typed number ("7" is 07) in the box and below it.
  void explain(const std::string& typed);

  void setBaseText(const std::string& text);
  // This round's result becomes the base set; false when there is none.
  bool useResultAsBase();
  // The base set's numbers that the panel keeps, in the chosen layout.
  std::string intersectionText() const;
  bool copyIntersection();
  bool exportIntersection(const std::filesystem::path& file);

 protected:
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void buildSets();
  void buildVerdict();
  void buildReport();
  void buildBase();
  void showReport();
  void showBase();
  void fail(const std::string& text);
  void status(const std::string& text);
  void select(const std::string& name);
  LRESULT drawSetRow(const NMHDR& header);
  LRESULT drawReportRow(const NMHDR& header);

  PanelWindow& panel_;
  PageDialogs& dialogs_;
  std::unique_ptr<ConditionSetStore> store_;
  std::unique_ptr<Analysis> analysis_;
  std::optional<int> explained_;
  bool statusFailed_ = false;
  struct SetRow {
    std::string name;
    std::string problem;
  };
  std::vector<SetRow> setRows_;     // the list's rows, in order
  std::vector<int> reportMarks_;    // per report row: 0 plain, 1 riskiest, 2 takes no part
  HFONT boldFont_ = nullptr;
  HBRUSH whiteBrush_ = nullptr;
  HWND sets_ = nullptr, status_ = nullptr, typed_ = nullptr, verdict_ = nullptr;
  HWND report_ = nullptr, levels_ = nullptr, final_ = nullptr;
  HWND base_ = nullptr, baseCount_ = nullptr, intersection_ = nullptr, layout_ = nullptr;
};

}  // namespace twostar::win32
