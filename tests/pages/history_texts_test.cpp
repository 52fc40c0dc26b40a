// The page texts of 历史与回测 and the picture of the numbers: what the
// reader's and the store's reasons read like, the reports, the back-test's
// verdicts and summary, the range choices, and the picture's values, colours
// and geometry.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "twostar/pages/history_texts.h"
#include "twostar/pages/number_picture.h"
#include "twostar/pages/reasons.h"
#include "twostar/rows.h"

namespace twostar::pages {
namespace {

namespace fs = std::filesystem;

class HistoryTextsInFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = pathFromUtf8(testing::TempDir()) / pathFromUtf8("历史文字");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

// Every reason the history reader and the store give reads in Chinese; the
// numbers and paths in it stay; one not known here is kept as it is.
TEST(ReasonText, EveryKnownReasonInChinese) {
  const std::string longPath = "/home/用户/很长的文件夹名字/再一层文件夹/还有一层/开奖历史-2026-全年.txt";
  const struct {
    std::string reason, text;
  } cases[] = {
      {"not UTF-8 text (save the file as UTF-8)", "不是UTF-8文本（请把文件另存为UTF-8）"},
      {"no draw: the line holds no number", "这一行没有号码"},
      {"only one number of 9 digits: a 期号 without a draw?", "只有一个9位的数：是没有开奖号码的期号吗？"},
      {"the draw must be one run of digits or single digits; after the 期号 come 3 numbers, not all single digits",
       "开奖号码应是一串数字或几个一位数；期号后面有3个数，不全是一位数"},
      {"期号 of 25 digits; at most 20", "期号有25位；最多20位"},
      {"a draw of 1 digit; 2 to 7 expected", "开奖号码有1位；应为2到7位"},
      {"a draw of 8 digits; 2 to 7 expected", "开奖号码有8位；应为2到7位"},
      {"the text is 33 MiB; at most 32 MiB is read", "文本有33 MiB；最多读入32 MiB"},
      {"UTF-16 text; save it as UTF-8", "是UTF-16文本；请另存为UTF-8"},
      {"binary data (a NUL byte at byte 6), not a text of draws", "是二进制数据（第6个字节是NUL），不是开奖历史"},
      {"cancelled", "已取消"},
      {"no draws: the text is empty", "没有开奖号码：内容是空的"},
      {"no line could be read as a draw (2 unreadable)", "没有一行能读成开奖号码（2行无法读取）"},
      {"draw 3 is not a valid draw", "第3期不是有效的开奖号码"},
      {"期号 2026001 appears twice", "期号2026001出现了两次"},
      {"the history is not kept: it would be larger than 32 MiB", "历史没有保存：会大于32 MiB"},
      {"the history is not kept: 期号 7 appears twice", "历史没有保存：期号7出现了两次"},
      {"the kept history cannot be read, so nothing is added to it: UTF-16 text; save it as UTF-8",
       "保存的历史无法读取，没有合并：是UTF-16文本；请另存为UTF-8"},
      {"the kept history cannot be read: cancelled", "保存的历史无法读取：已取消"},
      {"/tmp/a.txt: cannot be read: no such file", "文件不存在：/tmp/a.txt"},
      {"/tmp/a.txt: cannot be read: No such file or directory", "文件不存在：/tmp/a.txt"},
      {"/tmp/a.txt: cannot be read: Permission denied", "无法读取（Permission denied）：/tmp/a.txt"},
      {"/tmp/a.txt: cannot be read", "无法读取：/tmp/a.txt"},
      {"/tmp/夹: is a folder, not a file", "这是文件夹，不是文件：/tmp/夹"},
      {"/tmp/a.txt: is 1024 MiB; at most 32 MiB is read", "文件有1024 MiB，最多读入32 MiB：/tmp/a.txt"},
      {"/tmp/a.txt: is larger than 32 MiB; not read", "文件大于32 MiB，没有读入：/tmp/a.txt"},
      {"/tmp/a.txt: cannot be written: No space left on device", "无法写入（No space left on device）：/tmp/a.txt"},
      // A long path is shortened in its middle, after the reason.
      {longPath + ": cannot be read: no such file", "文件不存在：/home/用户/很长的文件夹名字/再…有一层/开奖历史-2026-全年.txt"},
      {"something new", "something new"},
  };
  for (const auto& c : cases) EXPECT_EQ(reasonText(c.reason), c.text) << c.reason;
}

// One table serves every page: each page reads the others' reasons in
// Chinese too, in its own layout.
TEST(ReasonText, EveryPageSaysEveryReason) {
  const std::string longPath = "/home/用户/很长的文件夹名字/再一层文件夹/还有一层/开奖历史-2026-全年.txt";
  const struct {
    std::string reason, problemFirst, pathFirst;
  } cases[] = {
      {"cannot rename 甲: Permission denied", "无法重命名「甲」：没有权限", "无法重命名「甲」：没有权限"},
      {"/tmp/a.json: danGroup: must be an object", "/tmp/a.json：danGroup：必须是对象 {…}",
       "/tmp/a.json：danGroup：必须是对象 {…}"},
      {"期号 of 25 digits; at most 20", "期号有25位；最多20位", "期号有25位；最多20位"},
      {"the history is not kept: /tmp/a.txt: cannot be written: Permission denied",
       "历史没有保存：无法写入（Permission denied）：/tmp/a.txt", "历史没有保存：/tmp/a.txt：无法写入：没有权限"},
      {"/tmp/a.txt: is 1024 MiB; at most 32 MiB is read", "文件有1024 MiB，最多读入32 MiB：/tmp/a.txt",
       "/tmp/a.txt：有 1024 MiB，最多读取 32 MiB"},
      {"cancelled: nothing was imported", "已取消", "已取消，没有导入"},
      {"binary data (a NUL byte at byte 6)", "是二进制数据（第6个字节是NUL），不是开奖历史", "这是二进制数据（第 6 字节是 NUL）"},
      // Only the problem-first layout shortens a path.
      {longPath + ": is a folder, not a file", "这是文件夹，不是文件：/home/用户/很长的文件夹名字/再…有一层/开奖历史-2026-全年.txt",
       longPath + "：是文件夹，不是文件"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reasonText(c.reason), c.problemFirst) << c.reason;
    EXPECT_EQ(readableReason(c.reason, ReasonLayout::problemFirst), c.problemFirst) << c.reason;
    EXPECT_EQ(readableReason(c.reason), c.pathFirst) << c.reason;
  }
}

TEST(ReasonText, ElidedInTheMiddleByCharacters) {
  EXPECT_EQ(elideMiddle("abcdefghij", 10), "abcdefghij");
  EXPECT_EQ(elideMiddle("abcdefghijk", 10), "abcd…ghijk");
  EXPECT_EQ(elideMiddle("一二三四五六七八九十", 5), "一二…九十");
  EXPECT_EQ(elideMiddle("一二三四五六七八九十", 6), "一二…八九十");
  EXPECT_EQ(elideMiddle("abc", 2), "abc");  // too short to cut
}

TEST(HistoryTexts, StateAndUnreadableLines) {
  EXPECT_EQ(historyStateText({}), "还没有开奖历史：粘贴或导入，每行一期。");
  const HistoryParse p = parseHistory("2026001 358\n2026002 1 2 9\n3 5 8 x 12\nhello\n\n2026003 0 7\n");
  EXPECT_EQ(historyStateText(p.draws), "已保存3期，最新：2026003 07（号码07）");
  EXPECT_EQ(historyStateText(parseHistory("3 0 5\n").draws), "已保存1期，最新：305（号码05）");

  std::vector<std::string> lines = lineErrorTexts(p);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "第3行：开奖号码应是一串数字或几个一位数；期号后面有3个数，不全是一位数",
                       "第4行：这一行没有号码"}));

  // Past the listed ones, a last line counts the rest.
  std::string text = "1 123\n";
  for (std::size_t i = 0; i < kMaxListedLineErrors + 7; ++i) text += "bad\n";
  lines = lineErrorTexts(parseHistory(text));
  ASSERT_EQ(lines.size(), kMaxListedLineErrors + 1);
  EXPECT_EQ(lines.front().rfind("第2行：", 0), 0u);
  EXPECT_EQ(lines.back(), "……另有7行无法读取");
}


// The picture's cells agree with numberStats, scaled to the largest value.
TEST(NumberPicture, ValuesColoursAndLegend) {
  const std::vector<Draw> draws = parseHistory("1 112\n2 234\n3 312\n4 456\n5 534\n6 699\n").draws;
  const NumberStats s = numberStats(draws, 4);
  const NumberPicture missing = numberPicture(s, PictureMode::Missing);
  const NumberPicture often = numberPicture(s, PictureMode::Frequency);
  for (std::size_t n = 0; n < 100; ++n) {
    EXPECT_EQ(missing.cells[n].value, s.missing[n]) << n;
    EXPECT_EQ(often.cells[n].value, s.frequency[n]) << n;
    EXPECT_EQ(missing.cells[n].text, std::to_string(s.missing[n]));
  }
  EXPECT_EQ(missing.scaleTop, 6);  // never seen: missing all six draws
  EXPECT_EQ(often.scaleTop, 1);
  EXPECT_EQ(missing.topText, "6");
  EXPECT_EQ(missing.legend, "遗漏期数");
  EXPECT_EQ(often.legend, "最近4期出现次数");

  // White at 0, the mode's colour at the top; light text past 55% of the scale.
  EXPECT_EQ(missing.cells[99].fill, (PictureColour{255, 255, 255}));
  EXPECT_EQ(missing.cells[0].fill, (PictureColour{214, 48, 39}));
  EXPECT_EQ(often.cells[34].fill, (PictureColour{33, 102, 172}));
  EXPECT_EQ(missing.low, (PictureColour{255, 255, 255}));
  EXPECT_EQ(often.high, (PictureColour{33, 102, 172}));
  EXPECT_EQ(missing.cells[12].value, 3);  // 3/6: half way, dark text
  EXPECT_EQ(missing.cells[12].fill, pictureColour(PictureMode::Missing, 0.5));
  EXPECT_EQ(missing.cells[12].fill, (PictureColour{235, 152, 147}));
  EXPECT_FALSE(missing.cells[12].lightText);
  EXPECT_EQ(missing.cells[56].value, 2);
  EXPECT_FALSE(missing.cells[56].lightText);
  EXPECT_TRUE(missing.cells[0].lightText);  // 6/6
  EXPECT_EQ(pictureColour(PictureMode::Frequency, 0.25), (PictureColour{200, 217, 234}));

  // Light text from just past 55% of the scale; shares outside 0..1 keep to the ends.
  NumberStats scaled;
  scaled.drawCount = 10;
  scaled.missing.fill(0);
  scaled.missing[1] = 10;
  scaled.missing[2] = 6;
  scaled.missing[3] = 5;
  const NumberPicture p = numberPicture(scaled, PictureMode::Missing);
  EXPECT_TRUE(p.cells[2].lightText);
  EXPECT_FALSE(p.cells[3].lightText);
  EXPECT_EQ(pictureColour(PictureMode::Missing, 1.5), p.high);
  EXPECT_EQ(pictureColour(PictureMode::Missing, -1.0), p.low);

  // Without history every cell is "-" and the scale has no top.
  const NumberPicture none = numberPicture(numberStats({}), PictureMode::Frequency);
  for (const PictureCell& c : none.cells) {
    EXPECT_EQ(c.value, -1);
    EXPECT_EQ(c.text, "-");
    EXPECT_EQ(c.fill, (PictureColour{255, 255, 255}));
  }
  EXPECT_EQ(none.scaleTop, 1);
  EXPECT_EQ(none.topText, "-");
}

TEST(BacktestTexts, VerdictsPercentagesAndSummary) {
  const struct {
    int part, whole;
    const char* text;
  } shares[] = {{0, 0, "-"}, {0, 3, "0.0%"}, {1, 3, "33.3%"}, {2, 3, "66.7%"}, {3, 3, "100.0%"}, {1, 8, "12.5%"},
                {83, 100, "83.0%"}, {1, 10000, "0.0%"}, {5, 10000, "0.1%"}};
  for (const auto& s : shares) EXPECT_EQ(percentText(s.part, s.whole), s.text) << s.part << "/" << s.whole;

  Conditions c;
  c.danGroup.rows[0].danText = "5";
  const std::vector<Draw> draws = {*makeDraw("1", "105"), *makeDraw("2", "123"), *makeDraw("3", "555")};
  const Backtest b = backtest(c, draws);
  ASSERT_EQ(b.draws.size(), 3u);
  EXPECT_EQ(drawVerdictText(b.draws[0]), "保留");
  EXPECT_EQ(drawVerdictText(b.draws[1]), "淘汰：" + levelName(levelIndexOf(ConditionGroup::DanGroup, LevelKind::Strict)));
  EXPECT_EQ(backtestSummary(b, "当前面板", true),
            "当前面板回测3期：保留2期（随机期望 0.6 期），淘汰1期，保留率66.7%；本组条件保留" + std::to_string(b.survivorCount) + "注。");
  EXPECT_EQ(backtestSummary(b, "x", false), "还没有开奖历史：先粘贴或导入。");

  const Backtest none = backtest(Conditions{}, draws);
  EXPECT_EQ(drawVerdictText(none.draws[0]), "淘汰：无条件参与");
  EXPECT_EQ(backtestSummary(none, "方案「空」", true), "方案「空」：没有条件参与缩水，每期都不会保留。");
}

TEST(BacktestTexts, TheRowsRemovingMostAreMarked) {
  Backtest b;
  b.rows = {{kAllRows[3], 5}, {kAllRows[0], 5}, {kAllRows[1], 4}, {kAllRows[2], 0}};
  const bool marked[] = {true, true, false, false};
  for (std::size_t i = 0; i < b.rows.size(); ++i) EXPECT_EQ(removesMost(b, b.rows[i]), marked[i]) << i;
  // Rows that removed nothing are never marked.
  b.rows = {{kAllRows[0], 0}, {kAllRows[1], 0}};
  for (const RowRemovals& r : b.rows) EXPECT_FALSE(removesMost(b, r));
}

TEST(BacktestRange, ChoicesAndDrawsMapBothWays) {
  const struct {
    std::optional<int> lastN;
    int choice;
  } cases[] = {{30, 0}, {50, 1}, {100, 2}, {std::nullopt, 3}, {17, 4}, {1000, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(rangeChoiceOf(c.lastN), c.choice);
    EXPECT_EQ(lastDrawsOf(c.choice, c.lastN.value_or(0)), c.lastN);
    EXPECT_EQ(kRangeChoices[static_cast<std::size_t>(c.choice)].starts_with(c.lastN ? "最近" : "全部"), true);
  }
  EXPECT_EQ(lastDrawsOf(-1, 5), std::nullopt);  // nothing chosen
}

TEST_F(HistoryTextsInFolder, ImportReports) {
  HistoryStore store(folder_);
  HistoryStore::Import i = store.importText("2026002 456\n2026001 123\n", HistoryStore::ImportMode::Merge);
  EXPECT_EQ(importReportText(i), "读入2期，已按期号从旧到新排列。");
  i = store.importText("期号,号码\n2026002 999\nbad\n2026003 777\nworse\n", HistoryStore::ImportMode::Merge);
  EXPECT_EQ(importReportText(i), "读入2期，2行无法读取（见下表），替换了1期同期号的旧记录，跳过标题行。");
  i = store.importText("x\ny\n", HistoryStore::ImportMode::Replace);
  ASSERT_FALSE(i.ok());
  EXPECT_EQ(importReportText(i), "没有导入，原有历史不变：没有一行能读成开奖号码（2行无法读取）");
}


// The picture's geometry: square cells tens down and units across inside
// the area, the legend below them.
TEST(PictureLayout, CellsAndLegendInsideTheArea) {
  for (const auto& [width, height] : {std::pair{237, 287}, std::pair{257, 305}, std::pair{400, 300}, std::pair{100, 100}}) {
    const PictureLayout l = pictureLayout(width, height);
    EXPECT_GE(l.cell, PictureLayout::kMinCell);
    const PictureRect first = l.cellRect(0), last = l.cellRect(99);
    EXPECT_EQ(first, (PictureRect{16, 16, l.cell, l.cell}));
    EXPECT_EQ(l.cellRect(37).top, l.cellRect(30).top);
    EXPECT_EQ(l.cellRect(37).left, l.cellRect(7).left);
    EXPECT_GT(l.cellRect(37).top, l.cellRect(27).top);
    if (l.cell > PictureLayout::kMinCell) {
      EXPECT_LE(last.right() + 1, width);
      EXPECT_LE(l.barTop().bottom(), height);
      EXPECT_LE(l.outlineCaption().right(), last.right());
    }
    EXPECT_GT(l.legendCaption().top, last.bottom());
    EXPECT_GT(l.outlineMark().left, l.bar().right());
  }
  EXPECT_EQ(pictureLayout(237, 287).cell, 22);
  EXPECT_EQ(pictureWidth(kPicturePreferredCell), 16 + 240 + 1);
}

// At a higher DPI the headings and the legend grow with it, so that their
// texts, drawn in the larger font, keep their room: the area of 237×287 at
// 96 DPI is 356×431 at 144.
TEST(PictureLayout, HeadingsAndLegendGrowWithTheDpi) {
  const PictureLayout at96 = pictureLayout(237, 287), at144 = pictureLayout(356, 431, 1.5);
  EXPECT_EQ(at144.head(), 24);
  EXPECT_EQ(at144.cellRect(0), (PictureRect{24, 24, at144.cell, at144.cell}));
  EXPECT_EQ(at144.cell, 33);  // 22 at 96
  EXPECT_EQ(at144.outlineCaption().height, 27);
  EXPECT_GE(at144.outlineCaption().width * 2, at96.outlineCaption().width * 3 - 2);
  EXPECT_LE(at144.outlineCaption().right(), at144.cellRect(99).right());
  EXPECT_LE(at144.barTop().bottom(), 431);
}

// A value of up to five digits fits its cell: the text height shrinks until
// the widest value is narrower than the cell. Measured here as a font whose
// digits are 0.6 of its height wide, rounded up.
TEST(PictureLayout, TextHeightFitsTheWidestValue) {
  auto widthOf = [](std::size_t digits) {
    return [digits](int height) { return static_cast<int>(digits) * ((height * 6 + 9) / 10); };
  };
  EXPECT_EQ(cellTextHeight(22, 12, widthOf(2)), 12);  // "58" fits as it is
  for (int cell : {12, 16, 22, 24, 33}) {
    for (std::size_t digits = 1; digits <= 5; ++digits) {
      const int h = cellTextHeight(cell, 12, widthOf(digits));
      EXPECT_LE(widthOf(digits)(h), cell - 2) << cell << " " << digits;
      EXPECT_LE(h, 12);
      if (h < 12) {
        EXPECT_GT(widthOf(digits)(h + 1), cell - 2) << "the largest that fits";
      }
    }
  }
  NumberStats stats;
  stats.drawCount = 99999;
  stats.missing.fill(7);
  stats.missing[42] = 99999;
  const NumberPicture p = numberPicture(stats, PictureMode::Missing);
  EXPECT_EQ(p.cells[42].text, "99999");
  EXPECT_EQ(widestCellText(p), "00000");
  EXPECT_EQ(widestCellText(numberPicture(numberStats({}), PictureMode::Missing)), "0");
}

}  // namespace
}  // namespace twostar::pages
