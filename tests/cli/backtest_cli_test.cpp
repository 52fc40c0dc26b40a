// twostar-cli backtest, run in process.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_driver.h"
#include "twostar/cli/cli.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

using Outcome = twostar::test::CliOutcome;
using twostar::test::runCli;

// A file of the running test's own: ctest runs the tests at once, and one
// test's rewrite of a shared file would be read half-written by another.
std::string writeFile(const std::string& name, const std::string& text) {
  // The shared helper receives "<test name>_<name>", so same-named files of different tests never
  // meet.
  return twostar::test::writeFile(testing::UnitTest::GetInstance()->current_test_info()->name() + ("_" + name), text);
}

// 十位 must be 1 (定胆 strict); 二码 kills 12 and 34 (型态 strict).
const char* kPanel = R"({
  "positionDigits": {"tens": {"digitBoxes": [false, true, false, false, false, false, false, false, false, false]}},
  "shape": {"twoDigit": {"text": "12 34"}}
})";

// Newest first, with a header and an unreadable line: numbers 15, 12, 34, 19 oldest first.
const char* kHistory =
    "期号,开奖日期,开奖号码\r\n"
    "2026004,2026-01-04,\"2,1,9\"\r\n"
    "2026003,2026-01-03,534\r\n"
    "2026099,2026-01-03,71,0,7\r\n"
    "2026002,2026-01-02,\"3,1,2\"\r\n"
    "2026001,2026-01-01,115\r\n";

// The numbers are the last two digits: 15, 12, 34 and 19. The tens row keeps only 10 to 19 and the
// two-digit row kills 12, so 9 survive. 12 is removed by the shape and 34 by the tens row; 15 and
// 19 are kept. The expectation is 4 × 9/100 = 0.36, shown as 0.4. On its own the two-digit row
// removes 12 and 34, and the tens row only 34.
TEST(BacktestCli, TableSummaryAndRiskiestRows) {
  const std::string panel = writeFile("bt_panel.json", kPanel);
  const std::string history = writeFile("bt_history.csv", kHistory);
  const Outcome o = runCli({"backtest", panel, history});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "4 draws: 2 kept (50.0%, 随机期望 0.4 期), 2 removed; 9 numbers survive\n"
            "期号\t开奖\t号码\t结果\t注数\n"
            "2026001\t115\t15\tkept\t9\n"
            "2026002\t312\t12\tremoved by 型态 严格级\t9\n"
            "2026003\t534\t34\tremoved by 定胆 严格级\t9\n"
            "2026004\t219\t19\tkept\t9\n"
            "draws each row would have removed on its own, riskiest first:\n"
            "二码\t2\n"
            "十位\t1\n");
  EXPECT_EQ(o.err, "twostar-cli: " + history + ": line 4: the draw must be one run of digits or single digits; "
                   "after the 期号 come 3 numbers, not all single digits\n");

  const Outcome last = runCli({"backtest", "--last", "2", panel, history});
  // The newest two are 2026003, removed, and 2026004, kept; 2 × 0.09 = 0.18 shows as 0.2.
  EXPECT_NE(last.out.find("2 draws: 1 kept (50.0%, 随机期望 0.2 期)"), std::string::npos) << last.out;
  EXPECT_EQ(last.out.find("2026002"), std::string::npos);
  EXPECT_EQ(runCli({"backtest", "--last", "all", panel, history}).out, o.out);
  // A count above the draws at hand acts like all.
  EXPECT_EQ(runCli({"backtest", "--last", "400", panel, history}).out, o.out);
}

TEST(BacktestCli, Json) {
  const std::string panel = writeFile("bt_panel.json", kPanel);
  const std::string history = writeFile("bt_history.csv", kHistory);
  const Outcome o = runCli({"backtest", "--json", "--last", "3", panel, history});
  ASSERT_EQ(o.status, 0);
  const nlohmann::json j = nlohmann::json::parse(o.out);
  // The keys in their documented order.
  std::vector<std::string> keys;
  // ordered_json keeps the text's key order, where json would sort the keys.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(o.out);
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"draws", "kept", "removed", "rate", "expectedKept", "nothingTakesPart",
                                            "survivors", "table", "rows", "unreadableLines", "unreadableLineCount"}));
  EXPECT_EQ(j["draws"], 3);
  EXPECT_EQ(j["kept"], 1);
  EXPECT_EQ(j["removed"], 2);
  // --last 3 takes 2026002 to 2026004, of which only 2026004 is kept.
  EXPECT_DOUBLE_EQ(j["rate"].get<double>(), 1.0 / 3);
  // 3 draws × 9/100 survivors.
  EXPECT_DOUBLE_EQ(j["expectedKept"].get<double>(), 0.27);
  EXPECT_EQ(j["nothingTakesPart"], false);
  ASSERT_EQ(j["table"].size(), 3u);
  EXPECT_EQ(j["table"][0], nlohmann::json::parse(
                               R"({"issue": "2026002", "draw": "312", "number": "12", "kept": false, "removedBy": "型态 严格级",
                                   "survivors": 9})"));
  // table[2] is 2026004, which was kept, so nothing removed it.
  EXPECT_EQ(j["table"][2]["removedBy"], nullptr);
  // rows[1] is the tens row, which alone removes only 34.
  EXPECT_EQ(j["rows"][1], nlohmann::json::parse(R"({"row": "十位", "group": "定胆", "removed": 1})"));
  EXPECT_EQ(j["unreadableLines"][0]["line"], 4);
  EXPECT_EQ(j["unreadableLineCount"], 1);
}

TEST(BacktestCli, NothingTakingPartAndStandardInput) {
  // "-" reads the conditions "{}" from standard input; with nothing taking part, each draw only
  // shows its last two digits.
  const Outcome o = runCli({"backtest", "-", writeFile("bt_plain.txt", "358\n102\n")}, "{}");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "2 draws: 0条件参与缩水, no condition takes part\n期号\t开奖\t号码\t结果\t注数\n-\t358\t58\t-\t-\n-\t102\t02\t-\t-\n");
  // The single draw 115 gives 15, which is kept: 1 × 0.09 shows as 0.1.
  const Outcome fromStdin = runCli({"backtest", writeFile("bt_panel.json", kPanel), "-"}, "1 115\n");
  EXPECT_NE(fromStdin.out.find("1 draws: 1 kept (100.0%, 随机期望 0.1 期)"), std::string::npos) << fromStdin.out;
}

TEST(BacktestCli, RefusalsExitTwoWithOneLine) {
  const std::string panel = writeFile("bt_panel.json", kPanel);
  const std::string history = writeFile("bt_history.csv", kHistory);
  // The length is given, so both NUL bytes end up in the file.
  const std::string binary = writeFile("bt_binary", std::string("1 123\n\0\0", 8));
  const std::string empty = writeFile("bt_empty", "");
  const struct {
    std::vector<std::string> args;
    std::string errHas;
  } cases[] = {
      {{"backtest"}, "give one condition file and one history file"},
      {{"backtest", panel}, "give one condition file and one history file"},
      {{"backtest", "--last", "0", panel, history}, "--last 0: not a positive number"},
      {{"backtest", "--last", "x", panel, history}, "--last x: not a positive"},
      {{"backtest", panel, history, "--last"}, "--last needs a number"},
      {{"backtest", "--frob", panel, history}, "unknown option --frob"},
      {{"backtest", "-", "-"}, "only one file can be standard input"},
      {{"backtest", panel, binary}, "bt_binary: binary data"},
      {{"backtest", panel, empty}, "bt_empty: no draws: the text is empty"},
      {{"backtest", panel, testing::TempDir() + "/bt_missing"}, "bt_missing: cannot be read"},
      {{"backtest", writeFile("bt_bad.json", "{\"x\": 1}"), history}, "bt_bad.json: "},
  };
  // The shared helper checks each case against its expected error text.
  for (const auto& c : cases) twostar::test::expectRefused(runCli(c.args), c.errHas);
}

TEST(BacktestCli, Help) {
  const Outcome o = runCli({"--help"});
  EXPECT_NE(o.out.find("twostar-cli backtest [--json] [--last N] FILE HISTORY"), std::string::npos);
}

#ifndef _WIN32
// The largest history read of the shortest lines: over eleven million draws.
// Meaningful alone in its process, as ctest runs it.
TEST(BacktestCliMemory, ShortLinesCostAtMostEightTimesTheFile) {
  // Skipped when the environment variable is set.
  if (std::getenv("TWOSTAR_SANITIZED")) GTEST_SKIP() << "memory figures mean nothing under sanitizers";
  const std::string path = testing::TempDir() + "/bt_short_lines.txt";
  constexpr std::size_t kFileMiB = 32;  // the most a history may be
  // Each line "12\n" is 3 bytes, so 32 MiB holds 11184810 lines.
  const std::size_t lines = (kFileMiB << 20) / 3;
  {
    std::ofstream file(path, std::ios::binary);
    std::string block;
    for (int i = 0; i < 4096; ++i) block += "12\n";
    // Whole blocks of 4096 lines, then a partial last block, so exactly `lines` lines are written.
    for (std::size_t written = 0; written < lines; written += 4096) {
      file.write(block.data(), static_cast<std::streamsize>(std::min<std::size_t>(4096, lines - written) * 3));
    }
  }
  const auto peakMiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as KiB here, so dividing by 1024 gives MiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  };
  const double before = peakMiB();
  const Outcome o = runCli({"backtest", "--last", "2", writeFile("bt_panel.json", kPanel), path});
  // The peak only ever grows, so the difference is what this run added above the earlier peak.
  const double growth = peakMiB() - before;
  std::filesystem::remove(path);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.substr(0, o.out.find(':')), "2 draws");
  // Eight times 32 MiB allows 256 MiB of growth.
  EXPECT_LE(growth, 8.0 * kFileMiB) << "MiB for a file of " << kFileMiB << " MiB";
}
#endif

}  // namespace
