// twostar-cli explain, run in process.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_driver.h"
#include "twostar/cli/cli.h"
#include "twostar/rows.h"

namespace {

using Outcome = twostar::test::CliOutcome;
using twostar::test::runCli;
using twostar::test::writeFile;

// 后二胆1 "5" strict; 和尾 "0" tolerant at 0..0; 胆合跨积1 tolerant under an
// empty range. 18 numbers survive: those with a 5 but 55.
const char* kPanel = R"({
  "danGroup": {"rows": [{"danText": "5"}, {"danText": "7", "countBoxes": [false, false, false]}]},
  "danSumSpanProduct": {"rows": [{"danText": "1", "tolerant": true}], "minMisses": 2, "maxMisses": 1},
  "shape": {"sumTail": {"text": "0", "tolerant": true}}
})";

TEST(Explain, ReportAgreesWithThePlainRun) {
  const std::string file = writeFile("explain.json", kPanel);
  const Outcome run = runCli({file});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), "共18注\n");

  const Outcome o = runCli({"explain", file});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out.substr(0, o.out.find('\n') + 1), "  条件       级别    参与  保留  原因\n");
  EXPECT_NE(o.out.find("! 后二胆1    严格级  是    19    保留最少\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("  后二胆2    严格级  否          计数框全未勾选\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("胆合跨积 容错级：1个条件，容错范围为空（小2>大1），本级不计\n"), std::string::npos);
  EXPECT_TRUE(o.out.ends_with("\n结果：共18注\n")) << o.out;

  // Standard input, and --json anywhere.
  EXPECT_EQ(runCli({"explain", "-"}, kPanel).out, o.out);
  const Outcome json = runCli({"explain", "-", "--json"}, kPanel);
  ASSERT_EQ(json.status, 0);
  EXPECT_EQ(runCli({"explain", "--json", file}).out, json.out);
}

TEST(Explain, ReportAsJson) {
  const Outcome o = runCli({"explain", "--json", writeFile("explain.json", kPanel)});
  ASSERT_EQ(o.status, 0);
  const auto j = nlohmann::json::parse(o.out);
  ASSERT_EQ(j["rows"].size(), twostar::kAllRows.size());
  EXPECT_EQ(j["rows"][0]["row"], "后二胆1");
  EXPECT_EQ(j["rows"][0]["kept"], 19);
  EXPECT_EQ(j["rows"][0]["riskiest"], true);
  EXPECT_EQ(j["rows"][0]["keeps"], "05 15 25 35 45 50 51 52 53 54 55 56 57 58 59 65 75 85 95");
  EXPECT_EQ(j["rows"][1]["idle"], "noCountBox");
  EXPECT_TRUE(j["rows"][1]["kept"].is_null());
  EXPECT_EQ(j["rows"][6]["takesPart"], false);
  EXPECT_EQ(j["rows"][6]["idle"], nullptr);
  EXPECT_EQ(j["rows"][10]["idle"], "nothingTicked");
  ASSERT_EQ(j["levels"].size(), 10u);
  EXPECT_EQ(j["levels"][3]["level"], "胆合跨积 容错级");
  EXPECT_EQ(j["levels"][3]["rangeEmpty"], true);
  EXPECT_EQ(j["levels"][3]["counts"], false);
  EXPECT_EQ(j["levels"][7]["passed"], 90);
  EXPECT_EQ(j["countCaption"], "共18注");
  EXPECT_EQ(j["survivorCount"], 18);
  EXPECT_EQ(j["numbersText"], "05 15 25 35 45 50 51 52 53 54 56 57 58 59 65 75 85 95");
}

TEST(Explain, OneNumbersVerdict) {
  const std::string file = writeFile("explain.json", kPanel);
  Outcome o = runCli({"explain", file, "55"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "55 的判定\n"
            "后二胆 严格级：1个条件，须全部满足；不满足0个 → 通过\n"
            "  后二胆1  满足\n"
            "型态 容错级：1个条件，允许不满足0–0个；不满足1个 → 淘汰\n"
            "  和尾  不满足\n"
            "结论：被「型态 容错级」淘汰\n");
  o = runCli({"explain", file, "5"});
  EXPECT_TRUE(o.out.starts_with("05 的判定\n")) << o.out;
  EXPECT_TRUE(o.out.ends_with("结论：保留\n")) << o.out;

  o = runCli({"explain", "--json", file, "37"});
  ASSERT_EQ(o.status, 0);
  const auto j = nlohmann::json::parse(o.out);
  EXPECT_EQ(j["number"], "37");
  EXPECT_EQ(j["verdict"], "removed");
  EXPECT_EQ(j["removedBy"], "后二胆 严格级");
  ASSERT_EQ(j["levels"].size(), 2u);
  EXPECT_EQ(j["levels"][0]["misses"], 1);
  EXPECT_EQ(j["levels"][0]["rows"][0]["met"], false);
  EXPECT_EQ(j["levels"][1]["kind"], "tolerant");

  const auto none = nlohmann::json::parse(runCli({"explain", "--json", "-", "7"}, "{}").out);
  EXPECT_EQ(none["verdict"], "nothingCounted");
  EXPECT_TRUE(none["removedBy"].is_null());
}

TEST(Explain, RefusalsExitTwoWithOneLine) {
  const std::string bad = writeFile("bad.json", R"({"shape": {"minMisses": 8}})");
  const std::string good = writeFile("explain.json", kPanel);
  const struct {
    std::vector<std::string> args;
    std::string errHas;
  } cases[] = {
      {{"explain"}, "explain: no condition file given"},
      {{"explain", good, "37", "38"}, "at most one number"},
      {{"explain", good, "123"}, "explain: 123: not a number from 00 to 99"},
      {{"explain", good, "-5"}, "unknown option -5"},
      {{"explain", good, "x"}, "x: not a number"},
      {{"explain", "--frobnicate", good}, "unknown option --frobnicate"},
      {{"explain", testing::TempDir() + "/missing.json"}, "missing.json: cannot be read"},
      {{"explain", bad, "37"}, bad + ": shape.minMisses: "},
  };
  for (const auto& c : cases) twostar::test::expectRefused(runCli(c.args), c.errHas);
}

// 重号 留 2 and 遗漏 0..0: with the history "… 894" the numbers of 8, 9 and 4
// twice over, and only 94 (上期) has 遗漏 0.
const char* kLastDrawPanel = R"({"extra": {"repeat": {"countBoxes": [false, false, true]},
                                           "omission": {"min": 0, "max": 0, "tolerant": true}}})";

TEST(Explain, LastDrawRowsNeedTheHistoryOption) {
  const std::string file = writeFile("extra.json", kLastDrawPanel);
  const std::string history = writeFile("extra_history.txt", "2025216 123\n2025217 894\n");

  EXPECT_EQ(runCli({file}).out, "\n0条件参与缩水\n");
  EXPECT_EQ(runCli({file, "--history", history}).out, "94\n共1注\n");
  EXPECT_EQ(runCli({"--history", history, "--json", file}).out, "{\"numbersText\": \"94\", \"countCaption\": \"共1注\"}\n");
  // A history without a draw is refused.
  EXPECT_EQ(runCli({file, "--history", writeFile("blank.txt", "期号 号码\n")}).status, 2);

  const Outcome without = runCli({"explain", file});
  ASSERT_EQ(without.status, 0);
  EXPECT_NE(without.out.find("重号"), std::string::npos);
  EXPECT_NE(without.out.find("没有开奖历史"), std::string::npos) << without.out;
  const auto j = nlohmann::json::parse(runCli({"explain", "--json", file}).out);
  EXPECT_EQ(j["rows"][22]["row"], "重号");
  EXPECT_EQ(j["rows"][22]["idle"], "noHistory");
  EXPECT_EQ(j["rows"][22]["reason"], "没有开奖历史");

  const auto with = nlohmann::json::parse(runCli({"explain", "--json", "--history", history, file}).out);
  EXPECT_EQ(with["rows"][22]["takesPart"], true);
  EXPECT_EQ(with["rows"][22]["keeps"], "44 49 94 99");
  EXPECT_EQ(with["levels"][9]["level"], "扩展 容错级");
  EXPECT_EQ(with["levels"][9]["passed"], 1);
  const Outcome verdict = runCli({"explain", "--history", history, file, "49"});
  EXPECT_NE(verdict.out.find("结论：被「扩展 容错级」淘汰"), std::string::npos) << verdict.out;

  for (const std::vector<std::string>& args : {std::vector<std::string>{file, "--history"},
                                               {"explain", file, "--history", history, "--history", history},
                                               {"explain", "-", "--history", "-"},
                                               {file, "--history", writeFile("none.txt", "")}}) {
    const Outcome refused = runCli(args, "{}");
    EXPECT_EQ(refused.status, 2) << args.back();
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
}

TEST(Explain, Help) {
  const Outcome o = runCli({"explain", "--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("twostar-cli explain [--json] [--history HISTORY] FILE [NUMBER]"), std::string::npos);
}

}  // namespace
