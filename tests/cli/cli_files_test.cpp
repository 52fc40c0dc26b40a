// The command line run in process, on every system: what it prints, what it
// refuses, and files whose names are not ASCII.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_driver.h"
#include "twostar/cli/cli.h"

namespace {

using Outcome = twostar::test::CliOutcome;
Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
  return twostar::test::runCli(args, input);
}

// A file `name` in the test folder, apart from the other command-line tests' files.
std::string writeFile(const std::string& name, const std::string& text) {
  return twostar::test::writeFile("cli_run_" + name, text);
}

TEST(CliFiles, PrintsTheResultForAFileWhateverItsName) {
  const std::string five = R"({"danGroup": {"rows": [{"danText": "5"}]}})";
  for (const std::string name : {"five.json", "五胆 条件.json", "двa.json"}) {
    const Outcome o = run({writeFile(name, five)});
    EXPECT_EQ(o.status, 0) << name;
    EXPECT_EQ(o.out, "05 15 25 35 45 50 51 52 53 54 55 56 57 58 59 65 75 85 95\n共19注\n") << name;
    EXPECT_EQ(o.err, "") << name;
  }
}

TEST(CliFiles, StandardInputAndJson) {
  EXPECT_EQ(run({"-"}, "{}").out, "\n0条件参与缩水\n");
  const Outcome o = run({"--json", "-"}, R"({"shape": {"sum": {"text": "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"}}})");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "{\"numbersText\": \"\", \"countCaption\": \"共0注\"}\n");
}

TEST(CliFiles, RefusalsExitTwoWithOneLineAndNoOutput) {
  const std::string bad = writeFile("坏.json", R"({"danGroup": {"rows": [{}, {"countBoxes": [true]}]}})");
  const struct {
    std::vector<std::string> args;
    std::string errHas;
  } cases[] = {
      {{bad}, "坏.json: danGroup.rows[1].countBoxes: must be an array of exactly 3 booleans"},
      {{writeFile("语法.json", "{\"shape\":")}, "语法.json: is not valid UTF-8 JSON"},
      {{writeFile("missing-dir-free.json", "") + ".absent"}, ".absent: cannot be read"},
      {{}, "no condition file"},
      {{"--frobnicate", "x.json"}, "unknown option"},
      {{"a.json", "b.json"}, "exactly one"},
      {{"a.json", "--history"}, "--history needs a history file"},
      {{"a.json", "--history", "h.txt", "--history", "h.txt"}, "give --history once"},
  };
  for (const auto& c : cases) twostar::test::expectRefused(run(c.args), c.errHas);
}

TEST(CliFiles, HelpAndVersion) {
  EXPECT_NE(run({"--help"}).out.find("shape.twoDigit"), std::string::npos);
  EXPECT_EQ(run({"--version"}).out, std::string("twostar-cli ") + TWOSTAR_VERSION + "\n");
}

}  // namespace
