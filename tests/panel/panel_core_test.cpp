// The panel core driven through a toolkit without windows.

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "fake_toolkit.h"
#include "random_panel.h"
#include "twostar/panel/panel.h"
#include "twostar/plain_inputs.h"
#include "twostar/rows.h"

namespace twostar {
namespace {

using panel::ControlId;
using panel::Kind;
using panel::Role;

// engineOn runs the engine straight on the conditions, with fresh EngineData and PlainInputs, to
// give the result the panel's own run must match.
FilterResult engineOn(const Conditions& c) {
  EngineData engine;
  PlainInputs inputs(c);
  return runFilter(engine, inputs);
}

struct CoreFixture : testing::Test {
  test::FakeToolkit kit;
  EngineData engine;
  std::unique_ptr<panel::Panel> core = std::make_unique<panel::Panel>(kit, engine);

  // shown() reads the result box text and the count label caption into a FilterResult.
  FilterResult shown() {
    return {kit.named("编辑框缩水结果").text, kit.named("标签注数").entry.caption};
  }
};

using PanelCore = CoreFixture;

// Setting conditions clears the result to "" and the caption to "共   注". Reading them back must
// give the same conditions, and a run must match the engine on them, for 300 panels from seed 7.
TEST_F(PanelCore, WholePanelRoundTripsAndRunsLikeTheEngine) {
  test::RandomPanel random(7);
  for (int i = 0; i < 300; ++i) {
    const Conditions c = random.next();
    core->setConditions(c);
    EXPECT_EQ(shown(), (FilterResult{"", "共   注"}));
    ASSERT_EQ(core->conditions(), c) << "panel " << i;
    core->generate();
    ASSERT_EQ(shown(), engineOn(c)) << "panel " << i;
  }
}

// Boxes are tagged from their frame's start tag plus one upward. The 奇偶 frame starts at 24, so box
// 2 of Shape row 1 carries tag 24 + 2 + 1 = 27.
TEST_F(PanelCore, CreatedEventMakesTaggedBoxesFromTheTemplates) {
  // Frames carry the start tags, the 32 boxes the tags 1..32 in row order.
  const std::pair<const char*, int> frames[] = {
      {"外形框14", 0}, {"外形框10", 10}, {"外形框大小", 20}, {"外形框奇偶", 24}, {"外形框质合", 28}};
  for (const auto& [frame, start] : frames) EXPECT_EQ(kit.named(frame).tag, "本组标记起点" + std::to_string(start));
  const std::string patterns[] = {"大大", "大小", "小大", "小小", "奇奇", "奇偶", "偶奇", "偶偶",
                                  "质质", "质合", "合质", "合合"};
  for (int tag = 1; tag <= 32; ++tag) {
    const ControlId id = kit.findByTag(tag);
    ASSERT_NE(id, panel::kNoControl) << tag;
    const test::FakeControl& box = kit.at(id);
    EXPECT_TRUE(box.visible);
    EXPECT_FALSE(box.ticked);
    EXPECT_EQ(box.entry.kind, Kind::CheckBox);
    if (tag <= 20) {
      EXPECT_EQ(box.entry.caption, std::to_string((tag - 1) % 10));
      // Digit boxes sit 24 apart from x = 40. Tag 14 is digit 3 of row 1, at x 3 × 24 + 40 = 112.
      EXPECT_EQ(box.entry.x, (tag - 1) % 10 * 24 + 40);
      EXPECT_EQ(box.parent, core->row({ConditionGroup::PositionDigits, tag <= 10 ? 0 : 1}).frame.id);
    } else {
      EXPECT_EQ(box.entry.caption, patterns[tag - 21]);
      // Pattern boxes repeat four per frame, 44 apart from x = 8. Tag 27 gives (27 - 21) % 4 = 2,
      // so x = 96 and the caption is patterns[6], 偶奇.
      EXPECT_EQ(box.entry.x, (tag - 21) % 4 * 44 + 8);
      EXPECT_EQ(box.entry.y, 4);
    }
    EXPECT_FALSE(box.toolTip.empty());
  }
  EXPECT_EQ(kit.findByTag(33), panel::kNoControl);
  EXPECT_EQ(core->runTimeBox({ConditionGroup::Shape, 1}, 2), kit.findByTag(27));
}

TEST_F(PanelCore, FramesLabelsAndWindowArePanelBlue) {
  // Only labels and 外形框 frames may carry a background, every one of them must be panelBlue, and 44
  // controls are painted in all.
  int painted = 0;
  for (const test::FakeControl& c : kit.controls) {
    const bool shouldBe =
        c.entry.kind == Kind::Label || (c.entry.kind == Kind::Frame && c.entry.name.starts_with("外形框"));
    EXPECT_EQ(c.background.has_value(), shouldBe) << c.entry.name;
    if (c.background) {
      EXPECT_EQ(*c.background, panel::panelBlue) << c.entry.name;
      ++painted;
    }
  }
  EXPECT_EQ(painted, 19 + 25);
  EXPECT_EQ(kit.windowBackground, panel::panelBlue);
}

TEST(PanelCoreBuild, AControlTheToolkitCannotMakeFailsLoudly) {
  for (const char* name : {"选择框胆组容错3", "组合框容错大4", "编辑框二码", "按钮做号", "外形框质合"}) {
    test::FakeToolkit kit;
    // The toolkit refuses to make the named control. The panel constructor must then throw a
    // logic_error whose message names that control.
    kit.refuse = {name};
    EngineData engine;
    try {
      panel::Panel core(kit, engine);
      ADD_FAILURE() << "made a panel without " << name;
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST_F(PanelCore, GenerateDisablesItsButtonForTheRunAndOtherButtonsWork) {
  const ControlId generate = core->control("按钮做号");
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  core->setConditions(c);
  bool sawDisabled = false;
  // onYield runs each time the panel yields during a run. It records whether 做号 is disabled then,
  // and clicks it again to show that a second click starts no new run.
  kit.onYield = [&] {
    sawDisabled = sawDisabled || kit.at(generate).disabled;
    // A click on 做号 during the run starts no second run.
    kit.click(generate);
  };
  kit.click(generate);
  EXPECT_TRUE(sawDisabled);
  EXPECT_FALSE(kit.at(generate).disabled);
  // Dan 5 keeps 05..95 (10 numbers) and 50..59 (10 numbers), with 55 counted once: 19 bets.
  EXPECT_EQ(shown().countCaption, "共19注");

  // An exception in the middle of a run still gives the button back.
  kit.onYield = [] { throw std::runtime_error("out of memory"); };
  EXPECT_THROW(kit.click(generate), std::runtime_error);
  EXPECT_FALSE(kit.at(generate).disabled);
  EXPECT_FALSE(core->isRunning());
}

TEST_F(PanelCore, ReadsHappenWhenTheEngineAsks) {
  // A box ticked during the run counts for the rows read after it.
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  core->setConditions(c);
  const ControlId twoDigits = core->row({ConditionGroup::Shape, 6}).edit.id;
  // The two-digit kill box, Shape row 6, is filled during the run. Because it is read only when
  // the engine asks for it, its list still counts.
  kit.onYield = [&] { kit.at(twoDigits).text = "05 15 25 35 45"; };
  core->generate();
  kit.onYield = nullptr;
  // Five kills and their five mirrors, 50..54, all lie among the 19 dan numbers: 19 - 10 = 9.
  EXPECT_EQ(shown().countCaption, "共9注");  // 05 15 25 35 45 and their mirrors are killed
}

TEST_F(PanelCore, StoppedRunSeesAnUntouchedPanel) {
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  c.shape.twoDigit.text = "55";
  core->setConditions(c);
  kit.yields = 0;
  // Stopping on the first yield means only one yield happens. Had the kill of 55 been read, the
  // count would be 18 instead of 19.
  kit.onYield = [&] { core->stopRun(); };
  core->generate();
  EXPECT_EQ(kit.yields, 1);  // nothing yields after the stop
  // The dan row was read before the stop; the kill list after it reads empty.
  EXPECT_EQ(shown().countCaption, "共19注");
}

TEST_F(PanelCore, EnterAndF5RunAndCommandsReportHonestly) {
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  core->setConditions(c);
  // Enter in a single-line edit runs the panel. refreshKey plays F5, which runs the panel too,
  // here with empty conditions.
  kit.at(core->row({ConditionGroup::DanGroup, 0}).edit.id).onEnter();
  EXPECT_EQ(shown().countCaption, "共19注");
  core->setConditions({});
  kit.refreshKey();
  EXPECT_EQ(shown().countCaption, "0条件参与缩水");
  // Multi-line boxes keep Enter for line breaks.
  EXPECT_FALSE(kit.named("编辑框二码").onEnter);
  EXPECT_FALSE(kit.named("编辑框缩水结果").onEnter);

  kit.named("编辑框缩水结果").text = "05 15";
  kit.click(core->control("按钮复制"));
  kit.clipboardAccepts = false;
  kit.click(core->control("按钮复制"));
  kit.browserOpens = false;
  kit.click(core->control("按钮访问博客"));
  // The three commands report in click order: a copy that succeeds, a copy the clipboard refuses,
  // and a blog visit with no browser.
  ASSERT_EQ(kit.messages.size(), 3u);
  EXPECT_EQ(kit.messages[0], "ok:复制成功");
  EXPECT_EQ(kit.messages[1], "fail:" + std::string(panel::kCopyFailed));
  EXPECT_TRUE(kit.messages[2].starts_with("fail:" + std::string(panel::kNoBrowser))) << kit.messages[2];
  EXPECT_EQ(kit.clipboard, "");
}

TEST_F(PanelCore, FocusOrderFollowsTheScreen) {
  const auto nameOf = [&](ControlId id) { return kit.at(id).entry.name; };
  std::vector<std::string> order;
  for (ControlId id : kit.focusOrder) order.push_back(nameOf(id));
  const auto pos = [&](const std::string& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  // Every focusable control once, nothing hidden, no captions or frames.
  std::vector<ControlId> sorted = kit.focusOrder;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (ControlId id : kit.focusOrder) {
    const test::FakeControl& c = kit.at(id);
    EXPECT_TRUE(c.visible) << c.entry.name;
    EXPECT_TRUE(c.entry.kind != Kind::Label && c.entry.kind != Kind::Frame && c.entry.kind != Kind::GroupBox);
  }
  // The focus order holds 155 controls in all.
  EXPECT_EQ(kit.focusOrder.size(), 6u * 7 + 3 + 4u * 9 + 3 + 2u * 13 + 2 + 3u * 7 + 4u * 4 + 2 + 4);
  // Row by row, left to right; the run-time boxes where they stand.
  EXPECT_LT(pos("编辑框胆组1"), pos("选择框胆组出零个1"));
  EXPECT_LT(pos("选择框胆组容错1"), pos("编辑框胆组2"));
  EXPECT_LT(pos("编辑框胆组6"), pos("组合框容错小1"));
  EXPECT_LT(pos("组合框容错大1"), pos("选择框重复算一个_胆组"));
  // Tag 1 is the first digit box of the tens row. Its ten boxes come right after it in focus
  // order, followed by the row's keep button.
  const auto digitBox0 = std::find(kit.focusOrder.begin(), kit.focusOrder.end(), kit.findByTag(1)) -
                         kit.focusOrder.begin();
  EXPECT_EQ(digitBox0 + 10, pos("单选框定胆留1"));
  EXPECT_LT(pos("编辑框二码"), pos("按钮全二码"));
  EXPECT_LT(pos("选择框容错二码"), pos("组合框容错小4"));
  EXPECT_LT(pos("组合框容错大4"), pos("编辑框缩水结果"));
  EXPECT_EQ(order.back(), "按钮访问博客");
  EXPECT_LT(pos("按钮做号"), pos("按钮复制"));
}

// Each named entry must have exactly the given screen-reader name and a tooltip containing the
// given text.
TEST(PanelDescription, ToolTipsAndScreenReaderNames) {
  struct Case {
    const char* name;
    const char* accessibleName;
    const char* tipHas;
  } cases[] = {
      {"编辑框胆组1", "后二胆1", "胆码"},
      {"选择框胆组出一个1", "后二胆1 出1个", "1 个胆码"},
      {"选择框胆合跨积出三个2", "胆合跨积2 出3个", "3 个是胆码"},
      {"单选框胆组留3", "后二胆3 留", "保留"},
      {"单选框杀型态奇偶", "奇偶 删", "删去"},
      {"选择框容错和值", "和值 容错", "本级容错"},
      {"组合框容错小2", "胆合跨积 本级容错 小", "小 ≤ 容错 ≤ 大"},
      {"选择框重复算一个_胆组", "后二胆 重复算1个", "55"},
      {"编辑框和值", "和值", "10 杀掉 19"},
      {"编辑框二码", "二码", "59 同时杀 59 和 95"},
      {"标签注数", "注数", "0条件参与缩水"},
  };
  for (const Case& c : cases) {
    const panel::ControlEntry* e = panel::findEntry(c.name);
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->accessibleName, c.accessibleName);
    EXPECT_NE(e->toolTip.find(c.tipHas), std::string::npos) << c.name << ": " << e->toolTip;
  }
  // Over the whole description, hidden entries have no screen-reader name. Every entry whose role
  // is not None, RowFrame or TemplateBox has a tooltip.
  for (const panel::ControlEntry& e : panel::panelDescription()) {
    if (e.hidden) {
      EXPECT_TRUE(e.accessibleName.empty()) << e.name;
    }
    if (e.role != Role::None && e.role != Role::RowFrame && e.role != Role::TemplateBox) {
      EXPECT_FALSE(e.toolTip.empty()) << e.name;
    }
  }
}

}  // namespace
}  // namespace twostar
