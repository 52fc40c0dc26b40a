#pragma once
// The page "方案与分析" without a window toolkit: named condition sets (方案),
// the condition report of the panel, one number's verdict, and the base set
// (大底). Each toolkit implements the two small views and forwards its
// controls' events to the presenters; every flow, question and message is here.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/pages/dialogs.h"
#include "twostar/report.h"
#include "twostar/storage.h"

namespace twostar::panel {
class Panel;
}

namespace twostar::pages {

// ---- Condition sets ----------------------------------------------------------

// One row of the list of sets.
struct SetRow {
  std::string name;
  std::string saved;       // "2026-01-31 20:05", local time
  std::string conditions;  // how many conditions take part, or 无法读取
  std::string problem;     // why the file is refused (Chinese); empty when it reads
};

class SetsView {
 public:
  virtual ~SetsView() = default;
  // Shows `rows` in order and selects the row named `selected` (none when empty).
  virtual void showSets(const std::vector<SetRow>& rows, const std::string& selected) = 0;
  // The name of the selected row, or empty.
  virtual std::string selectedSet() = 0;
  // The status line; `failed` draws it as a failure.
  virtual void showStatus(const std::string& text, bool failed) = 0;
};

class SetsPresenter {
 public:
  // Sets are kept in `folder`, made when a set is first saved.
  SetsPresenter(SetsView& view, Dialogs& dialogs, panel::Panel& panel, const std::filesystem::path& folder);

  ConditionSetStore& store() { return store_; }
  // Called after the list of saved sets changed, and after a set was put
  // into the panel.
  std::function<void()> setsChanged;
  std::function<void()> opened;

  // Reads the folder again and shows it, selecting `select` (empty: keeping
  // the selection).
  void refresh(const std::string& select = {});

  // The buttons. Those that work on a set ask to select one first.
  void saveAsked();      // also Ctrl+S: asks a name (the selected set's, or 方案1)
  void openClicked();    // the selected set; with none selected as openAsked
  void openAsked();      // also Ctrl+O: asks which set
  void renameClicked();  // asks the new name
  void removeClicked();  // asks first
  void importClicked();  // asks for a file
  void exportClicked();  // asks where to

  // The flows, each with its questions, messages and status line; each
  // returns whether it was done. Names are taken with blanks (ASCII and
  // U+3000) at either end removed. While the panel runs, nothing is saved
  // or opened: the run reads the panel.
  bool save(const std::string& name);  // asks before replacing a set of that name
  bool open(const std::string& name);  // a refused file leaves the panel as it is
  bool rename(const std::string& from, const std::string& to);
  bool remove(const std::string& name);
  // Keeps a condition file under its file name (asking before replacing a
  // set of that name) and opens it; a file the reader refuses is not kept.
  bool importFile(const std::filesystem::path& file);
  bool exportTo(const std::string& name, const std::filesystem::path& file);

 private:
  void fail(const std::string& text);
  void status(const std::string& text);
  bool exists(const std::string& name) const;
  bool busy() const;

  SetsView& view_;
  Dialogs& dialogs_;
  panel::Panel& panel_;
  ConditionSetStore store_;
};

// Leading and trailing blanks removed: ASCII white space and U+3000.
std::string trimmedName(std::string_view name);

// ---- Report, verdict and base set -----------------------------------------------

class AnalysisView {
 public:
  virtual ~AnalysisView() = default;
  // The report table (all rows, riskiest and idle rows marked by their
  // fields), the level lines and the final line.
  virtual void showReport(const ConditionReport& report, const std::string& levels) = 0;
  // The typed number's box and the verdict below it.
  virtual std::string typedNumber() = 0;
  virtual void setTypedNumber(const std::string& text) = 0;
  virtual void showVerdict(const std::string& text) = 0;
  // The base set's box, its line and the intersection.
  virtual std::string baseText() = 0;
  virtual void setBaseText(const std::string& text) = 0;
  virtual void showBase(const std::string& line, const std::string& intersection) = 0;
  // Whether the chosen layout of copies and exports is one number a line.
  virtual bool oneNumberALine() = 0;
};

// The report and the verdict follow the panel's conditions; the base set is
// matched with the panel's current result (Panel::resultNumbers), the same
// result that 本轮结果作大底 takes. The toolkit calls refresh() when the page
// is shown and after a run while it shows.
class AnalysisPresenter {
 public:
  AnalysisPresenter(AnalysisView& view, Dialogs& dialogs, panel::Panel& panel);

  // Works out the report, the verdict and the base set for the panel as it is now.
  void refresh();
  const Analysis& analysis() const { return analysis_; }

  // Shows the verdict of a typed number ("37", "7" is 07, blanks around allowed).
  void explain(const std::string& typed);
  void explainTyped() { explain(view_.typedNumber()); }

  // The base set: called when its box changed; the buttons.
  void baseChanged();
  void clearBase();
  bool useResultAsBase();      // false, and said so, when there is no result
  void importBaseClicked();    // asks for a file
  bool importBase(const std::filesystem::path& file);
  // The base set's numbers in the current result, in the chosen layout.
  std::string intersectionText();
  bool copyIntersection();     // false, and said so, when the clipboard refused
  void exportIntersectionClicked();
  bool exportIntersection(const std::filesystem::path& file);

 private:
  void showReport();
  void showBase();

  AnalysisView& view_;
  Dialogs& dialogs_;
  panel::Panel& panel_;
  Analysis analysis_;
  std::optional<int> explained_;
};

// The base set's line: the engine's count line against the current result,
// or, while there is no result, how many it holds and that a run is needed.
std::string baseLine(const NumberListReading& base, const NumberSet& result);

// File dialogs' filters.
FileFilter conditionFileFilter(bool withAllFiles);
FileFilter textFileFilter(bool withAllFiles);

}  // namespace twostar::pages
