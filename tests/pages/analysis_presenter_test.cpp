// The page "方案与分析" as its presenters run it, over a real panel core with
// a toolkit without windows, fake views and scripted dialogs: condition sets,
// the report, a number's verdict and the base set, with the texts the user reads.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_page_views.h"
#include "fake_toolkit.h"
#include "page_fixtures.h"
#include "random_panel.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "twostar/backtest.h"
#include "twostar/condition_file.h"
#include "twostar/pages/analysis_presenter.h"
#include "twostar/pages/reasons.h"
#include "twostar/panel/panel.h"
#include "twostar/plain_inputs.h"
#include "twostar/report.h"
#include "twostar/rows.h"
#include "twostar/storage.h"

using namespace twostar;
using twostar::test::engineRun;
using twostar::test::samplePanel;
using twostar::test::slurp;
using twostar::test::spill;

namespace {

class AnalysisPage : public testing::Test {
 protected:
  AnalysisPage() {
    data_ = twostar::test::ownTestFolder("方案 分析 ");
    std::filesystem::create_directories(data_ / "in");
    sets_ = std::make_unique<pages::SetsPresenter>(setsView_, dialogs_, panel_, data_ / "sets");
    analysis_ = std::make_unique<pages::AnalysisPresenter>(view_, dialogs_, panel_);
    sets_->opened = [this] { analysis_->refresh(); };
    sets_->setsChanged = [this] { ++setsChanged_; };
    sets_->refresh();
    analysis_->refresh();
  }
  ~AnalysisPage() override {
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  std::filesystem::path in(const std::string& name) { return data_ / "in" / pathFromUtf8(name); }
  std::string inUtf8(const std::string& name) { return pathToUtf8(in(name)); }
  void generate() { panel_.generate(); }
  std::string resultText() { return panel_.resultText(); }
  void select(const std::string& name) { setsView_.selected = name; }

  test::FakeToolkit kit_;
  EngineData engine_;
  panel::Panel panel_{kit_, engine_};
  test::ScriptedDialogs dialogs_;
  test::FakeSetsView setsView_;
  test::FakeAnalysisView view_;
  std::filesystem::path data_;
  std::unique_ptr<pages::SetsPresenter> sets_;
  std::unique_ptr<pages::AnalysisPresenter> analysis_;
  int setsChanged_ = 0;
};

using Messages = std::vector<std::string>;

TEST_F(AnalysisPage, SetsSaveListOpenRenameExportDelete) {
  const Conditions sample = samplePanel();
  panel_.setConditions(sample);
  // The name is taken without the blanks around it, the ideographic one included.
  dialogs_.answers = {"\xE3\x80\x80 早盘 "};
  sets_->saveAsked();
  EXPECT_EQ(dialogs_.prompts, Messages{"方案名称："});
  EXPECT_EQ(dialogs_.initial, "方案1");
  ASSERT_EQ(setsView_.rows.size(), 1u);
  EXPECT_EQ(setsView_.rows[0].name, "早盘");
  EXPECT_EQ(setsView_.rows[0].saved.size(), std::string("2026-01-01 00:00").size()) << setsView_.rows[0].saved;
  EXPECT_EQ(setsView_.rows[0].saved[4], '-');
  EXPECT_EQ(setsView_.rows[0].conditions, std::to_string(rowsTakingPart(sample)));
  EXPECT_EQ(setsView_.rows[0].problem, "");
  EXPECT_TRUE(std::filesystem::exists(data_ / "sets" / pathFromUtf8("早盘.json")));
  EXPECT_EQ(setsView_.status, "已保存方案「早盘」");
  EXPECT_FALSE(setsView_.statusFailed);
  EXPECT_EQ(setsView_.selected, "早盘");
  EXPECT_EQ(setsChanged_, 1);
  // With a set selected, Ctrl+S offers its name.
  dialogs_.answers.clear();
  sets_->saveAsked();
  EXPECT_EQ(dialogs_.initial, "早盘");

  // Opening the selected set sets every control and clears the result; 做号
  // then gives what the engine gives for the set, and the report follows.
  panel_.setConditions(Conditions{});
  generate();
  sets_->openClicked();
  EXPECT_EQ(panel_.conditions(), sample);
  EXPECT_EQ(resultText(), "");
  EXPECT_EQ(setsView_.status, "已打开方案「早盘」");
  EXPECT_EQ(view_.finalLine, conditionReport(analyse(sample)).finalLine);
  generate();
  EXPECT_EQ(resultText(), engineRun(sample).numbersText);
  EXPECT_EQ(analysis_->analysis().result.numbersText, engineRun(sample).numbersText);

  // Saving over a set asks first; "no" keeps the old one.
  panel_.setConditions(Conditions{});
  dialogs_.confirmAnswer = false;
  dialogs_.answers = {"早盘"};
  sets_->saveAsked();
  EXPECT_EQ(dialogs_.questions, Messages{"方案「早盘」已经存在，替换它吗？"});
  EXPECT_EQ(ConditionSetStore(data_ / "sets").load("早盘").conditions, std::optional<Conditions>(sample));
  dialogs_.confirmAnswer = true;

  dialogs_.answers = {" 晚盘\xE3\x80\x80"};
  sets_->renameClicked();
  ASSERT_EQ(setsView_.rows.size(), 1u);
  EXPECT_EQ(setsView_.rows[0].name, "晚盘");
  EXPECT_EQ(setsView_.status, "方案「早盘」改名为「晚盘」");
  EXPECT_EQ(setsView_.selected, "晚盘");
  EXPECT_EQ(setsChanged_, 2);

  dialogs_.fileAnswer = inUtf8("共享.json");
  sets_->exportClicked();
  EXPECT_EQ(dialogs_.suggested, "晚盘.json");
  EXPECT_EQ(dialogs_.lastFilter, (pages::FileFilter{{"条件文件", {"*.json"}}}));
  EXPECT_EQ(parseConditionFile(slurp(in("共享.json"))).conditions, std::optional<Conditions>(sample));
  EXPECT_EQ(setsView_.status, "方案「晚盘」已导出到 " + pathToUtf8(in("共享.json").make_preferred()));

  select("晚盘");
  sets_->removeClicked();
  EXPECT_EQ(dialogs_.questions.back(), "删除方案「晚盘」吗？");
  EXPECT_TRUE(setsView_.rows.empty());
  EXPECT_EQ(setsView_.status, "已删除方案「晚盘」");
  EXPECT_EQ(setsChanged_, 3);
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages[0];
}

TEST_F(AnalysisPage, SetButtonsSayWhatIsMissingOrRefused) {
  // Without a selection the buttons say so, as a failure.
  for (auto click : {&pages::SetsPresenter::renameClicked, &pages::SetsPresenter::removeClicked,
                     &pages::SetsPresenter::exportClicked}) {
    dialogs_.messages.clear();
    ((*sets_).*click)();
    EXPECT_EQ(dialogs_.messages, Messages{"fail:请先在列表中选中一个方案。"});
    EXPECT_EQ(setsView_.status, "请先在列表中选中一个方案。");
    EXPECT_TRUE(setsView_.statusFailed);
  }
  EXPECT_TRUE(dialogs_.prompts.empty());
  EXPECT_TRUE(dialogs_.questions.empty());
  // Open without a selection asks for a set, and says when there is none.
  sets_->openClicked();
  EXPECT_EQ(dialogs_.messages.back(), "fail:还没有保存的方案：先用“保存”（Ctrl+S）把面板存为方案。");
  // Names the store refuses are not saved, and the store's reason is said in Chinese.
  const std::pair<std::string, std::string> refused[] = {
      {"a\tb", "fail:方案名称不能用：名称含有控制字符"},
      {" \xE3\x80\x80 ", "fail:方案名称不能用：名称是空的"},
      {std::string(121, 'x'), "fail:方案名称不能用：名称超过 120 字节"},
  };
  for (const auto& [name, message] : refused) {
    dialogs_.answers = {name};
    sets_->saveAsked();
    EXPECT_EQ(dialogs_.messages.back(), message);
  }
  EXPECT_TRUE(ConditionSetStore(data_ / "sets").list().empty());
  // Renaming onto a set that exists is refused with the store's reason.
  ASSERT_TRUE(sets_->save("甲"));
  ASSERT_TRUE(sets_->save("乙"));
  EXPECT_FALSE(sets_->rename("甲", "乙"));
  EXPECT_EQ(dialogs_.messages.back(), "fail:重命名失败：已经有名为「乙」的方案");
  EXPECT_FALSE(sets_->open("丙"));
  EXPECT_EQ(dialogs_.messages.back(), "fail:方案「丙」无法打开：没有名为「丙」的方案");
  // Cancelled questions do nothing.
  const auto before = dialogs_.messages.size();
  select("甲");
  dialogs_.answers.clear();
  sets_->renameClicked();
  dialogs_.confirmAnswer = false;
  sets_->removeClicked();
  dialogs_.fileAnswer.clear();
  sets_->exportClicked();
  sets_->importClicked();
  EXPECT_EQ(dialogs_.messages.size(), before);
  EXPECT_EQ(ConditionSetStore(data_ / "sets").list().size(), 2u);
}

TEST_F(AnalysisPage, ImportKeepsTheFileUnderItsNameAndOpensIt) {
  const std::string json = R"({
  "danGroup": { "rows": [ { "danText": "3 8", "countBoxes": [false, true, true] } ] },
  "positionDigits": { "units": { "digitBoxes": [true, false, true, false, true, false, true, false, true, false], "mode": "kill", "tolerant": true }, "maxMisses": 0 },
  "shape": { "span": { "text": "0 9" }, "twoDigit": { "text": "38 83 05" } }
})";
  spill(in("手写.v2.json"), json);
  dialogs_.fileAnswer = inUtf8("手写.v2.json");
  sets_->importClicked();
  EXPECT_EQ(dialogs_.fileCaptions, Messages{"导入条件文件"});
  EXPECT_EQ(dialogs_.lastFilter, (pages::FileFilter{{"条件文件", {"*.json"}}, {"所有文件", {"*"}}}));
  const auto parsed = parseConditionFile(json);
  ASSERT_TRUE(parsed.conditions);
  EXPECT_EQ(panel_.conditions(), *parsed.conditions);
  EXPECT_EQ(setsView_.selected, "手写.v2");
  EXPECT_EQ(setsView_.status, "已打开方案「手写.v2」");
  generate();
  EXPECT_EQ(resultText(), engineRun(*parsed.conditions).numbersText);
  EXPECT_EQ(kit_.named("标签注数").entry.caption, engineRun(*parsed.conditions).countCaption);
  EXPECT_FALSE(resultText().empty());

  // Again: the set of that name is replaced only after asking.
  dialogs_.confirmAnswer = false;
  spill(in("手写.v2.json"), R"({"danGroup": {"rows": [{"danText": "1"}]}})");
  sets_->importClicked();
  EXPECT_EQ(dialogs_.questions, Messages{"方案「手写.v2」已经存在，用导入的文件替换它吗？"});
  EXPECT_EQ(ConditionSetStore(data_ / "sets").load("手写.v2").conditions, parsed.conditions);
  EXPECT_EQ(panel_.conditions(), *parsed.conditions);

  // A file opens exactly as written, full-width digits included (only the
  // user's typing narrows them), and 做号 agrees with the command line.
  const std::string wide = R"({"danGroup": {"rows": [{"danText": "３ 8"}]}})";
  spill(in("全角.json"), wide);
  ASSERT_TRUE(sets_->importFile(in("全角.json")));
  EXPECT_EQ(panel_.conditions().danGroup.rows[0].danText, "３ 8");
  generate();
  EXPECT_EQ(resultText(), engineRun(*parseConditionFile(wide).conditions).numbersText);
}

// A file the reader refuses changes nothing and shows the reader's reason in Chinese.
TEST_F(AnalysisPage, RefusedFileLeavesThePanelAlone) {
  const std::pair<std::string, std::string> refused[] = {
      {"{\"danGroup\": ", "不是有效的 UTF-8 JSON：第1行第14列：内容提前结束，缺少一个值"},
      {R"({"danGroup": {"rows": [{"countBoxes": [true]}]}})",
       "danGroup.rows[0].countBoxes：必须是正好 3 个 true 或 false 的数组"},
      {R"({"shape": {"colour": 1}})", "shape.colour：不是认识的键"},
  };
  const Conditions sample = samplePanel();
  for (const auto& [json, reason] : refused) {
    SCOPED_TRACE(json);
    dialogs_.messages.clear();
    std::filesystem::remove_all(data_ / "sets");
    panel_.setConditions(sample);
    generate();
    const std::string before = resultText();
    spill(in("坏.json"), json);
    EXPECT_FALSE(sets_->importFile(in("坏.json")));
    EXPECT_EQ(panel_.conditions(), sample);
    EXPECT_EQ(resultText(), before);
    EXPECT_EQ(dialogs_.messages, Messages{"fail:文件“坏.json”无法导入：" + reason});
    EXPECT_EQ(setsView_.status, "文件“坏.json”无法导入：" + reason);
    EXPECT_TRUE(setsView_.statusFailed);
    EXPECT_TRUE(sets_->store().list().empty());

    // The same file put in the folder by hand is listed as unreadable with
    // its reason, and does not open.
    spill(data_ / "sets" / pathFromUtf8("坏.json"), json);
    sets_->refresh();
    ASSERT_EQ(setsView_.rows.size(), 1u);
    EXPECT_EQ(setsView_.rows[0].conditions, "无法读取");
    EXPECT_EQ(setsView_.rows[0].problem, reason);
    EXPECT_FALSE(sets_->open("坏"));
    EXPECT_EQ(panel_.conditions(), sample);
    EXPECT_EQ(resultText(), before);
    EXPECT_EQ(dialogs_.messages.back(), "fail:方案「坏」无法打开：" + reason);
  }
  // A file that is not there, or a folder.
  EXPECT_FALSE(sets_->importFile(in("没有.json")));
  EXPECT_EQ(dialogs_.messages.back().rfind("fail:文件“没有.json”无法导入：" + pathToUtf8(in("没有.json")) + "：无法读取：", 0), 0u)
      << dialogs_.messages.back();
  std::filesystem::create_directories(in("夹.json"));
  EXPECT_FALSE(sets_->importFile(in("夹.json")));
  EXPECT_EQ(dialogs_.messages.back(), "fail:文件“夹.json”无法导入：" + pathToUtf8(in("夹.json")) + "：是文件夹，不是文件");
}

// Ctrl+S and Ctrl+O do nothing while a run reads the panel; afterwards they work.
TEST_F(AnalysisPage, SaveAndOpenWaitForTheRun) {
  const Conditions sample = samplePanel();
  panel_.setConditions(sample);
  ASSERT_TRUE(sets_->save("早盘"));
  panel_.setConditions(Conditions{});
  bool tried = false;
  kit_.onYield = [&] {
    if (tried) return;
    tried = true;
    dialogs_.answers = {"运行中"};
    sets_->saveAsked();
    sets_->openAsked();
    EXPECT_FALSE(sets_->open("早盘"));
    EXPECT_FALSE(sets_->save("运行中"));
    EXPECT_FALSE(sets_->importFile(in("any.json")));
  };
  generate();
  kit_.onYield = nullptr;
  ASSERT_TRUE(tried);
  EXPECT_TRUE(dialogs_.prompts.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(panel_.conditions(), Conditions{});
  EXPECT_EQ(sets_->store().list().size(), 1u);

  dialogs_.answers = {"早盘"};
  sets_->openAsked();
  EXPECT_EQ(dialogs_.prompts, Messages{"打开方案："});
  EXPECT_EQ(dialogs_.offered, Messages{"早盘"});
  EXPECT_EQ(panel_.conditions(), sample);
}

// The report is the engine's report of the panel; what it counts is what 做号 gives.
// A set with conditions the panel cannot show opens with a message saying
// they were left out; the file keeps them.
TEST_F(AnalysisPage, OpeningASetWithExtraConditionsSaysTheyAreLeftOut) {
  std::filesystem::create_directories(data_ / "sets");
  const std::string file = R"({"danGroup": {"rows": [{"danText": "5"}]}, "extra": {"form": {"boxes": [true, false, false, false]}}})";
  {
    std::ofstream out(data_ / "sets" / "x.json", std::ios::binary);
    out << file;
  }
  sets_->refresh();
  ASSERT_TRUE(sets_->open("x"));
  EXPECT_EQ(panel_.conditions().danGroup.rows[0].danText, "5");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].rfind("fail:已打开方案「x」，但其中的扩展条件", 0), 0u) << dialogs_.messages[0];
  std::ifstream in(data_ / "sets" / "x.json", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
  // A set without them opens quietly.
  dialogs_.messages.clear();
  panel_.setConditions(samplePanel());
  dialogs_.answers = {"y"};
  sets_->saveAsked();
  dialogs_.messages.clear();
  ASSERT_TRUE(sets_->open("y"));
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(AnalysisPage, ReportAgreesWithTheAnalysis) {
  test::RandomPanel random(11);
  int risky = 0, idle = 0, noLevels = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const Conditions c = round == 0 ? samplePanel() : round == 1 ? Conditions{} : random.next();
    panel_.setConditions(c);
    analysis_->refresh();
    const ConditionReport report = conditionReport(analyse(c));
    // The panel's rows: the window has no controls for the other groups yet.
    ASSERT_EQ(view_.report.rows.size(), kPanelRows.size());
    for (std::size_t r = 0; r < kPanelRows.size(); ++r) {
      EXPECT_EQ(view_.report.rows[r].cells, report.rows[r].cells);
      EXPECT_EQ(view_.report.rows[r].riskiest, report.rows[r].riskiest);
      EXPECT_EQ(view_.report.rows[r].takesPart, report.rows[r].takesPart);
      risky += report.rows[r].riskiest;
      idle += !report.rows[r].takesPart;
    }
    EXPECT_EQ(view_.finalLine, report.finalLine);
    std::string levels;
    for (const ReportLevel& l : report.levels) levels += (levels.empty() ? "" : "\n") + l.text;
    if (report.levels.empty()) {
      EXPECT_EQ(view_.levels, "没有条件参与缩水。");
      ++noLevels;
    } else {
      EXPECT_EQ(view_.levels, levels);
    }
    generate();
    EXPECT_EQ(analysis_->analysis().result.numbersText, resultText());
  }
  EXPECT_GT(risky, 0);
  EXPECT_GT(idle, 0);
  EXPECT_GT(noLevels, 0);
  // The sample's level lines, word for word.
  panel_.setConditions(samplePanel());
  analysis_->refresh();
  EXPECT_EQ(view_.finalLine, "结果：共" + std::to_string(analyse(samplePanel()).survivors.count()) + "注");
}

TEST_F(AnalysisPage, VerdictOfANumber) {
  const Conditions c = samplePanel();
  panel_.setConditions(c);
  const Analysis a = analyse(c);
  const std::pair<const char*, int> cases[] = {{"7", 7}, {"37", 37}, {" 05 ", 5}, {"99", 99}};
  for (const auto& [typed, number] : cases) {
    view_.typed = typed;
    analysis_->explainTyped();
    EXPECT_EQ(view_.verdict, verdictText(explainNumber(a, number))) << typed;
  }
  bool sawKept = false, sawRemoved = false;
  for (int n = 0; n < 100; ++n) {
    analysis_->explain(std::to_string(n));
    EXPECT_EQ(view_.typed, std::to_string(n));  // the box shows what is explained
    const NumberVerdict v = explainNumber(a, n);
    EXPECT_EQ(view_.verdict, verdictText(v)) << n;
    EXPECT_EQ(v.kind == VerdictKind::Kept, a.survivors.test(static_cast<std::size_t>(n)));
    sawKept |= v.kind == VerdictKind::Kept;
    sawRemoved |= v.kind == VerdictKind::Removed;
  }
  EXPECT_TRUE(sawKept && sawRemoved);
  // The verdict follows the panel.
  Conditions other = c;
  other.shape.sum.text.clear();
  panel_.setConditions(other);
  analysis_->refresh();
  EXPECT_EQ(view_.verdict, verdictText(explainNumber(analyse(other), 99)));
  for (const char* typed : {"123", "", "a", "0 7", "０７"}) {
    analysis_->explain(typed);
    EXPECT_EQ(view_.verdict, "请输入一个号码：00 到 99，一位数如 7 即 07。") << typed;
  }
  // Nothing is explained any more: a refresh leaves the prompt.
  analysis_->refresh();
  EXPECT_EQ(view_.verdict, "请输入一个号码：00 到 99，一位数如 7 即 07。");
}

TEST_F(AnalysisPage, BaseSetIntersectionCopyAndExport) {
  const Conditions c = samplePanel();
  panel_.setConditions(c);
  generate();
  analysis_->refresh();
  const NumberSet result = readNumberList(engineRun(c).numbersText).numbers;
  const std::string pasted = "05 15，7\n99 123 0718 " + formatNumbers(result);
  view_.base = pasted;
  analysis_->baseChanged();
  const NumberSet expected = readNumberList(pasted).numbers & result;
  ASSERT_TRUE(expected.any());
  EXPECT_EQ(view_.intersection, formatNumbers(expected));
  EXPECT_EQ(view_.baseLine, "大底" + std::to_string(readNumberList(pasted).numbers.count()) + "注，面板结果" +
                                std::to_string(result.count()) + "注，两者共有" + std::to_string(expected.count()) +
                                "注（1处不是号码，已忽略）");

  EXPECT_TRUE(analysis_->copyIntersection());
  EXPECT_EQ(dialogs_.clipboard, formatNumbers(expected));
  EXPECT_TRUE(dialogs_.messages.empty());
  // A clipboard that cannot be written says so.
  dialogs_.clipboardWorks = false;
  EXPECT_FALSE(analysis_->copyIntersection());
  EXPECT_EQ(dialogs_.messages, Messages{"fail:复制失败：剪贴板被其他程序占用，请稍后再试。"});

  view_.lines = true;
  dialogs_.fileAnswer = inUtf8("交集.txt");
  analysis_->exportIntersectionClicked();
  EXPECT_EQ(dialogs_.suggested, "大底结果.txt");
  EXPECT_EQ(dialogs_.lastFilter, (pages::FileFilter{{"文本文件", {"*.txt"}}}));
  EXPECT_EQ(slurp(in("交集.txt")), formatNumbers(expected, NumberLayout::Lines));
  // A folder that does not exist: nothing written, and said so.
  dialogs_.messages.clear();
  const auto nowhere = data_ / pathFromUtf8("没有的文件夹/交集.txt");
  EXPECT_FALSE(analysis_->exportIntersection(nowhere));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].rfind("fail:导出失败：" + pathToUtf8(nowhere) + "：无法写入：", 0), 0u)
      << dialogs_.messages[0];
  EXPECT_FALSE(std::filesystem::exists(data_ / pathFromUtf8("没有的文件夹")));

  // The base is imported from a file; a file too large, UTF-16 or binary is
  // refused and the base stays as it was.
  dialogs_.messages.clear();
  spill(in("大底.txt"), "00 01 02 03 04 05 06 07 08 09\n");
  dialogs_.fileAnswer = inUtf8("大底.txt");
  analysis_->importBaseClicked();
  EXPECT_EQ(dialogs_.lastFilter, (pages::FileFilter{{"文本文件", {"*.txt"}}, {"所有文件", {"*"}}}));
  EXPECT_EQ(view_.intersection, formatNumbers(readNumberList("00 01 02 03 04 05 06 07 08 09").numbers & result));
  spill(in("大.txt"), std::string((std::size_t{16} << 20) + 1, '5'));
  spill(in("记事本.txt"), std::string("\xFF\xFE" "0\0" "5\0" " \0" "1\0" "5\0", 12));
  spill(in("binary.txt"), std::string("05 15\0\x01", 8));
  for (const char* name : {"大.txt", "记事本.txt", "binary.txt"}) EXPECT_FALSE(analysis_->importBase(in(name)));
  EXPECT_EQ(dialogs_.messages, (Messages{
                                   "fail:无法读取大底文件：" + inUtf8("大.txt") + "：有 17 MiB，最多读取 16 MiB",
                                   "fail:无法读取大底文件：这是 UTF-16 文本，请另存为 UTF-8",
                                   "fail:无法读取大底文件：这是二进制数据（第 6 字节是 NUL）",
                               }));
  EXPECT_EQ(view_.base, "00 01 02 03 04 05 06 07 08 09\n");

  analysis_->clearBase();
  EXPECT_EQ(view_.base, "");
  EXPECT_EQ(view_.intersection, "");
  EXPECT_EQ(view_.baseLine, "大底为空：面板结果不受大底限制。");

  // This round's result becomes the base; the next round is narrowed by it.
  EXPECT_TRUE(analysis_->useResultAsBase());
  EXPECT_EQ(view_.base, engineRun(c).numbersText);
  Conditions next;
  next.positionDigits.tens.digitBoxes = {true, true, true, true, true, false, false, false, false, false};
  panel_.setConditions(next);
  generate();
  analysis_->refresh();
  EXPECT_EQ(view_.intersection, formatNumbers(result & readNumberList(engineRun(next).numbersText).numbers));
}

// One result for the whole page: once a set is opened (which clears the
// result), neither the base line nor 本轮结果作大底 counts the old result.
TEST_F(AnalysisPage, OpeningASetClearsTheResultEverywhere) {
  panel_.setConditions(samplePanel());
  ASSERT_TRUE(sets_->save("早盘"));
  generate();
  view_.base = "00 01 02 03 04 05 06 07 08 09 7";
  analysis_->refresh();
  ASSERT_NE(view_.intersection, "");
  ASSERT_NE(view_.baseLine.find("面板结果"), std::string::npos);

  ASSERT_TRUE(sets_->open("早盘"));
  EXPECT_EQ(resultText(), "");
  EXPECT_EQ(view_.baseLine, "大底10注；本轮还没有结果：先在“二星做号”页做号。");
  EXPECT_EQ(view_.intersection, "");
  EXPECT_EQ(analysis_->intersectionText(), "");
  EXPECT_FALSE(analysis_->useResultAsBase());
  EXPECT_EQ(dialogs_.messages, Messages{"fail:本轮还没有结果：先在“二星做号”页做号。"});
  EXPECT_EQ(view_.base, "00 01 02 03 04 05 06 07 08 09 7");
  // The next run brings the result back to both.
  generate();
  analysis_->refresh();
  EXPECT_EQ(view_.baseLine.find("本轮还没有结果"), std::string::npos);
  EXPECT_TRUE(analysis_->useResultAsBase());
  EXPECT_EQ(view_.base, resultText());
}

// What the stores and the reader say, in Chinese; paths and keys stay.
TEST(PageReasons, ReaderAndStoreReasonsAreSaidInChinese) {
  const std::pair<const char*, const char*> cases[] = {
      {"danGroup.rows[2].countBoxes: must be an array of exactly 3 booleans",
       "danGroup.rows[2].countBoxes：必须是正好 3 个 true 或 false 的数组"},
      {"is not valid UTF-8 JSON: line 2, column 7: expected ':', found 'x'",
       "不是有效的 UTF-8 JSON：第2行第7列：此处应为 ':'，却是 'x'"},
      {"is not valid UTF-8 JSON: line 1, column 3: expected ',' or '}', found end of input",
       "不是有效的 UTF-8 JSON：第1行第3列：此处应为 ',' 或 '}'，却是 内容结尾"},
      {"is not valid UTF-8 JSON: line 1, column 9: unexpected 'x' after the document",
       "不是有效的 UTF-8 JSON：第1行第9列：文档结束后还有 'x'"},
      {"(top level): must be an object", "（顶层）：必须是对象 {…}"},
      {"shape.sum.mode: must be \"keep\" or \"kill\"", "shape.sum.mode：必须是 \"keep\"（留）或 \"kill\"（删）"},
      {"danGroup.minMisses: must be an integer from 0 to 2", "danGroup.minMisses：必须是 0 到 2 的整数"},
      {"danGroup.rows: has 9 rows; at most 5", "danGroup.rows：有 9 行，最多 5 行"},
      {"shape.a: appears more than once", "shape.a：出现了不止一次"},
      {"a set named 测试方案 exists", "已经有名为「测试方案」的方案"},
      {"cannot rename 甲: Permission denied", "无法重命名「甲」：没有权限"},
      {"/d/x.json: cannot be read: No such file or directory", "/d/x.json：无法读取：文件或文件夹不存在"},
      {"cannot delete 甲: Device or resource busy", "无法删除「甲」：Device or resource busy"},
      {"/home/u/x.json: cannot be read: no such file", "/home/u/x.json：无法读取：文件不存在"},
      {"C:\\Users\\u\\x.json: is 300 MiB; at most 256 MiB is read", "C:\\Users\\u\\x.json：有 300 MiB，最多读取 256 MiB"},
      {"/d/x.json: danGroup: must be an object", "/d/x.json：danGroup：必须是对象 {…}"},
      {"something new", "something new"},
      {"", ""},
  };
  for (const auto& [english, chinese] : cases) EXPECT_EQ(pages::readableReason(english), chinese) << english;
}

TEST(PageNames, BlanksAroundANameAreTrimmedOneWay) {
  const std::pair<const char*, const char*> cases[] = {
      {"早盘", "早盘"},           {"  早盘 ", "早盘"},    {"\t早盘\r\n", "早盘"},
      {"\xE3\x80\x80早盘\xE3\x80\x80", "早盘"}, {"早 盘", "早 盘"}, {"\xE3\x80\x80\xE3\x80\x80", ""},
      {"", ""},                   {"\xE3\x80", "\xE3\x80"},  // a cut character stays
  };
  for (const auto& [typed, name] : cases) EXPECT_EQ(pages::trimmedName(typed), name) << typed;
}

}  // namespace
