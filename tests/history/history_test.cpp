// Reading, merging and writing draw histories, and the per-number picture.

#include "twostar/history.h"

#include <gtest/gtest.h>

namespace twostar {
namespace {

// One reading case: the line, then the 期号, digits and number it must give. The number is the
// draw's last two digits, so "905" gives 5; a negative number marks a line that must give no draw,
// its other fields unused.
struct LineCase {
  const char* line;
  const char* issue;
  const char* digits;
  int number;
};

TEST(HistoryLine, ReadsTheCommonForms) {
  // Full-width digits, space and comma read as their ASCII forms, and 第…期 around a 期号 is dropped.
  // A bare run of three digits reads as a draw without 期号; "2026123期:358" is refused even so.
  const LineCase cases[] = {
      {"2026123 3 5 8", "2026123", "358", 58},
      {"2026123,358", "2026123", "358", 58},
      {"2026123 12345", "2026123", "12345", 45},
      {"358", "", "358", 58},
      {"3 5 8", "", "358", 58},
      {"2026123\t3\t5\t8\r", "2026123", "358", 58},
      {"２０２６１２３　３，５，８", "2026123", "358", 58},
      {"第2026123期 3 5 8", "2026123", "358", 58},
      {"2026123期:358", "", "", -1},
      // A date splits into short numbers; it is passed over as one token.
      {"2011078 2011-03-26 2 4 6", "2011078", "246", 46},
      {"2011078 2011/03/26 9 0 5", "2011078", "905", 5},
      {"2011078 2011年3月26日 9 0 5", "2011078", "905", 5},
      // Five digits: the last two count.
      {"20160604102 2 5 0 3 6", "20160604102", "25036", 36},
      // A quoted CSV field; a leading zero in the 期号 stays.
      {"04001,2004-11-14,\"9,2,8,8,2\"", "04001", "92882", 82},
      {"2002003,2002-01-03,005", "2002003", "005", 5},
      // A trailing word with a digit, and trailing decimals, are not the draw.
      {"2002001,2002-01-01,0,7,3,3d", "2002001", "073", 73},
      {"2002001,2002-01-01,\"4,0,2\",94.872,13.5", "2002001", "402", 2},
      // A byte order mark anywhere is white space; lone dashes between digits are separators.
      {"\xEF\xBB\xBF" "2026010 3 5 8", "2026010", "358", 58},
      {"2026010\xEF\xBB\xBF 3\xEF\xBB\xBF" "5 8\xEF\xBB\xBF", "2026010", "358", 58},
      {"2026010 3 - 5 - 8", "2026010", "358", 58},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const LineParse p = parseHistoryLine(c.line);
    // A refused line is only checked for having no draw; reasons are tested in the next test.
    if (c.number < 0) {
      EXPECT_FALSE(p.draw);
      continue;
    }
    ASSERT_TRUE(p.draw) << p.reason;
    EXPECT_EQ(p.draw->issue, c.issue);
    EXPECT_EQ(p.draw->digits, c.digits);
    EXPECT_EQ(p.draw->number, c.number);
  }
}

// Each reason is matched as a substring, so a message may say more than the listed words.
TEST(HistoryLine, RefusesWithAReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"26130,2026-05-20,71,0,7", "one run of digits or single digits"},
      {"2026123", "a 期号 without a draw"},
      {"2026123 5", "a draw of 1 digit"},
      {"2026123 12345678", "a draw of 8 digits"},
      {"2026123 358 123", "one run of digits or single digits"},
      {"abc", "no draw"},
      {"2026123 2026-01-01", "without a draw"},
      {"123456789012345678901 358", "期号 of 21 digits"},
      // "2026123期 358" in GBK: the 期号 must not be lost.
      {"2026123\xC6\xDA 358", "not UTF-8"},
      {"2026123 358 \xED\xA0\x80", "not UTF-8"},
      // A letter, a sign or a decimal point among the draw's digits is a typo.
      {"2026002 3 O 8", "\"O\" stands among the draw's digits"},
      {"3 -5 9", "\"-5\" stands among the draw's digits"},
      {"1,2.5,3", "\"2.5\" stands among the draw's digits"},
      {"2026002,2026-01-02,\"4,x,9\"", "\"x\" stands among"},
      {"2026002 3 5 ８点 8", "\"８点\" stands among"},
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line);
    const LineParse p = parseHistoryLine(line);
    EXPECT_FALSE(p.draw);
    EXPECT_NE(p.reason.find(reason), std::string::npos) << p.reason;
  }
  // A line of white space and commas gives no draw and an empty reason, unlike each refusal above,
  // whose reason holds its listed words.
  EXPECT_EQ(parseHistoryLine(" \t ,").reason, "");
}

// Collects each draw's 期号 in order, so order, replacement and sorting can be checked as one
// vector; draws without 期号 show as empty strings.
std::vector<std::string> issues(const std::vector<Draw>& draws) {
  std::vector<std::string> out;
  for (const Draw& d : draws) out.push_back(d.issue);
  return out;
}

TEST(History, HeaderCrlfBomAndErrorsWithLineNumbers) {
  const HistoryParse p = parseHistory(
      "\xEF\xBB\xBF期号,开奖日期,开奖号码\r\n"
      "2026001,2026-01-01,\"1,2,3\"\r\n"
      "\r\n"
      "期号,开奖日期,开奖号码\r\n"
      "2026002,2026-01-02,71,0,7\r\n"
      "2026003,2026-01-03,\"4,5,6\"");
  EXPECT_FALSE(p.refused());
  EXPECT_TRUE(p.headerSkipped);
  EXPECT_EQ(issues(p.draws), (std::vector<std::string>{"2026001", "2026003"}));
  EXPECT_EQ(p.draws[1].number, 56);
  ASSERT_EQ(p.errors.size(), 2u);
  EXPECT_EQ(p.errors[0].line, 4u);
  EXPECT_EQ(p.errors[1].line, 5u);
  EXPECT_EQ(p.errorCount, 2u);
}

// Two exports joined: the second one's byte order mark sits at a line's start.
TEST(History, AByteOrderMarkInsideTheTextKeepsTheIssue) {
  // Although 2026004 stands before 2026003 in the text, the draws come out in 期号 order, and the
  // second mark costs neither line its 期号.
  const HistoryParse p = parseHistory(
      "\xEF\xBB\xBF" "2026001 111\n2026002 222\n"
      "\xEF\xBB\xBF" "2026004 444\n2026003 333\n");
  EXPECT_EQ(issues(p.draws), (std::vector<std::string>{"2026001", "2026002", "2026003", "2026004"}));
  EXPECT_EQ(p.errorCount, 0u);
}

TEST(History, ATypoInADrawIsListedAndTheRestKept) {
  const HistoryParse p = parseHistory("2026001 1 2 3\n2026002 3 O 8\n2026003 4 5 6\n");
  EXPECT_EQ(issues(p.draws), (std::vector<std::string>{"2026001", "2026003"}));
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0].line, 2u);
}

// The reading of a whole text against merging its lines one by one: repeated
// 期号, 期号 with leading zeros, lines without 期号, order turned round or mixed.
TEST(History, ReadingAgreesWithMergingLineByLine) {
  // A fixed-seed linear congruential generator; next(n) takes the bits from 16 up modulo n, so
  // every round is repeatable.
  unsigned x = 7;
  const auto next = [&x](unsigned n) {
    x = x * 1103515245u + 12345u;
    return (x >> 16) % n;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    std::vector<Draw> lines;
    // 1 to 30 lines per round; about one text in four may have lines without 期号, and half the
    // texts count down.
    const unsigned count = 1 + next(30);
    const bool withoutIssues = next(4) == 0;
    const bool descending = next(2) == 0;
    for (unsigned i = 0; i < count; ++i) {
      // Adding 0 to 2 to a step of one lets 期号 repeat or fall out of order; when 期号 may be
      // missing, about one line in three goes without.
      std::string issue = withoutIssues && next(3) == 0 ? "" : std::to_string(descending ? 2000 - i - next(3) : 1000 + i + next(3));
      // A leading zero writes the same 期号 again, which must count as the same issue.
      if (!issue.empty() && next(5) == 0) issue = "0" + issue;
      if (!issue.empty() && next(7) == 0) issue = "1234567890123456789" + issue.substr(0, 1);  // 20 digits
      // Digits 100 to 999: three digits with no leading zero.
      const std::string digits = std::to_string(100 + next(900));
      // Line ends mix LF and CRLF.
      text += (issue.empty() ? "" : issue + " ") + digits + (next(2) ? "\n" : "\r\n");
      // The expected draw is built from the same 期号 and digits; the dereference relies on makeDraw
      // accepting each of them, the 20-digit 期号 included.
      lines.push_back(*makeDraw(issue, digits));
    }
    std::size_t replaced = 0;
    // Merging the lines into an empty history is the reference for the text's reading, replaced
    // count included.
    const std::vector<Draw> merged = mergeHistory({}, lines, &replaced);
    const HistoryParse p = parseHistory(text);
    ASSERT_FALSE(p.refused()) << p.refusal;
    EXPECT_EQ(p.draws, merged) << text;
    EXPECT_EQ(p.replacedCount, replaced);
    // For each merged draw, the index must locate the line that drawAt rereads into that same
    // draw, and must carry the draw's number beside it.
    const HistoryIndex index = indexHistory(text);
    ASSERT_EQ(index.lines.size(), merged.size());
    ASSERT_EQ(index.numbers.size(), merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) {
      EXPECT_EQ(drawAt(text, index.lines[i]), merged[i]);
      EXPECT_EQ(index.numbers[i], merged[i].number);
    }
  }
}

TEST(History, AHeaderInAnotherEncodingIsPassedOver) {
  const HistoryParse p = parseHistory("\xC6\xDA\xBA\xC5,\xBA\xC5\xC2\xEB\n2026001,358\n2026002\xC6\xDA,123\n");
  EXPECT_TRUE(p.headerSkipped);
  ASSERT_EQ(p.draws.size(), 1u);
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0].line, 3u);
  // Full-width and CJK text is valid; the two byte sequences that follow are rejected.
  EXPECT_TRUE(isValidUtf8("期号 ２"));
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));
  EXPECT_FALSE(isValidUtf8("\xE6\x9C"));
}

TEST(History, OnlyTheFirstLineIsAHeaderCandidate) {
  const HistoryParse p = parseHistory("2026001 123\nperiod,date,num1,num2,num3\n");
  EXPECT_FALSE(p.headerSkipped);
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0].line, 2u);
}

TEST(History, LineEndsOfEveryKindCountLines) {
  const HistoryParse p = parseHistory("x\r1 123\r2 456\n\n3 789\r\nbad\n");
  ASSERT_EQ(p.draws.size(), 3u);
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0].line, 6u);
}

TEST(History, NewestFirstIsTurnedRoundAndSortedByIssue) {
  // The 期号 fall throughout, so the order is turned round. They compare as numbers, which puts
  // 04001 before 13087.
  const HistoryParse p = parseHistory("25190,\"4,9,9,7,2\"\n13087,55555\n04002,\"1,7,3,8,7\"\n04001,92882\n");
  EXPECT_TRUE(p.reversed);
  EXPECT_EQ(issues(p.draws), (std::vector<std::string>{"04001", "04002", "13087", "25190"}));
  // Out of order but oldest first overall: sorted, not turned.
  const HistoryParse q = parseHistory("3 111\n1 222\n2 333\n4 444\n");
  EXPECT_FALSE(q.reversed);
  EXPECT_EQ(issues(q.draws), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Not every line has a 期号: the lines' order is kept.
  const HistoryParse m = parseHistory("3 333\n222\n1 111\n");
  EXPECT_FALSE(m.reversed);
  EXPECT_EQ(issues(m.draws), (std::vector<std::string>{"3", "", "1"}));
}

TEST(History, WithoutIssuesTheLineOrderIsKept) {
  const HistoryParse p = parseHistory("358\n102\n777\n");
  ASSERT_EQ(p.draws.size(), 3u);
  EXPECT_EQ(p.draws[0].digits, "358");
  EXPECT_EQ(p.draws[2].digits, "777");
}

TEST(History, ARepeatedIssueReplacesTheEarlierDraw) {
  // The repeated 2026001 takes the earlier draw's place with the later line's digits, and counts
  // as one replacement.
  HistoryParse p = parseHistory("2026001 111\n2026002 222\n2026001 999\n");
  EXPECT_EQ(p.replacedCount, 1u);
  ASSERT_EQ(p.draws.size(), 2u);
  EXPECT_EQ(p.draws[0].digits, "999");
  // Leading zeros do not make another 期号; newest first too, the later line wins.
  p = parseHistory("05 555\n04 444\n004 123\n");
  EXPECT_EQ(p.replacedCount, 1u);
  ASSERT_EQ(p.draws.size(), 2u);
  EXPECT_EQ(p.draws[0].digits, "123");
  EXPECT_EQ(p.draws[1].digits, "555");
}

TEST(History, RefusesWholeTexts) {
  // The cases are empty and blank texts, and a NUL at 0-based byte 12, right after the twelve-byte
  // first line, reported as byte 13. Then come a UTF-16 byte order mark, three lines none of which
  // is a draw, and one byte over kMaxHistoryBytes. The explicit length 15 keeps the NUL inside the
  // std::string.
  const std::pair<std::string, const char*> cases[] = {
      {"", "empty"},
      {" \r\n\n\t\n", "empty"},
      {std::string("2026001 123\n\0\x01\x02", 15), "binary data (a NUL byte at byte 13)"},
      {"\xFF\xFE" "2\0" "0\0", "UTF-16"},
      {"期号\nabc\n2026001\n", "no line could be read as a draw (3 unreadable)"},
      {std::string(kMaxHistoryBytes + 1, '1'), "at most 32 MiB"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(reason);
    const HistoryParse p = parseHistory(text);
    EXPECT_TRUE(p.refused());
    // A refused text keeps no draws, not even the readable first line of the NUL case.
    EXPECT_TRUE(p.draws.empty());
    EXPECT_NE(p.refusal.find(reason), std::string::npos) << p.refusal;
  }
}

TEST(History, ListsAtMostAThousandErrorsButCountsAll) {
  std::string text = "1 123\n";
  for (int i = 0; i < 1500; ++i) text += "bad line\n";
  const HistoryParse p = parseHistory(text);
  EXPECT_EQ(p.draws.size(), 1u);
  EXPECT_EQ(p.errors.size(), kMaxListedLineErrors);
  EXPECT_EQ(p.errorCount, 1500u);
  EXPECT_EQ(p.errors.back().line, kMaxListedLineErrors + 1);
}

TEST(History, ProgressIsReportedAndCanCancel) {
  std::string text;
  // 1000 lines of 14 bytes each, 14000 bytes in all.
  for (int i = 0; i < 1000; ++i) text += std::to_string(2000000 + i) + " 1 2 3\n";
  std::vector<std::size_t> seen;
  ParseOptions options;
  options.progressEvery = 100;
  options.progress = [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, text.size());
    seen.push_back(done);
    return true;
  };
  EXPECT_EQ(parseHistory(text, options).draws.size(), 1000u);
  // With progressEvery at 100 there are 11 reports in rising order, the last at the full size.
  ASSERT_EQ(seen.size(), 11u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), text.size());

  // Returning false once 5000 bytes are done cancels the read. The refusal then reads "cancelled",
  // and no draw is kept from the lines already read.
  options.progress = [](std::size_t done, std::size_t) { return done < 5000; };
  const HistoryParse p = parseHistory(text, options);
  EXPECT_EQ(p.refusal, "cancelled");
  EXPECT_TRUE(p.draws.empty());
}

TEST(History, ExportReadsBackUnchanged) {
  // The header is dropped, the leading zeros of 04001 and of 073 stay, and draws of two and five
  // digits read back as well.
  const HistoryParse p = parseHistory("期号 号码\n04001 0 7 3\n04002,\"1,2,3,4,5\"\n2004003 90\n");
  ASSERT_EQ(p.draws.size(), 3u);
  const std::string text = exportHistory(p.draws);
  // Draws with a 期号 are written as the 期号, a space, then the digits run together.
  EXPECT_EQ(text, "04001 073\n04002 12345\n2004003 90\n");
  EXPECT_EQ(parseHistory(text).draws, p.draws);
  // Draws without 期号 are written digit by digit with spaces, seven digits included, and read back
  // the same.
  const std::vector<Draw> plain = parseHistory("073\n9 0 5 1 2 3 4\n").draws;
  EXPECT_EQ(exportHistory(plain), "0 7 3\n9 0 5 1 2 3 4\n");
  EXPECT_EQ(parseHistory(exportHistory(plain)).draws, plain);
}

TEST(History, MergeReplacesByIssueAndKeepsOrder) {
  // Incoming 2 replaces kept 2 in place and counts one replacement; 4 and 5 fall into 期号 order.
  const std::vector<Draw> kept = parseHistory("1 111\n2 222\n3 333\n").draws;
  const std::vector<Draw> incoming = parseHistory("5 555\n2 999\n4 444\n").draws;
  std::size_t replaced = 0;
  const std::vector<Draw> merged = mergeHistory(kept, incoming, &replaced);
  EXPECT_EQ(replaced, 1u);
  EXPECT_EQ(issues(merged), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(merged[1].digits, "999");
  // Draws without 期号 follow the kept ones.
  const std::vector<Draw> mixed = mergeHistory(kept, parseHistory("777\n").draws);
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_EQ(mixed.back().digits, "777");
}

TEST(History, ProblemsAStoreMustRefuse) {
  // historyProblem is empty for a sound history. It reports a number that does not match its
  // digits (11 for 222), a 期号 equal to another as a number (01 and 1), or digits with a letter.
  std::vector<Draw> draws = parseHistory("1 111\n2 222\n").draws;
  EXPECT_FALSE(historyProblem(draws));
  draws[1].number = 11;
  EXPECT_TRUE(historyProblem(draws));
  draws[1] = *makeDraw("01", "123");
  EXPECT_EQ(historyProblem(draws), "期号 01 appears twice");
  draws[1] = Draw{"3", "1x", 0};
  EXPECT_TRUE(historyProblem(draws));
}

TEST(History, CompareIssuesAsNumbers) {
  // 期号 compare by numeric value, not by text: "20160604102" is greater than "2016289" although it
  // sorts lower character by character, and "007" equals "7".
  EXPECT_LT(compareIssues("04001", "25190"), 0);
  EXPECT_LT(compareIssues("999", "1000"), 0);
  EXPECT_EQ(compareIssues("007", "7"), 0);
  EXPECT_GT(compareIssues("20160604102", "2016289"), 0);
}

TEST(NumberStats, MissingAndFrequency) {
  // Numbers oldest first: 12, 34, 12, 56, 34.
  const std::vector<Draw> draws = parseHistory("1 112\n2 234\n3 312\n4 456\n5 534\n").draws;
  NumberStats s = numberStats(draws);
  EXPECT_EQ(s.drawCount, 5);
  EXPECT_EQ(s.window, 5);
  // missing counts draws since the number last came, back from the newest. 34 came last (0), 56
  // one draw before (1) and 12 two before (2), while 99 never came, which gives the draw count, 5.
  EXPECT_EQ(s.missing[34], 0);
  EXPECT_EQ(s.missing[56], 1);
  EXPECT_EQ(s.missing[12], 2);
  EXPECT_FALSE(s.seen[99]);
  EXPECT_EQ(s.missing[99], 5);
  EXPECT_EQ(s.frequency[12], 2);
  EXPECT_EQ(s.frequency[34], 2);
  // A window of 2 counts frequency over 56 and 34 only; missing still spans all draws, so 12 stays
  // at 2.
  s = numberStats(draws, 2);
  EXPECT_EQ(s.window, 2);
  EXPECT_EQ(s.frequency[12], 0);
  EXPECT_EQ(s.frequency[34], 1);
  EXPECT_EQ(s.frequency[56], 1);
  EXPECT_EQ(s.missing[12], 2);
  // The window is capped at the draw count; with no draws, a never-seen number's missing is that
  // count, 0.
  EXPECT_EQ(numberStats(draws, 50).window, 5);
  EXPECT_EQ(numberStats({}).missing[0], 0);
}


}  // namespace
}  // namespace twostar
