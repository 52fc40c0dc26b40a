#pragma once
// The page "综合缩水" without a window toolkit: tick saved condition sets (方案)
// or open a saved combination, choose the miss range, run, read the result
// with its per-set counts, copy or export it, hand it to 大底, back-test it on
// the kept history, and keep combinations by name or as files. Each toolkit
// implements the view and forwards its controls' events; every flow, question
// and message is here.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "twostar/combination.h"
#include "twostar/combination_store.h"
#include "twostar/pages/dialogs.h"
#include "twostar/storage.h"

namespace twostar::pages {

// One set that can take part: a saved 方案, or a set of an opened combination.
struct CombinationEntry {
  std::string name;
  std::string note;  // "12个条件", "无法读取：…", or "组合内" for a set of an opened combination
  bool ticked = false;
};

// A row of the result's per-set table.
struct SetCountRow {
  std::string name;
  std::string countCaption;  // the set's own caption: "共19注", "0条件参与缩水"
  int holds = 0;             // how many of the combination's numbers the set's result holds
};

// A row of the back-test's per-set table, most often wrong first.
struct SetRemovalRow {
  std::string name;
  std::string removed;  // draws the set alone would have removed; "-" when it never took part
  int drawsTakingPart = 0;
};

class CombinationView {
 public:
  virtual ~CombinationView() = default;
  virtual void showEntries(const std::vector<CombinationEntry>& entries) = 0;
  // The names of the ticked entries, in the list's order.
  virtual std::vector<std::string> tickedEntries() = 0;
  // The two miss choices offer 0..highest; `range` is selected.
  virtual void showMissRange(int highest, ToleranceRange range) = 0;
  virtual ToleranceRange missRange() = 0;
  virtual void showResult(const std::string& numbers, const std::string& caption,
                          const std::vector<SetCountRow>& sets) = 0;
  virtual void showBacktest(const std::string& summary, const std::vector<CombinationDraw>& draws,
                            const std::vector<SetRemovalRow>& sets) = 0;
  // The status line; `failed` draws it as a failure.
  virtual void showStatus(const std::string& text, bool failed) = 0;
};

class CombinationPresenter {
 public:
  // Saved sets are read from `dataFolder`, the kept history too; combinations
  // are kept in CombinationStore::folderIn(dataFolder).
  CombinationPresenter(CombinationView& view, Dialogs& dialogs, const std::filesystem::path& dataFolder);

  // Hands numbers to 大底 (the toolkit connects it to the base set's box).
  std::function<void(const std::string& numbers)> useAsBase;

  // Reads the saved sets again and shows them, keeping ticks by name.
  void refresh();
  // After the ticks changed: the miss choices follow the number ticked.
  void ticksChanged();

  // Runs the ticked sets with the chosen range. A saved set that is gone or
  // cannot be read is named in a message and takes no part; the result then
  // lists only the sets that ran. False when nothing ran.
  bool run();
  const std::optional<CombinationRun>& lastRun() const { return run_; }
  const Combination& lastCombination() const { return ran_; }

  bool copyResult();
  bool useResultAsBase();
  void exportResultClicked();
  bool exportResult(const std::filesystem::path& file);

  // Tests the ticked sets on the kept history's last `lastN` draws (all: nothing).
  bool backtest(std::optional<int> lastN);

  // Combinations by name and as files. Saving keeps the ticked sets as they
  // are now; opening shows the combination's own sets, ticked, with its range.
  void saveAsked();
  bool save(const std::string& name);  // asks before replacing
  void openAsked();
  bool open(const std::string& name);
  void importClicked();
  bool importFile(const std::filesystem::path& file);
  void exportClicked();
  bool exportTo(const std::filesystem::path& file);

 private:
  // The ticked sets as a combination; names those that could not be read.
  std::optional<Combination> tickedCombination();
  void showOpened(const Combination& c);
  // Shows the opened sets, then the saved ones they do not hide, ticking `ticked`.
  void showEntries(const std::set<std::string>& ticked);
  void fail(const std::string& text);
  void status(const std::string& text);

  CombinationView& view_;
  Dialogs& dialogs_;
  std::filesystem::path dataFolder_;
  ConditionSetStore sets_;
  CombinationStore combinations_;
  // The sets of an opened combination, by name; they stand before saved sets
  // of the same name.
  std::vector<std::pair<std::string, Conditions>> opened_;
  std::vector<CombinationEntry> entries_;
  Combination ran_;
  std::optional<CombinationRun> run_;
};

}  // namespace twostar::pages
