// twostar-cli combine, and backtest of a combination file, run in process.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_driver.h"
#include "twostar/cli/cli.h"

namespace {

using Outcome = twostar::test::CliOutcome;
using twostar::test::runCli;
using twostar::test::writeFile;

// 十位1 keeps 10..19, 个位9 keeps x9, the third set takes no part.
const char* kCombination = R"({
  "sets": [
    {"positionDigits": {"tens": {"digitBoxes": [false, true, false, false, false, false, false, false, false, false]}}},
    {"positionDigits": {"units": {"digitBoxes": [false, false, false, false, false, false, false, false, false, true]}}},
    {}
  ],
  "names": ["十位1", "个位9", "空"],
  "maxMisses": 1
})";

const char* kAnyTen = "10 11 12 13 14 15 16 17 18 19";

// Numbers 15, 12, 34, 19, oldest first.
const char* kHistory = "2026001 115\n2026002 312\n2026003 534\n2026004 219\n";

TEST(CombineCli, PrintsTheResultAndCaptionAsARunDoes) {
  const std::string file = writeFile("combine.json", kCombination);
  const Outcome o = runCli({"combine", file});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "09 " + std::string(kAnyTen) + " 29 39 49 59 69 79 89 99\n共19注\n");

  const std::string strict = writeFile("combine_strict.json", std::string(kCombination).replace(
                                                                  std::string(kCombination).find("\"maxMisses\": 1"),
                                                                  14, "\"maxMisses\": 0"));
  EXPECT_EQ(runCli({"combine", strict}).out, "19\n共1注\n");
  // The numbers printed as every command prints them.
  std::string commas = o.out;
  std::replace(commas.begin(), commas.end(), ' ', ',');
  EXPECT_EQ(runCli({"combine", "--separator", "comma", file}).out, commas);
  EXPECT_EQ(runCli({"combine", "--separator", "line", strict}).out, "19\n共1注\n");
  // From standard input, with a history the sets do not read.
  EXPECT_EQ(runCli({"combine", "-", "--history", writeFile("combine_history.txt", kHistory)}, kCombination).out,
            o.out);

  const struct {
    const char* json;
    const char* out;
  } nothing[] = {
      {R"({"sets": [{}, {}], "maxMisses": 2})", "\n0条件参与缩水\n"},
      {R"({"sets": [{"shape": {"sum": {"text": "1"}}}], "minMisses": 1, "maxMisses": 0})", "\n0条件参与缩水\n"},
      {R"({"sets": [{"shape": {"sum": {"text": "1"}}}], "minMisses": 1, "maxMisses": 1})", "01 10\n共2注\n"},
  };
  for (const auto& c : nothing) EXPECT_EQ(runCli({"combine", "-"}, c.json).out, c.out) << c.json;
}

TEST(CombineCli, JsonNamesEverySetWithItsCountAndTheKeptNumbersItHolds) {
  const Outcome o = runCli({"combine", "--json", writeFile("combine.json", kCombination)});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json j = nlohmann::json::parse(o.out);
  EXPECT_EQ(j["countCaption"], "共19注");
  EXPECT_EQ(j["numbersText"].get<std::string>().substr(0, 6), "09 10 ");
  EXPECT_EQ(j["sets"], nlohmann::json::parse(R"([
    {"name": "十位1", "countCaption": "共10注", "takesPart": true, "holds": 10},
    {"name": "个位9", "countCaption": "共10注", "takesPart": true, "holds": 10},
    {"name": "空", "countCaption": "0条件参与缩水", "takesPart": false, "holds": 0}])"));
  // Without names a set is called by its place.
  const Outcome unnamed = runCli({"combine", "--json", "-"}, R"({"sets": [{}, {"shape": {"sum": {"text": "0"}}}]})");
  EXPECT_EQ(nlohmann::json::parse(unnamed.out)["sets"][1]["name"], "方案2");
}

TEST(CombineCli, RefusalsExitTwoWithOneLineNamingTheKeyPath) {
  const std::string good = writeFile("combine.json", kCombination);
  const std::string badSet =
      writeFile("combine_bad.json", R"({"sets": [{}, {}, {"danGroup": {"rows": [{"mode": "留"}]}}]})");
  const struct {
    std::vector<std::string> args;
    std::string errHas;
  } cases[] = {
      {{"combine"}, "no combination file given"},
      {{"combine", good, good}, "give exactly one combination file"},
      {{"combine", "--frob", good}, "unknown option --frob"},
      {{"combine", good, "--history"}, "--history needs a history file"},
      {{"combine", good, "--history", "a.txt", "--history", "b.txt"}, "combine: give --history once"},
      {{"combine", good, "--group"}, "combine: unknown option --group"},
      {{"combine", "-", "--history", "-"}, "only one file can be standard input"},
      {{"combine", badSet}, "combine_bad.json: sets[2].danGroup.rows[0].mode: must be \"keep\" or \"kill\""},
      {{"combine", writeFile("combine_plain.json", "{}")}, "combine_plain.json: sets: is missing"},
      {{"combine", writeFile("combine_range.json", R"({"sets": [{}], "maxMisses": 2})")}, "maxMisses: must be an integer from 0 to 1"},
      {{"combine", good, "--history", writeFile("combine_empty.txt", "")}, "combine_empty.txt: no draws"},
      {{"combine", testing::TempDir() + "/combine_missing.json"}, "combine_missing.json: cannot be read"},
      {{"backtest", badSet, writeFile("combine_history.txt", kHistory)}, "sets[2].danGroup.rows[0].mode"},
  };
  for (const auto& c : cases) twostar::test::expectRefused(runCli(c.args), c.errHas);
}

TEST(CombineCli, BacktestOfACombinationListsTheSetsMostOftenWrongFirst) {
  std::string strict(kCombination);
  strict.replace(strict.find("\"maxMisses\": 1"), 14, "\"maxMisses\": 0");
  const std::string file = writeFile("combine_strict.json", strict);
  const std::string history = writeFile("combine_history.txt", kHistory);
  const Outcome o = runCli({"backtest", file, history});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "4 draws: 1 kept (25.0%), 3 removed; 1 numbers survive\n"
            "期号\t开奖\t号码\t结果\n"
            "2026001\t115\t15\tremoved (1 miss)\n"
            "2026002\t312\t12\tremoved (1 miss)\n"
            "2026003\t534\t34\tremoved (2 misses)\n"
            "2026004\t219\t19\tkept\n"
            "draws each set would have removed on its own, most often wrong first (- takes no part):\n"
            "个位9\t3\n"
            "十位1\t1\n"
            "空\t-\n");

  const Outcome j = runCli({"backtest", "--json", "--last", "2", file, history});
  ASSERT_EQ(j.status, 0) << j.err;
  const nlohmann::json r = nlohmann::json::parse(j.out);
  std::vector<std::string> keys;
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(j.out);
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"draws", "kept", "removed", "rate", "expectedKept", "nothingTakesPart",
                                            "survivors", "minMisses", "maxMisses", "table", "sets", "unreadableLines",
                                            "unreadableLineCount"}));
  EXPECT_EQ(r["draws"], 2);
  EXPECT_EQ(r["kept"], 1);
  EXPECT_EQ(r["survivors"], 1);
  EXPECT_DOUBLE_EQ(r["expectedKept"].get<double>(), 0.02);
  EXPECT_EQ(r["table"][0], nlohmann::json::parse(
                               R"({"issue": "2026003", "draw": "534", "number": "34", "kept": false, "counted": true,
                                   "misses": 2, "survivors": 1})"));
  // A tie keeps the sets in their order.
  EXPECT_EQ(r["sets"][0], nlohmann::json::parse(R"({"name": "十位1", "set": 1, "removed": 1, "drawsTakingPart": 2})"));
  EXPECT_EQ(r["sets"][2]["drawsTakingPart"], 0);
  EXPECT_FALSE(r.contains("rows"));
  EXPECT_EQ(r["unreadableLines"], nlohmann::json::array());
  EXPECT_EQ(r["unreadableLineCount"], 0);
  // An unreadable line is passed over and listed.
  const Outcome bad = runCli({"backtest", "--json", file, writeFile("combine_bad_line.txt", std::string(kHistory) + "x\n")});
  ASSERT_EQ(bad.status, 0) << bad.err;
  const nlohmann::json b = nlohmann::json::parse(bad.out);
  EXPECT_EQ(b["draws"], 4);
  EXPECT_EQ(b["unreadableLines"], nlohmann::json::parse(R"([{"line": 5, "reason": "no draw: the line holds no number"}])"));
  EXPECT_EQ(b["unreadableLineCount"], 1);
  EXPECT_NE(bad.err.find(": line 5: "), std::string::npos) << bad.err;

  // A combination in which no set takes part keeps no draw.
  const Outcome none = runCli({"backtest", "-", history}, R"({"sets": [{}]})");
  EXPECT_EQ(none.out.substr(0, none.out.find('\n')), "4 draws: 0条件参与缩水, no condition takes part");
  EXPECT_NE(none.out.find("2026001\t115\t15\t-\n"), std::string::npos) << none.out;
}

TEST(CombineCli, Help) {
  const Outcome o = runCli({"--help"});
  EXPECT_NE(o.out.find("twostar-cli combine [--json] [--history HISTORY] [--separator S] [--gbk] FILE"),
            std::string::npos);
  EXPECT_NE(o.out.find("minMisses/maxMisses   integer 0..number of sets"), std::string::npos);
}

}  // namespace
