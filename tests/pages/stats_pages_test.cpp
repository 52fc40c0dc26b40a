// The trend chart page and the bets page over fake views and scripted dialogs.

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "fake_toolkit.h"
#include "scripted_dialogs.h"
#include "twostar/bet_settings.h"
#include "twostar/filter.h"
#include "twostar/pages/bets_presenter.h"
#include "twostar/pages/trend_presenter.h"
#include "twostar/panel/panel.h"
#include "twostar/rows.h"

namespace twostar::pages {
namespace {

using test::ScriptedDialogs;

struct FakeTrendView : TrendView {
  std::vector<std::string> columns;
  int rowCount = -1;
  std::vector<ValueStats> stats;
  std::string status;
  bool failed = false;
  void showChart(const std::vector<std::string>& c, int rows) override {
    columns = c;
    rowCount = rows;
  }
  void showStatistics(const std::vector<ValueStats>& values) override { stats = values; }
  void showStatus(const std::string& text, bool f) override {
    status = text;
    failed = f;
  }
};

std::vector<Draw> drawsOf(const std::vector<int>& numbers) {
  std::vector<Draw> draws;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    draws.push_back(*makeDraw(std::to_string(2026001 + i), "1" + numberText(numbers[i])));
  }
  return draws;
}

struct TrendFixture : testing::Test {
  test::FakeToolkit kit;
  EngineData engine;
  std::unique_ptr<panel::Panel> panel = std::make_unique<panel::Panel>(kit, engine);
  FakeTrendView view;
  TrendPresenter presenter{view, *panel};
};

// Two digits sum to 0..18, so the Sum chart has 19 columns, and column 10 is labelled "10". With
// no range chosen yet the chart shows the newest 30 draws, and the status starts with the
// attribute, the shown count and the total count.
TEST_F(TrendFixture, ChartRowsStatisticsAndRanges) {
  std::vector<int> numbers;
  // 37 and 100 share no factor, so i * 37 % 100 runs through every value 0..99 once in each block
  // of 100 draws. The last number is forced to 19, whose digit sum is 1 + 9 = 10; the marked
  // column of the newest row relies on that.
  for (int i = 0; i < 250; ++i) numbers.push_back(i * 37 % 100);
  numbers.back() = 19;
  presenter.setHistory(drawsOf(numbers));
  presenter.chooseAttribute(Attribute::Sum);
  EXPECT_EQ(view.columns.size(), 19u);
  EXPECT_EQ(view.columns[10], "10");
  EXPECT_EQ(view.rowCount, 30);  // 最近30期 first
  EXPECT_EQ(presenter.shownDraws(), 30);
  EXPECT_EQ(view.status.rfind("和值走势：最近30期（共250期）", 0), 0u) << view.status;

  // The newest row: the drawn value marked, the statistics' omission in every cell.
  const std::vector<TrendLine> last = presenter.lines(29, 5);
  ASSERT_EQ(last.size(), 1u);
  // Row 29 is the newest draw: 2026001 + 249 = 2026250, drawn as "1" followed by "19".
  EXPECT_EQ(last[0].issue, "2026250");
  EXPECT_EQ(last[0].draw, "119");
  EXPECT_EQ(last[0].marked, 10);
  // The value just drawn has an omission of 0 in its own column.
  EXPECT_EQ(last[0].cells[10], 0);
  // The statistics shown are checked against attributeStatistics called directly on the same draws
  // with 30, the size of the shown range. Every cell of the newest row must hold that value's
  // omission.
  const AttributeStats whole = attributeStatistics(drawsOf(numbers), Attribute::Sum, 30);
  ASSERT_EQ(view.stats.size(), 19u);
  EXPECT_EQ(view.stats, whole.values);
  for (std::size_t v = 0; v < 19; ++v) EXPECT_EQ(last[0].cells[v], whole.values[v].omission);
  // Row 0 of the chart is the oldest draw shown.
  EXPECT_EQ(presenter.lines(0, 1).at(0).issue, "2026221");

  presenter.chooseRange(3);  // 最近200期
  EXPECT_EQ(view.rowCount, 200);
  // A typed range of 1000 is more than the 250 draws held, so the chart shows all 250, and row 0
  // becomes the very first issue.
  presenter.chooseRange(kTrendTypedRange, 1000);
  EXPECT_EQ(view.rowCount, 250);
  EXPECT_EQ(presenter.lines(0, 1).at(0).issue, "2026001");
  // Switching to the Form attribute keeps the typed range: still 250 rows, now under four form
  // columns.
  presenter.chooseAttribute(Attribute::Form);
  EXPECT_EQ(view.columns, (std::vector<std::string>{"对子", "连号", "对码", "杂号"}));
  EXPECT_EQ(view.rowCount, 250);

  // An empty history gives zero rows, no lines for any request and the kNoTrendHistory status.
  presenter.setHistory({});
  EXPECT_EQ(view.rowCount, 0);
  EXPECT_TRUE(presenter.lines(0, 30).empty());
  EXPECT_EQ(view.status, kNoTrendHistory);
}

// A click changes exactly the matching control of the panel, a second click
// gives the panel back as it was.
TEST_F(TrendFixture, ClickPutsTheValueIntoItsConditionAndTakesItOut) {
  // The starting panel already has sums 3 and 18 in the sum kill list and units digit 2 ticked, so
  // one click can either add a value or take it out.
  presenter.setHistory(drawsOf({37, 73, 5}));
  Conditions start;
  start.shape.sum.text = "3 18";
  start.positionDigits.units.digitBoxes[2] = true;
  panel->setConditions(start);

  // Each case gives the attribute, the value clicked, the change that one click should make to the
  // start conditions, and the status text expected after it.
  struct Case {
    Attribute attribute;
    int value;
    std::function<void(Conditions&)> expected;
    std::string status;
  };
  // Sum 15 is missing, so it is appended to "3 18". Sum 18 is present, so it is removed and "3" is
  // left. Units 2 was ticked, so it is unticked. OddEven value 2 ticks box 2, which the status
  // names 偶奇.
  const Case cases[] = {
      {Attribute::Sum, 15, [](Conditions& c) { c.shape.sum.text = "3 18 15"; }, "已将和值 15加入「杀和值」"},
      {Attribute::Sum, 18, [](Conditions& c) { c.shape.sum.text = "3"; }, "已将和值 18从「杀和值」取出"},
      {Attribute::SumTail, 4, [](Conditions& c) { c.shape.sumTail.text = "4"; }, "已将和尾 4加入「杀和尾」"},
      {Attribute::Span, 0, [](Conditions& c) { c.shape.span.text = "0"; }, "已将跨度 0加入「杀跨度」"},
      {Attribute::Tens, 7, [](Conditions& c) { c.positionDigits.tens.digitBoxes[7] = true; }, "已将十位 7加入「十位」"},
      {Attribute::Units, 2, [](Conditions& c) { c.positionDigits.units.digitBoxes[2] = false; }, "已将个位 2从「个位」取出"},
      {Attribute::OddEven, 2, [](Conditions& c) { c.shape.oddEven.boxes[2] = true; }, "已将奇偶 偶奇加入「奇偶」"},
  };
  // Each case clicks twice. The second click must give back exactly the start conditions, so every
  // case begins from the same panel.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    presenter.chooseAttribute(c.attribute);
    presenter.valueClicked(c.value);
    // The expected conditions are a fresh copy of start with the single change made by the case's
    // lambda.
    Conditions expected = start;
    c.expected(expected);
    EXPECT_EQ(panel->conditions(), expected);
    EXPECT_EQ(view.status, c.status);
    EXPECT_FALSE(view.failed);
    presenter.valueClicked(c.value);
    EXPECT_EQ(panel->conditions(), start);
  }
  // The panel's boxes show the change: 定胆 十位 7 ticked.
  presenter.chooseAttribute(Attribute::Tens);
  presenter.valueClicked(7);
  EXPECT_TRUE(presenter.valueIsIn(7));
  // The tens value 7 is looked up as box 7 of PositionDigits row 0, the run-time box the ticked
  // state is read from.
  EXPECT_TRUE(kit.ticked(panel->runTimeBox({ConditionGroup::PositionDigits, 0}, 7)));
  presenter.valueClicked(7);
  EXPECT_FALSE(kit.ticked(panel->runTimeBox({ConditionGroup::PositionDigits, 0}, 7)));

  // A number goes nowhere.
  presenter.chooseAttribute(Attribute::Number);
  // A click on a number is refused. The status is marked as failed and no condition changes.
  presenter.valueClicked(37);
  EXPECT_EQ(panel->conditions(), start);
  EXPECT_TRUE(view.failed);
  EXPECT_EQ(view.status, "号码不加入条件：杀二码会同时杀掉两种顺序。");
}

// FakeBetsView keeps the arguments of the last call of each kind, so the tests can read what the
// page showed.
struct FakeBetsView : BetsView {
  std::string numbers, caption, cost, check, converted, convertedCaption, status;
  std::array<std::string, 3> settings;
  bool failed = false;
  void showBets(const std::string& n, const std::string& c, const std::string& k) override {
    numbers = n;
    caption = c;
    cost = k;
  }
  void showSettings(const std::string& u, const std::string& d, const std::string& g) override { settings = {u, d, g}; }
  void showCheck(const std::string& text) override { check = text; }
  void showConverted(const std::string& n, const std::string& c) override {
    converted = n;
    convertedCaption = c;
  }
  void showStatus(const std::string& text, bool f) override {
    status = text;
    failed = f;
  }
};

// Each number sets the bit at its own index. Listing a number twice sets the same bit again.
NumberSet setOf(std::initializer_list<int> numbers) {
  NumberSet s;
  for (int n : numbers) s.set(static_cast<std::size_t>(n));
  return s;
}

// The file is read in binary, so its bytes come back untranslated. A file that cannot be opened
// reads as an empty string.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BetsFixture : testing::Test {
  // Each test gets its own folder, named after the test and wiped before use. Settings saved by an
  // earlier test or run therefore never reach this one.
  std::filesystem::path folder = [] {
    const auto f = std::filesystem::path(testing::TempDir()) / "bets_page" /
                   testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(f);
    std::filesystem::create_directories(f);
    return f;
  }();
  FakeBetsView view;
  ScriptedDialogs dialogs;
  // The callback captures this and returns result by value on each call. Assigning a new result
  // before refresh() changes what the page shows next.
  BetsPresenter::Result result{setOf({37, 73, 5, 33}), false};
  // presenter is declared after folder, view, dialogs and result, so make() finds them all built.
  // make() also lets a test open a second page over the same folder.
  std::unique_ptr<BetsPresenter> presenter = make();
  std::unique_ptr<BetsPresenter> make() {
    return std::make_unique<BetsPresenter>(view, dialogs, [this] { return result; }, folder);
  }
};

TEST_F(BetsFixture, FormsSeparatorsCostCopyAndSave) {
  // The settings are shown when the page is constructed, before any refresh: unit price 2 and both
  // prizes empty.
  EXPECT_EQ(view.settings, (std::array<std::string, 3>{"2", "", ""}));
  presenter->refresh();
  // In Direct form the four numbers are listed sorted, and the cost is 4 × 2 = 8 yuan.
  EXPECT_EQ(view.numbers, "05 33 37 73");
  EXPECT_EQ(view.caption, "共4注");
  EXPECT_EQ(view.cost, "金额：8元（单价2元）");
  presenter->chooseForm(BetForm::Group);
  // In Group form 37 and 73 count as one bet, kept as 37, so 3 bets cost 3 × 2 = 6 yuan.
  EXPECT_EQ(view.numbers, "05 33 37");
  EXPECT_EQ(view.caption, "组选共3注");
  EXPECT_EQ(view.cost, "金额：6元（单价2元）");
  presenter->chooseSeparator(Separator::Comma);
  EXPECT_EQ(view.numbers, "05,33,37");

  presenter->copyClicked();
  // The copied text ends with a newline after the last number.
  EXPECT_EQ(dialogs.clipboard, "05,33,37\n");
  EXPECT_EQ(view.status, "已复制组选共3注");
  dialogs.clipboardWorks = false;
  presenter->copyClicked();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // A clipboard failure is reported through a message dialog with the "fail:" prefix; it is the
  // first message of the test.
  EXPECT_TRUE(dialogs.messages.back().starts_with("fail:")) << dialogs.messages.back();

  // Saved in GBK, the numbers read back the same.
  presenter->chooseSeparator(Separator::Line);
  presenter->chooseGbk(true);
  // The file dialog answers with a UTF-8 path to a file with a Chinese name. The saved numbers are
  // pure ASCII, so the GBK file holds the same bytes the reader expects.
  dialogs.fileAnswer = pathToUtf8(folder / pathFromUtf8("组选.txt"));
  presenter->saveClicked();
  EXPECT_EQ(readAll(folder / std::filesystem::path(u8"组选.txt")), "05\n33\n37\n");
  EXPECT_EQ(readTwoDigitNumbers(readAll(folder / std::filesystem::path(u8"组选.txt"))).numbers, setOf({5, 33, 37}));
  EXPECT_NE(view.status.find("（GBK）"), std::string::npos);
  // A save that fails says so and leaves nothing.
  const std::size_t before = dialogs.messages.size();
  // Saving into a folder that does not exist returns false and adds exactly one failure message.
  EXPECT_FALSE(presenter->saveTo(folder / "no such folder" / "x.txt"));
  ASSERT_EQ(dialogs.messages.size(), before + 1);
  EXPECT_EQ(dialogs.messages.back().rfind("fail:保存失败：", 0), 0u) << dialogs.messages.back();

  // An empty number set with the flag set is shown as "0条件参与缩水", and copying then has nothing to
  // give.
  result = {{}, true};
  presenter->refresh();
  EXPECT_EQ(view.caption, "0条件参与缩水");
  EXPECT_EQ(view.numbers, "");
  presenter->copyClicked();
  EXPECT_EQ(dialogs.messages.back(), "fail:没有号码可复制。");
}

TEST_F(BetsFixture, SettingsAreRememberedAndBadAmountsRefused) {
  // Amounts are kept in hundredths of a yuan: 1.5 is stored as 150 and 98 as 9800. An empty prize
  // becomes nullopt.
  EXPECT_TRUE(presenter->setUnitPrice("1.5"));
  EXPECT_TRUE(presenter->setPrizes("98", ""));
  // A zero price and a prize written in Chinese numerals are both refused, each with one message,
  // and the earlier values stay.
  EXPECT_FALSE(presenter->setUnitPrice("0"));
  EXPECT_FALSE(presenter->setPrizes("98", "四十九"));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(presenter->settings(), (BetSettings{150, {9800, std::nullopt}}));
  // Each accepted change has already been written to the settings store in the folder, so loading
  // the store gives back the same settings.
  EXPECT_EQ(BetSettingsStore(folder).load().settings, presenter->settings());

  // A new page reads them back.
  presenter = make();
  // The new page reads the saved settings back and shows 1.5 as text. Four direct bets then cost 4
  // × 1.5 = 6 yuan.
  EXPECT_EQ(view.settings, (std::array<std::string, 3>{"1.5", "98", ""}));
  presenter->refresh();
  EXPECT_EQ(view.cost, "金额：6元（单价1.5元）");
}

// Settings that cannot be written are said to have failed; the page keeps
// showing and using the ones before.
TEST_F(BetsFixture, SettingsThatCannotBeSavedAreNotTaken) {
  ASSERT_TRUE(presenter->setPrizes("98", ""));
  presenter->refresh();
  // A folder where the settings file goes.
  const std::filesystem::path file = BetSettingsStore(folder).file();
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "in the way");
  EXPECT_FALSE(presenter->setUnitPrice("3"));
  EXPECT_FALSE(presenter->setPrizes("", "49"));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  for (const std::string& m : dialogs.messages) EXPECT_EQ(m.rfind("fail:投注设置保存失败：", 0), 0u) << m;
  // Both refused changes leave the old price of 2 and the old prizes, so the cost stays 4 × 2 = 8
  // yuan.
  EXPECT_EQ(view.settings, (std::array<std::string, 3>{"2", "98", ""}));
  EXPECT_EQ(presenter->settings(), (BetSettings{200, {9800, std::nullopt}}));
  EXPECT_EQ(view.cost, "金额：8元（单价2元）");
}

TEST_F(BetsFixture, CheckingADrawAndConverting) {
  ASSERT_TRUE(presenter->setPrizes("98", "49"));
  presenter->refresh();
  // A typed issue followed by a draw, or a draw alone, is read after its leading "1". "137" gives
  // 37 and "173" gives 73, and both are direct hits.
  presenter->checkTyped("2026123 137");
  EXPECT_EQ(view.check, "开奖号码37：直选中奖，奖金98元");
  presenter->checkTyped("173");
  EXPECT_EQ(view.check, "开奖号码73：直选中奖，奖金98元");
  presenter->checkTyped("50");
  EXPECT_EQ(view.check, "开奖号码50：直选未中奖");
  presenter->chooseForm(BetForm::Group);
  presenter->checkTyped("50");
  // In Group form the draw 50 matches the kept bet 05 and pays the group prize of 49.
  EXPECT_EQ(view.check, "开奖号码50：组选中奖（05），奖金49元");
  presenter->checkTyped("abc");
  EXPECT_EQ(view.check.rfind("无法读出开奖号码", 0), 0u) << view.check;
  presenter->checkNewest(drawsOf({12, 33}));
  // checkNewest takes the last draw of the list: issue 2026002, drawn "133", number 33.
  EXPECT_EQ(view.check, "最新一期2026002 133，开奖号码33：组选中奖（33），奖金49元");
  presenter->checkNewest({});
  EXPECT_EQ(view.check, "还没有开奖历史：输入开奖号码，或先导入历史。");

  // Group conversion folds 73 and 37 into 37 and 91 into 19, and lists them sorted. Direct
  // conversion expands each bet into both orders and also accepts a full-width comma. A
  // three-digit token stops the whole conversion, leaves the output empty and marks the status as
  // failed.
  presenter->convertClicked("73 37\n91", BetForm::Group);
  EXPECT_EQ(view.converted, "19 37");
  EXPECT_EQ(view.convertedCaption, "组选共2注");
  presenter->convertClicked("19，37", BetForm::Direct);
  EXPECT_EQ(view.converted, "19 37 73 91");
  EXPECT_EQ(view.convertedCaption, "共4注");
  presenter->convertClicked("19 377", BetForm::Direct);
  EXPECT_EQ(view.converted, "");
  EXPECT_EQ(view.status, "「377」不是两位数字，没有转换。");
  EXPECT_TRUE(view.failed);
}

}  // namespace
}  // namespace twostar::pages
