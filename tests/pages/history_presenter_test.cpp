// The page 历史与回测 through its presenter, with a view that records what it
// is told and dialogs that answer from a script: imports off the window's
// thread (progress, cancel, closing), export, the back-test of the panel or
// a saved set over the chosen draws, and the picture.

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_toolkit.h"
#include "page_fixtures.h"
#include "random_panel.h"
#include "test_files.h"
#include "twostar/pages/history_presenter.h"
#include "twostar/panel/panel.h"
#include "twostar/rows.h"

namespace twostar::pages {
namespace {

namespace fs = std::filesystem;
using test::randomHistory;
using test::samplePanel;
using test::slurp;
using test::spill;

// Records what the page shows; posted tasks wait until pumped, as they wait
// for the window's message loop.
class FakeView : public HistoryView {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Runs the posted tasks; the number run.
  int pump() {
    int run = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return run;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      ++run;
    }
  }

  void showHistoryState(const std::string& text) override { state = text; }
  void showImporting(bool running) override { importing = running; }
  void showProgress(int permille) override { progress.push_back(permille); }
  void showReport(const std::string& text, bool failed) override {
    report = text;
    reportFailed = failed;
  }
  void showLineErrors(const std::vector<std::string>& lines) override { lineErrors = lines; }
  void showConditionChoices(const std::vector<std::string>& items, int chosen) override {
    choices = items;
    chosenChoice = chosen;
  }
  void showRange(int choice, int typed) override {
    range = choice;
    typedDraws = typed;
  }
  void showBacktest(const std::string& text, bool failed) override {
    summary = text;
    summaryFailed = failed;
    ++backtests;
  }
  void showPicture(const NumberStats& s, const NumberSet& o) override {
    stats = s;
    outlined = o;
  }

  std::string state, report, summary;
  bool importing = false, reportFailed = false, summaryFailed = false;
  std::vector<int> progress;
  std::vector<std::string> lineErrors, choices;
  int chosenChoice = -1, range = -1, typedDraws = -1, backtests = 0;
  NumberStats stats{};
  NumberSet outlined;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

class ScriptedDialogs : public Dialogs {
 public:
  void message(const std::string& text, bool ok) override { messages.push_back((ok ? "ok:" : "fail:") + text); }
  bool confirm(const std::string&) override { return true; }
  std::optional<std::string> askText(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<std::string> askItem(const std::string&, const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::string openFile(const std::string& caption, const FileFilter& filter) override {
    captions.push_back(caption);
    filters.push_back(filter);
    return next();
  }
  std::string saveFile(const std::string& caption, const std::string& suggested, const FileFilter&) override {
    captions.push_back(caption + "|" + suggested);
    return next();
  }
  bool putOnClipboard(const std::string&) override { return true; }

  std::string next() {
    if (files.empty()) return {};
    std::string f = files.front();
    files.erase(files.begin());
    return f;
  }
  std::vector<std::string> messages, captions, files;
  std::vector<FileFilter> filters;
};

class HistoryPage : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::ownTestFolder("历史 ");
    sets_ = std::make_unique<ConditionSetStore>(folder_ / "sets");
    make();
  }
  void TearDown() override {
    presenter_.reset();
    fs::remove_all(folder_);
  }
  void make() {
    presenter_.reset();
    view_ = std::make_unique<FakeView>();
    presenter_ = std::make_unique<HistoryPresenter>(*view_, dialogs_, panel_, *sets_, folder_);
    presenter_->importFinished = [this](bool ok) { finished_.push_back(ok); };
    presenter_->start();
  }
  fs::path kept() const { return folder_ / "history.txt"; }

  // Pumps the window's tasks until the import started has finished; its outcome.
  bool waitForImport() {
    const std::size_t before = finished_.size();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (finished_.size() == before && std::chrono::steady_clock::now() < until) {
      if (view_->pump() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(finished_.size(), before) << "the import did not finish";
    EXPECT_FALSE(presenter_->isImporting());
    return finished_.size() > before && finished_.back();
  }
  bool imported(const std::string& text, bool replace) {
    EXPECT_TRUE(presenter_->importText(text, replace));
    return waitForImport();
  }

  // The view's tables and summary against backtest() of `conditions`.
  void expectBacktestShown(const Conditions& conditions, const std::string& what) {
    const Backtest expected = backtest(conditions, presenter_->history(), presenter_->lastDraws());
    EXPECT_EQ(view_->summary, backtestSummary(expected, what, !presenter_->history().empty()));
    ASSERT_EQ(presenter_->drawCount(), expected.draws.size());
    for (std::size_t r = 0; r < presenter_->drawCount(); ++r) {
      const BacktestDraw& d = expected.draws[expected.draws.size() - 1 - r];  // newest first
      EXPECT_EQ(presenter_->drawCell(r, 0), d.issue);
      EXPECT_EQ(presenter_->drawCell(r, 1), d.digits);
      EXPECT_EQ(presenter_->drawCell(r, 2), numberText(d.number));
      EXPECT_EQ(presenter_->drawCell(r, 3) == "保留", d.kept) << r;
      EXPECT_EQ(presenter_->drawRemoved(r), !d.kept) << r;
    }
    ASSERT_EQ(presenter_->conditionRowCount(), expected.rows.size());
    for (std::size_t r = 0; r < expected.rows.size(); ++r) {
      EXPECT_EQ(presenter_->conditionCell(r, 0), rowName(expected.rows[r].row));
      EXPECT_EQ(presenter_->conditionCell(r, 1), std::to_string(expected.rows[r].removed));
    }
  }

  fs::path folder_;
  EngineData engine_;
  test::FakeToolkit kit_;
  panel::Panel panel_{kit_, engine_};
  std::unique_ptr<ConditionSetStore> sets_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<FakeView> view_;
  std::unique_ptr<HistoryPresenter> presenter_;
  std::vector<bool> finished_;
};

TEST_F(HistoryPage, ImportWithBadLinesMergeReplaceAndRefusals) {
  EXPECT_EQ(view_->state, "还没有开奖历史：粘贴或导入，每行一期。");
  EXPECT_EQ(view_->summary, "还没有开奖历史：先粘贴或导入。");
  EXPECT_EQ(view_->choices, std::vector<std::string>{"当前面板"});
  EXPECT_EQ(view_->range, 2);
  EXPECT_EQ(view_->typedDraws, 200);

  // Nothing pasted (blanks and an ideographic space): said, and nothing started.
  presenter_->importPasted(" \n\t\u3000\n", false);
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"fail:先把开奖历史粘贴到框里，每行一期。"});
  EXPECT_FALSE(presenter_->isImporting());

  const std::string text = "期号,开奖号码\n2026001,358\n2026002 1 2 9\n第2026003期 ０７\n\nhello\n2026004 12,3\n2026005 3 5 8\n";
  presenter_->importPasted(text, false);
  EXPECT_TRUE(presenter_->isImporting());
  EXPECT_TRUE(view_->importing);
  EXPECT_EQ(view_->report, "正在读取……");
  EXPECT_TRUE(presenter_->history().empty());  // not read on this thread
  EXPECT_TRUE(waitForImport());
  EXPECT_FALSE(view_->importing);
  const HistoryParse expected = parseHistory(text);
  ASSERT_EQ(expected.draws.size(), 4u);
  EXPECT_EQ(presenter_->history(), expected.draws);
  EXPECT_EQ(view_->lineErrors, (std::vector<std::string>{
                                   "第6行：这一行没有号码",
                                   "第7行：开奖号码应是一串数字或几个一位数；期号后面有2个数，不全是一位数"}));
  EXPECT_EQ(view_->report, "读入4期，2行无法读取（见下表），跳过标题行。");
  EXPECT_FALSE(view_->reportFailed);
  EXPECT_EQ(view_->state, "已保存4期，最新：2026005 358（号码58）");
  EXPECT_EQ(slurp(kept()), exportHistory(expected.draws));
  EXPECT_EQ(view_->progress.back(), 0);  // the bar back at its start

  // Merged: a draw of the same 期号 replaces the kept one; the rest stays.
  EXPECT_TRUE(imported("2026005 111\n2026006 222\n", false));
  EXPECT_EQ(view_->report, "读入2期，替换了1期同期号的旧记录。");
  EXPECT_EQ(presenter_->history().size(), 5u);
  EXPECT_EQ(presenter_->history().back().digits, "222");
  EXPECT_TRUE(view_->lineErrors.empty());
  // Replaced.
  EXPECT_TRUE(imported("2026010 010\n2026009 009\n", true));
  EXPECT_EQ(view_->report, "读入2期，已按期号从旧到新排列。");
  EXPECT_EQ(slurp(kept()), "2026009 009\n2026010 010\n");

  // Refused files leave the history and its file as they were, and say why in red.
  const std::string before = slurp(kept());
  const fs::path huge = folder_ / "in" / "巨大.txt";
  spill(huge, "2026009 358\n");
  fs::resize_file(huge, std::uintmax_t{1} << 30);  // sparse: 1 GiB without writing it
  spill(folder_ / "in" / "空.txt", "");
  spill(folder_ / "in" / "二进制.bin", std::string("\x7f" "ELF\x02\x01\x00\x00garbage", 16));
  spill(folder_ / "in" / "乱.txt", "abc\nxyz\n");
  const struct {
    fs::path file;
    std::string report;
  } refused[] = {
      {folder_ / "in" / "空.txt", "没有导入，原有历史不变：没有开奖号码：内容是空的"},
      {folder_ / "in" / "二进制.bin", "没有导入，原有历史不变：是二进制数据（第7个字节是NUL），不是开奖历史"},
      {folder_ / "in" / "乱.txt", "没有导入，原有历史不变：没有一行能读成开奖号码（2行无法读取）"},
      {huge, "没有导入，原有历史不变：文件有1024 MiB，最多读入32 MiB：" + elideMiddle(pathToUtf8(huge), kShownPathChars)},
      {folder_ / "in" / "没有这个.txt",
       "没有导入，原有历史不变：文件不存在：" + elideMiddle(pathToUtf8(folder_ / "in" / "没有这个.txt"), kShownPathChars)},
  };
  for (const auto& r : refused) {
    dialogs_.files = {pathToUtf8(r.file)};
    presenter_->importChosenFile(true);
    EXPECT_FALSE(waitForImport()) << pathToUtf8(r.file);
    EXPECT_EQ(view_->report, r.report);
    EXPECT_TRUE(view_->reportFailed);
    EXPECT_EQ(presenter_->history().size(), 2u);
    EXPECT_EQ(slurp(kept()), before);
  }
  EXPECT_EQ(dialogs_.captions.back(), "导入开奖历史");
  const FileFilter& filter = dialogs_.filters.back();
  ASSERT_EQ(filter.size(), 2u);
  EXPECT_EQ(filter[0].description, "文本文件");
  EXPECT_EQ(filter[0].patterns, (std::vector<std::string>{"*.txt", "*.csv"}));
  EXPECT_EQ(filter[1].patterns, std::vector<std::string>{"*"});

  // A file that can be read is imported as pasted text is.
  spill(folder_ / "in" / "好.txt", "2026011 011\n");
  dialogs_.files = {pathToUtf8(folder_ / "in" / "好.txt")};
  presenter_->importChosenFile(false);
  EXPECT_TRUE(waitForImport());
  EXPECT_EQ(presenter_->history().size(), 3u);
  // The file dialog cancelled: nothing happens.
  presenter_->importChosenFile(false);
  EXPECT_FALSE(presenter_->isImporting());

  // A new page reads the kept history back.
  make();
  EXPECT_EQ(presenter_->history().size(), 3u);
  EXPECT_EQ(view_->state, "已保存3期，最新：2026011 011（号码11）");
}

// A kept history that cannot be read is said at start, and never written over by a merge.
TEST_F(HistoryPage, UnreadableKeptHistoryIsSaidAndKept) {
  spill(kept(), std::string("\xFF\xFE" "1\0 \0", 6));
  make();
  EXPECT_EQ(view_->report, "保存的历史无法读取：是UTF-16文本；请另存为UTF-8");
  EXPECT_TRUE(view_->reportFailed);
  EXPECT_FALSE(imported("2026001 123\n", false));
  EXPECT_EQ(view_->report, "没有导入，原有历史不变：保存的历史无法读取，没有合并：是UTF-16文本；请另存为UTF-8");
  EXPECT_EQ(slurp(kept()), std::string("\xFF\xFE" "1\0 \0", 6));
}

// Export writes the plain form and reports the draws it wrote; a failure is told.
TEST_F(HistoryPage, ExportReportsWhatWasWritten) {
  ASSERT_TRUE(imported("2026001 123\n2026002 4 5 6\n3 5 8\n", true));
  const fs::path out = folder_ / "out" / "导出.txt";
  fs::create_directories(out.parent_path());
  dialogs_.files = {pathToUtf8(out)};
  presenter_->exportChosenFile();
  EXPECT_EQ(dialogs_.captions.back(), "导出开奖历史|开奖历史.txt");
  EXPECT_EQ(slurp(out), "2026001 123\n2026002 456\n3 5 8\n");
  EXPECT_EQ(view_->report, "已导出3期到 " + elideMiddle(pathToUtf8(out.lexically_normal().make_preferred()), kShownPathChars));
  EXPECT_TRUE(dialogs_.messages.empty());

  // The kept file gone meanwhile: what was written is reported, not what the page holds.
  fs::remove(kept());
  EXPECT_TRUE(presenter_->exportHistory(out));
  EXPECT_EQ(slurp(out), "");
  EXPECT_TRUE(view_->report.starts_with("已导出0期到 ")) << view_->report;

  // Into a folder that does not exist: said, and the report stays.
  spill(kept(), "2026001 123\n");
  EXPECT_FALSE(presenter_->exportHistory(folder_ / "无" / "x.txt"));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_TRUE(dialogs_.messages[0].starts_with("fail:导出失败：无法写入")) << dialogs_.messages[0];
  // Cancelled: nothing.
  presenter_->exportChosenFile();
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

// Every draw's verdict is what the panel's conditions give it; the range
// chooses the draws, and the picture follows.
TEST_F(HistoryPage, BacktestOfThePanelOverTheChosenDraws) {
  std::mt19937 rng(5);
  const std::vector<Draw> draws = randomHistory(rng, 150);
  ASSERT_TRUE(imported(exportHistory(draws), true));
  test::RandomPanel random(23);
  for (int round = 0; round < 12; ++round) {
    const Conditions c = test::shownAs(round == 0 ? samplePanel() : random.next());
    panel_.setConditions(c);
    const std::optional<int> lastN = round % 3 == 0 ? std::optional<int>(30) : round % 3 == 1 ? std::nullopt : std::optional<int>(77);
    presenter_->setLastDraws(lastN);
    EXPECT_EQ(view_->range, rangeChoiceOf(lastN));
    EXPECT_EQ(presenter_->lastDraws(), lastN);
    expectBacktestShown(c, "当前面板");
    const std::size_t tested = lastN ? std::min<std::size_t>(*lastN, draws.size()) : draws.size();
    const NumberSet survivors = analyse(c).survivors;
    int kept = 0;
    for (std::size_t r = 0; r < tested; ++r) {
      kept += survivors.test(static_cast<std::size_t>(draws[draws.size() - 1 - r].number));
    }
    EXPECT_EQ(presenter_->lastBacktest().keptCount, kept);
    EXPECT_EQ(view_->outlined, survivors);
    EXPECT_EQ(view_->stats.window, static_cast<int>(tested));
  }
  EXPECT_EQ(view_->typedDraws, 77);

  // The range by its list: 最近50期, then 最近N期 with a typed N.
  presenter_->chooseRange(1);
  EXPECT_EQ(presenter_->drawCount(), 50u);
  presenter_->chooseRange(kTypedRangeChoice);
  EXPECT_EQ(presenter_->drawCount(), 77u);
  presenter_->setTypedDraws(12);
  EXPECT_EQ(presenter_->drawCount(), 12u);
  for (int bad : {0, -3, kMaxTypedDraws + 1}) presenter_->setTypedDraws(bad);
  EXPECT_EQ(presenter_->typedDraws(), 12);
  presenter_->chooseRange(3);
  EXPECT_EQ(presenter_->drawCount(), 150u);
  presenter_->setTypedDraws(40);  // not the chosen range: no new back-test
  EXPECT_EQ(presenter_->drawCount(), 150u);

  // A small, fixed case read as the user reads it.
  ASSERT_TRUE(imported("1 105\n2 123\n3 555\n", true));
  Conditions five;
  five.danGroup.rows[0].danText = "5";
  panel_.setConditions(five);
  presenter_->runBacktest();
  EXPECT_EQ(view_->summary, "当前面板回测3期：保留2期（随机期望 0.6 期），淘汰1期，保留率66.7%；本组条件保留" +
                                std::to_string(analyse(five).survivors.count()) + "注。");
  EXPECT_EQ(presenter_->drawCell(0, 3), "保留");
  EXPECT_EQ(presenter_->drawCell(1, 3), "淘汰：" + levelName(levelIndexOf(ConditionGroup::DanGroup, LevelKind::Strict)));
  EXPECT_EQ(presenter_->drawCell(1, 0), "2");
  EXPECT_EQ(presenter_->drawCell(1, 2), "23");
  EXPECT_TRUE(presenter_->drawRemoved(1));
  ASSERT_EQ(presenter_->conditionRowCount(), 1u);
  EXPECT_EQ(presenter_->conditionCell(0, 1), "1");
  EXPECT_EQ(presenter_->conditionCell(0, 2), "33.3%");
  EXPECT_TRUE(presenter_->conditionMarked(0));

  // Typing in the draws table finds the next row whose 期号 starts so.
  EXPECT_EQ(presenter_->findDraw("1", 0), 2u);
  EXPECT_EQ(presenter_->findDraw("3", 1), 0u);  // round to the start
  EXPECT_EQ(presenter_->findDraw("9", 0), std::nullopt);
}

TEST_F(HistoryPage, SavedSetsAreChosenKeptAndTestedWithoutOpeningThem) {
  std::mt19937 rng(7);
  const std::vector<Draw> draws = randomHistory(rng, 80);
  ASSERT_TRUE(imported(exportHistory(draws), true));
  ASSERT_TRUE(sets_->save("早盘", samplePanel()).ok());
  presenter_->refreshSetChoices();
  EXPECT_EQ(view_->choices, (std::vector<std::string>{"当前面板", "早盘"}));
  EXPECT_EQ(view_->chosenChoice, 0);
  EXPECT_TRUE(presenter_->chooseSet("早盘"));
  EXPECT_EQ(view_->chosenChoice, 1);
  EXPECT_EQ(panel_.conditions(), Conditions{});  // not opened
  expectBacktestShown(samplePanel(), "方案「早盘」");
  EXPECT_FALSE(view_->summaryFailed);
  // The picture still outlines the panel's survivors.
  EXPECT_EQ(view_->outlined, analyse(Conditions{}).survivors);
  EXPECT_FALSE(presenter_->chooseSet("没有"));

  // A new set before it in the list: the choice stays 早盘.
  ASSERT_TRUE(sets_->save("一号", Conditions{}).ok());
  presenter_->refreshSetChoices();
  ASSERT_EQ(view_->choices.size(), 3u);
  EXPECT_EQ(view_->choices[static_cast<std::size_t>(view_->chosenChoice)], "早盘");
  EXPECT_EQ(presenter_->conditionsChoice(), view_->chosenChoice);

  // A set that cannot be read: said in red, the tables emptied.
  spill(sets_->folder() / pathFromUtf8(ConditionSetStore::fileNameOf("早盘")), "{not json");
  presenter_->runBacktest();
  EXPECT_TRUE(view_->summaryFailed);
  EXPECT_TRUE(view_->summary.starts_with("方案「早盘」无法读取：")) << view_->summary;
  EXPECT_EQ(presenter_->drawCount(), 0u);
  EXPECT_EQ(presenter_->conditionRowCount(), 0u);

  // Removed: back to the panel when the choices are refreshed.
  ASSERT_TRUE(sets_->remove("早盘").ok());
  presenter_->refreshSetChoices();
  EXPECT_EQ(view_->chosenChoice, 0);
  presenter_->chooseConditions(0);
  expectBacktestShown(Conditions{}, "当前面板");
  presenter_->chooseConditions(1);  // 一号
  expectBacktestShown(Conditions{}, "方案「一号」");
}

// The picture: 遗漏 and counts of the chosen draws, the panel's survivors outlined.
TEST_F(HistoryPage, PictureFollowsTheHistoryTheRangeAndThePanel) {
  EXPECT_EQ(view_->stats.drawCount, 0);
  std::mt19937 rng(3);
  const std::vector<Draw> draws = randomHistory(rng, 120);
  ASSERT_TRUE(imported(exportHistory(draws), true));
  presenter_->setLastDraws(50);
  const NumberStats stats = numberStats(draws, 50);
  EXPECT_EQ(view_->stats.missing, stats.missing);
  EXPECT_EQ(view_->stats.frequency, stats.frequency);
  EXPECT_EQ(view_->stats.window, 50);
  EXPECT_EQ(view_->outlined, analyse(Conditions{}).survivors);
  panel_.setConditions(samplePanel());
  presenter_->runBacktest();
  EXPECT_EQ(view_->outlined, analyse(samplePanel()).survivors);
}

// A large import runs off the window's thread: one at a time, with progress;
// cancelled, it keeps the history.
TEST_F(HistoryPage, LargeImportProgressesOneAtATimeAndCancels) {
  std::mt19937 rng(9);
  const std::vector<Draw> draws = randomHistory(rng, 100000);
  const std::string text = exportHistory(draws);
  ASSERT_TRUE(presenter_->importText(text, true));
  EXPECT_FALSE(presenter_->importText("2026001 358", true));  // one import at a time
  EXPECT_TRUE(waitForImport());
  EXPECT_EQ(presenter_->history().size(), 100000u);
  // Progress rose to the whole text, then went back to the start.
  ASSERT_GE(view_->progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(view_->progress.begin(), view_->progress.end() - 1));
  EXPECT_EQ(view_->progress[view_->progress.size() - 2], 1000);
  presenter_->setLastDraws(std::nullopt);
  EXPECT_EQ(presenter_->drawCount(), 100000u);

  // Cancelled before the thread could be done: refused, the history and file stay.
  const std::string before = slurp(kept());
  ASSERT_TRUE(presenter_->importText(text + text, false));
  presenter_->cancelImport();
  EXPECT_FALSE(waitForImport());
  EXPECT_EQ(view_->report, "没有导入，原有历史不变：已取消");
  EXPECT_EQ(presenter_->history().size(), 100000u);
  EXPECT_EQ(slurp(kept()), before);
}

// A cancel answered at any point of an import, the stages after the reading
// included, keeps nothing: each of the import's questions is answered "stop"
// in turn, on a merge into a kept history.
TEST_F(HistoryPage, CancelAtEveryStageOfTheStoreKeepsNothing) {
  std::mt19937 rng(4);
  HistoryStore store(folder_);
  ASSERT_TRUE(store.replace(randomHistory(rng, 3000)).ok());
  const std::string before = slurp(kept());
  const std::string text = exportHistory(randomHistory(rng, 3000));
  ParseOptions options;
  options.progressEvery = 500;
  int asked = 0;
  options.progress = [&asked](std::size_t, std::size_t) { return ++asked, true; };
  ASSERT_TRUE(store.importText(text, HistoryStore::ImportMode::Merge, options).ok());
  const int questions = asked;
  // Every 500 lines and at the end of the text, then around rereading the
  // kept history under the folder's lock, and right before the write.
  ASSERT_GE(questions, 7 + 3);
  ASSERT_TRUE(store.replace(parseHistory(before).draws).ok());
  for (int stopAt = 1; stopAt <= questions; ++stopAt) {
    int n = 0;
    options.progress = [&n, stopAt](std::size_t, std::size_t) { return ++n < stopAt; };
    const HistoryStore::Import r = store.importText(text, HistoryStore::ImportMode::Merge, options);
    EXPECT_EQ(r.failure, StoreFailure::Cancelled) << stopAt;
    EXPECT_TRUE(r.history.empty());
    EXPECT_EQ(slurp(kept()), before) << "written after a cancel at question " << stopAt;
  }
}

// Closing is final: an import running when the page closes is cancelled and
// waited for within a second, nothing of it is saved, and what it posted
// does nothing later.
TEST_F(HistoryPage, ClosingDuringAnImportKeepsNothingAndEndsSoon) {
  std::mt19937 rng(11);
  ASSERT_TRUE(imported(exportHistory(randomHistory(rng, 100000)), true));
  const std::string before = slurp(kept());
  const std::string text = exportHistory(randomHistory(rng, 300000));
  for (int delayMs : {0, 20, 80, 200}) {
    ASSERT_TRUE(presenter_->importText(text, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    const auto start = std::chrono::steady_clock::now();
    presenter_->close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << "closing waited " << seconds << " s after " << delayMs << " ms";
    EXPECT_FALSE(presenter_->isImporting());
    view_->pump();  // what the thread posted
    EXPECT_EQ(finished_.size(), 1u) << "an import reported after closing";
    EXPECT_EQ(slurp(kept()), before) << "written after closing at " << delayMs << " ms";
    EXPECT_FALSE(presenter_->importText("2026001 123\n", false));  // closed for good
    make();
    EXPECT_EQ(presenter_->history().size(), 100000u);
  }
  // Destroyed with tasks still queued: they do nothing.
  ASSERT_TRUE(presenter_->importText("2026001 123\n", true));
  for (int i = 0; i < 200 && view_->pump() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::size_t reported = finished_.size();
  presenter_.reset();
  view_->pump();
  EXPECT_EQ(finished_.size(), reported);
}

}  // namespace
}  // namespace twostar::pages
