// twostar-cli stats, convert, and the 组选 form and separators of a run, in process.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_driver.h"
#include "twostar/attributes.h"

namespace {

using Outcome = twostar::test::CliOutcome;
using twostar::test::runCli;
using twostar::test::writeFile;

// Numbers 37, 73, 00, 37, 19 oldest first, written newest first with an unreadable line.
const char* kHistory =
    "2026005 5 1 9\n"
    "2026004 437\n"
    "oops\n"
    "2026003 200\n"
    "2026002 773\n"
    "2026001 137\n";

// The history gives tens digits 3, 7, 0, 3, 1 oldest first. Digit 3 appears twice, has one draw
// (19) after its last one, and has two draws (73, 00) between its two, hence 3 2 1 2. Digit 1
// appears only in the newest draw, after four draws without it, hence 1 1 0 4.
TEST(StatsCli, TablePerAttribute) {
  const std::string history = writeFile("stats_history_1.txt", kHistory);
  const Outcome o = runCli({"stats", history});
  EXPECT_EQ(o.status, 0);
  // The unreadable line is named on one line of its own; the rest is read.
  EXPECT_EQ(o.err.rfind("twostar-cli: " + history + ": line 3: ", 0), 0u) << o.err;
  // Exactly one newline on standard error means the bad-line warning is the only message, and
  // status 0 shows that one unreadable line does not fail the command.
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  // Only the header and the tens table are compared exactly; the text from the units heading on is
  // checked piece by piece below.
  EXPECT_EQ(o.out.substr(0, o.out.find("\n个位")),
            "5期，出现次数统计最近5期；遗漏与最大遗漏统计全部5期\n"
            "\n"
            "十位 (tens)\n"
            "值\t出现\t遗漏\t最大遗漏\n"
            "0\t1\t2\t2\n"
            "1\t1\t0\t4\n"
            "2\t0\t5\t5\n"
            "3\t2\t1\t2\n"
            "4\t0\t5\t5\n"
            "5\t0\t5\t5\n"
            "6\t0\t5\t5\n"
            "7\t1\t3\t3\n"
            "8\t0\t5\t5\n"
            "9\t0\t5\t5\n");
  for (const char* heading : {"和值 (sum)", "012路 (route)", "大中小 (sizeClass)", "形态 (form)", "质合 (primeComposite)",
                              "号码 (number)"}) {
    // Each heading must stand on a line of its own, so finding it inside a longer line does not
    // count.
    EXPECT_NE(o.out.find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
  }
  // Four of the five numbers are 杂号, all but 00. The newest number is one of them, so the omission
  // is 0, and the only gap is 00 itself, so the maximum is 1.
  EXPECT_NE(o.out.find("\n杂号\t4\t0\t1\n"), std::string::npos);
  // 37 was drawn first and fourth. So it counts 2, has one draw (19) after it, and at most two
  // draws (73, 00) without it.
  EXPECT_NE(o.out.find("\n37\t2\t1\t2\n"), std::string::npos);
}

// With --last 2 the counts cover only 37 and 19, while omissions still span all five draws. So
// tens digit 3 counts 1 but keeps the maximum omission of 2 from the older draws.
TEST(StatsCli, JsonShape) {
  const std::string history = writeFile("stats_history_2.txt", kHistory);
  const Outcome o = runCli({"stats", "--json", "--last", "2", history});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(o.out);
  EXPECT_EQ(j["draws"], 5);
  EXPECT_EQ(j["window"], 2);
  std::vector<std::string> keys;
  // ordered_json keeps keys in printed order, so this checks the order of the attributes, not just
  // which ones appear.
  for (const auto& [key, values] : j["attributes"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"tens", "units", "sumTail", "span", "sum", "route", "sizeClass", "form",
                                            "bigSmall", "oddEven", "primeComposite", "number"}));
  // Sums of two digits run from 0 to 18, giving 19 rows; number has one row for each of 00 to 99.
  EXPECT_EQ(j["attributes"]["sum"].size(), 19u);
  EXPECT_EQ(j["attributes"]["number"].size(), 100u);
  EXPECT_EQ(j["attributes"]["tens"][3],
            nlohmann::ordered_json::parse(R"({"value": "3", "count": 1, "omission": 1, "maxOmission": 2})"));
  EXPECT_EQ(j["attributes"]["sizeClass"][6]["value"], "小大");
  EXPECT_EQ(j["attributes"]["sizeClass"][6]["count"], 1);
  // Both windowed draws, 37 and 19, have a small tens digit and a big units digit, so 小大 counts 2
  // with omission 0.
  EXPECT_EQ(j["attributes"]["bigSmall"][2],
            nlohmann::ordered_json::parse(R"({"value": "小大", "count": 2, "omission": 0, "maxOmission": 2})"));
}

TEST(StatsCli, RefusedArguments) {
  const std::string history = writeFile("stats_history_3.txt", kHistory);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"stats"}, "twostar-cli: stats: give one history file (see --help)\n"},
      {{"stats", history, history}, "twostar-cli: stats: give one history file (see --help)\n"},
      {{"stats", "--last", "0", history}, "twostar-cli: stats: --last 0: not a positive number of draws\n"},
      {{"stats", history, "--last"}, "twostar-cli: stats: --last needs a number of draws or 'all'\n"},
      {{"stats", "--csv", history}, "twostar-cli: stats: unknown option --csv (see --help)\n"},
  };
  // Each refused call exits with status 2, writes nothing to standard output and writes exactly
  // the expected error line.
  for (const Case& c : cases) {
    const Outcome o = runCli(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
  // An empty history is refused as well, with a single line of error whose wording is not pinned
  // here.
  const Outcome empty = runCli({"stats", writeFile("stats_empty.txt", "")});
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(std::count(empty.err.begin(), empty.err.end(), '\n'), 1);
  // Standard input, and --last all.
  EXPECT_EQ(runCli({"stats", "--last", "all", "-"}, kHistory).out, runCli({"stats", history}).out);
}

// Group form puts the smaller digit first and merges repeats: 37 and 73 become 37, and 05 and 50
// become 05, leaving three. Direct form expands each number to both orders, but 33 gives only one.
TEST(ConvertCli, BothWaysWithSeparators) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {{"convert", "--to-group"}, "37 73,05\n50 33", "05 33 37\n组选共3注\n"},
      {{"convert", "--to-direct"}, "37 73,05\n33", "05 33 37 50 73\n共5注\n"},
      {{"convert", "--to-direct", "--separator", "comma"}, "73", "37,73\n共2注\n"},
      {{"convert", "--separator", "line", "--to-group"}, "73、91；19", "19\n37\n组选共2注\n"},
      {{"convert", "--to-group"}, "", "\n组选共0注\n"},
      {{"convert", "--to-direct", "-"}, "１２ 12", "12 21\n共2注\n"},  // full-width digits only separate
      {{"convert", "--to-group", "--gbk"}, "37", "37\n\xd7\xe9\xd1\xa1\xb9\xb2" "1\xd7\xa2\n"},
  };
  // Input may mix blanks, commas, line breaks and CJK punctuation. --separator only sets how the
  // output is joined, and empty input still prints an empty number line before the count.
  for (const Case& c : cases) {
    const Outcome o = runCli(c.args, c.input);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out) << c.input;
    EXPECT_EQ(o.err, "");
  }
  const std::string file = writeFile("convert_list.txt", "91 19");
  // A file argument is read like standard input, and 91 and 19 merge into the one group number 19.
  EXPECT_EQ(runCli({"convert", "--to-group", file}).out, "19\n组选共1注\n");
}

// Any token that is not exactly two digits refuses the whole list, as does a missing or doubled
// direction or an unknown separator word.
TEST(ConvertCli, RefusesWhatIsNotTwoDigits) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  };
  const Case cases[] = {
      {{"convert", "--to-group"}, "37 123 45", "twostar-cli: convert: \"123\" is not a number of two digits\n"},
      {{"convert", "--to-direct"}, "37,7", "twostar-cli: convert: \"7\" is not a number of two digits\n"},
      {{"convert"}, "37", "twostar-cli: convert: give --to-group or --to-direct (see --help)\n"},
      {{"convert", "--to-group", "--to-direct"}, "37", "twostar-cli: convert: give either --to-group or --to-direct\n"},
      {{"convert", "--to-group", "--separator", "tab"}, "37", "twostar-cli: --separator tab: not blank, comma or line\n"},
      {{"convert", "--to-group", "--separator"}, "37", "twostar-cli: --separator needs blank, comma or line\n"},
      {{"convert", "--to-group", "--json"}, "37", "twostar-cli: convert: unknown option --json (see --help)\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = runCli(c.args, c.input);
    EXPECT_EQ(o.status, 2) << c.input;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

TEST(RunCli, GroupFormAndSeparators) {
  // 十位 1 or 3 kept, 二码 kills 13: 10..12, 14..19, 30..39 without 31.
  const std::string panel = writeFile("group_panel.json", R"({
    "positionDigits": {"tens": {"digitBoxes": [false, true, false, true, false, false, false, false, false, false]}},
    "shape": {"twoDigit": {"text": "13"}}
  })");
  EXPECT_EQ(runCli({panel}).out,
            "10 11 12 14 15 16 17 18 19 30 32 33 34 35 36 37 38 39\n共18注\n");
  // The same 18 numbers print in group form: 10 becomes 01, 30 becomes 03 and 32 becomes 23. The
  // count stays 18 because no two kept numbers share the same pair of digits.
  EXPECT_EQ(runCli({panel, "--group"}).out, "01 03 11 12 14 15 16 17 18 19 23 33 34 35 36 37 38 39\n组选共18注\n");
  // --json puts the joined numbers and the caption into two string fields, with the comma
  // separator applied inside numbersText.
  EXPECT_EQ(runCli({"--group", "--separator", "comma", "--json", panel}).out,
            "{\"numbersText\": \"01,03,11,12,14,15,16,17,18,19,23,33,34,35,36,37,38,39\", "
            "\"countCaption\": \"组选共18注\"}\n");
  // The sum list leaves out only 10, and the nine numbers that remain all have digit sum 10. In
  // group form 19/91, 28/82, 37/73 and 46/64 pair up, which leaves five.
  const std::string two = writeFile("group_two.json", R"({"shape": {"sum": {"text": "0 1 2 3 4 5 6 7 8 9 11 12 13 14 15 16 17 18"}}})");
  EXPECT_EQ(runCli({two, "--separator", "line"}).out,
            "19\n28\n37\n46\n55\n64\n73\n82\n91\n共9注\n");
  EXPECT_EQ(runCli({two, "--group"}).out, "19 28 37 46 55\n组选共5注\n");
  // With no conditions set, the caption states that none took part instead of giving a count, and
  // the number line is empty.
  EXPECT_EQ(runCli({"--group", "-"}, "{}").out, "\n0条件参与缩水\n");
  // --gbk changes only the bytes of the caption; the empty number line and the line layout stay
  // the same.
  EXPECT_EQ(runCli({"--group", "--gbk", "-"}, "{}").out,
            "\n0\xcc\xf5\xbc\xfe\xb2\xce\xd3\xeb\xcb\xf5\xcb\xae\n");
  // A run checks the separator word as convert does, with the same message.
  const Outcome bad = runCli({"--separator", "semicolon", panel});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "twostar-cli: --separator semicolon: not blank, comma or line\n");
}

}  // namespace
