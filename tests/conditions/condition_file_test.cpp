/*
 * Tests the reader and writer of single condition files. An empty object gives the initial panel,
 * every kind of key parses into the matching Conditions fields, and writing then reading returns
 * an equal value. A failed parse must leave conditions empty and report the first bad key as a
 * dotted, indexed path with a one-line problem. Further cases require that nothing follows the
 * document, that duplicate keys fail even when spelled with escapes, and that error texts are
 * escaped and short. A last case checks that a huge string is held without extra copies.
 */
#include "twostar/condition_file.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "run_helpers.h"

namespace twostar {
namespace {

TEST(ConditionFile, EmptyObjectIsTheInitialPanel) {
  const ConditionFileResult r = parseConditionFile("{}");
  ASSERT_TRUE(r.conditions);
  EXPECT_EQ(*r.conditions, Conditions{});
}

// Only the second dan row is given, so rows[0] stays at its defaults. The twoDigit text keeps 105
// as written, since the reader stores the text without checking its numbers.
TEST(ConditionFile, ReadsEveryKindOfKey) {
  const ConditionFileResult r = parseConditionFile(R"({
    "danGroup": {"rows": [{}, {"danText": "5", "countBoxes": [true, false, true], "mode": "kill", "tolerant": true}],
                 "countRepeatsOnce": false, "minMisses": 1, "maxMisses": 6},
    "danSumSpanProduct": {"rows": [{"countBoxes": [true, true, true, true, false]}], "maxMisses": 4},
    "positionDigits": {"units": {"digitBoxes": [true, false, false, false, false, false, false, false, false, true],
                                 "mode": "kill"}, "maxMisses": 2},
    "shape": {"oddEven": {"boxes": [false, true, false, false], "tolerant": true},
              "twoDigit": {"text": "12 73 105", "tolerant": true}, "maxMisses": 7}
  })");
  ASSERT_TRUE(r.conditions) << r.error.keyPath << ": " << r.error.problem;
  Conditions expected;
  expected.danGroup.rows[1] = {"5", {true, false, true}, KeepMode::Kill, true};
  expected.danGroup.countRepeatsOnce = false;
  expected.danGroup.range = {1, 6};
  expected.danSumSpanProduct.rows[0].countBoxes = {true, true, true, true, false};
  expected.danSumSpanProduct.range.maxMisses = 4;
  expected.positionDigits.units = {test::digits({0, 9}), KeepMode::Kill, false};
  expected.positionDigits.range.maxMisses = 2;
  expected.shape.oddEven = {{false, true, false, false}, KeepMode::Keep, true};
  expected.shape.twoDigit = {"12 73 105", true};
  expected.shape.range.maxMisses = 7;
  EXPECT_EQ(*r.conditions, expected);
}

// The dan text holds a line break, a trailing blank and quotes, so the writer must escape them for
// the file to read back equal.
TEST(ConditionFile, WrittenFileReadsBackTheSame) {
  Conditions c;
  c.danGroup.rows[5] = {"1\n2 \"胆\"", {true, true, false}, KeepMode::Kill, true};
  c.danSumSpanProduct.countRepeatsOnce = false;
  c.positionDigits.tens.digitBoxes = test::digits({3});
  c.shape.primeComposite.mode = KeepMode::Kill;
  c.shape.sum = {"0 18", true};
  c.shape.range = {2, 7};
  const ConditionFileResult r = parseConditionFile(writeConditionFile(c));
  ASSERT_TRUE(r.conditions) << r.error.problem;
  EXPECT_EQ(*r.conditions, c);
}

// Every extra item kind appears here: box sets of 9 and 4, count boxes of 3, a text, and an
// omission bound whose missing max is written and read as null.
TEST(ConditionFile, ExtraGroupReadsAndWritesBack) {
  const ConditionFileResult r = parseConditionFile(R"({"extra": {
      "route": {"boxes": [true, false, false, false, false, false, false, false, true], "mode": "kill"},
      "sizeClass": {"tolerant": true},
      "form": {"boxes": [false, true, false, false]},
      "repeat": {"countBoxes": [false, false, true], "mode": "keep", "tolerant": true},
      "neighbour": {"countBoxes": [true, false, false], "mode": "kill"},
      "sumSwing": {"text": "0 5", "tolerant": false},
      "omission": {"min": 3, "max": null, "mode": "kill", "tolerant": true},
      "minMisses": 1, "maxMisses": 7}})");
  ASSERT_TRUE(r.conditions) << r.error.keyPath << ": " << r.error.problem;
  Conditions c;
  c.extra.route = {{true, false, false, false, false, false, false, false, true}, KeepMode::Kill, false};
  c.extra.sizeClass.tolerant = true;
  c.extra.form.boxes[1] = true;
  c.extra.repeat = {{false, false, true}, KeepMode::Keep, true};
  c.extra.neighbour = {{true, false, false}, KeepMode::Kill, false};
  c.extra.sumSwing.text = "0 5";
  c.extra.omission = {{3, std::nullopt}, KeepMode::Kill, true};
  c.extra.range = {1, 7};
  EXPECT_EQ(*r.conditions, c);
  const std::string written = writeConditionFile(c);
  EXPECT_NE(written.find("\"min\": 3"), std::string::npos) << written;
  EXPECT_NE(written.find("\"max\": null"), std::string::npos) << written;
  EXPECT_EQ(*parseConditionFile(written).conditions, c);

  // An untouched extra group is not written: such files stay as they were.
  Conditions panelOnly = c;
  // Clearing extra while changing a dan row shows that the writer leaves out the extra key
  // whenever extra equals its default, even when other groups differ.
  panelOnly.extra = {};
  panelOnly.danGroup.rows[0].danText = "5";
  EXPECT_EQ(writeConditionFile(panelOnly).find("extra"), std::string::npos);
  // An explicit empty extra object reads as the default, so it writes exactly like an empty panel.
  EXPECT_EQ(writeConditionFile(*parseConditionFile(R"({"extra": {}})").conditions), writeConditionFile({}));
}

// Numbers too large to hold count as syntax errors, with an empty key path. Each group's range has
// its own cap: 6, 4, 2, 7 and 7. For danGroup and danSumSpanProduct the cap equals their row
// limit.
TEST(ConditionFile, RefusedWholeWithKeyPath) {
  struct Case {
    const char* json;
    const char* keyPath;
    const char* problemHas;
  } cases[] = {
      {"", "", "not valid UTF-8 JSON"},
      {"{", "", "not valid UTF-8 JSON"},
      {"{\"shape\": {\"sum\": {\"text\": \"\xff\"}}}", "", "not valid UTF-8 JSON"},
      {"[]", "(top level)", "object"},
      {"9E999", "", "not valid UTF-8 JSON"},  // a number too large to hold
      {R"({"shape": {"maxMisses": 1e400}})", "", "not valid UTF-8 JSON"},
      {R"({"extras": 1})", "extras", "not a known key"},
      {R"({"danGroup": {"rows": [{"danTxt": "5"}]}})", "danGroup.rows[0].danTxt", "not a known key"},
      {R"({"danGroup": {"rows": [{}, {}, {"countBoxes": [true, true]}]}})", "danGroup.rows[2].countBoxes", "exactly 3"},
      {R"({"danGroup": {"rows": [{"countBoxes": [true, 1, true]}]}})", "danGroup.rows[0].countBoxes[1]", "true or false"},
      {R"({"danGroup": {"rows": [{},{},{},{},{},{},{}]}})", "danGroup.rows", "at most 6"},
      {R"({"danSumSpanProduct": {"rows": [{},{},{},{},{}]}})", "danSumSpanProduct.rows", "at most 4"},
      {R"({"danGroup": {"rows": {}}})", "danGroup.rows", "array"},
      {R"({"danGroup": {"rows": [{"mode": "留"}]}})", "danGroup.rows[0].mode", "\"keep\" or \"kill\""},
      {R"({"danGroup": {"rows": [{"danText": 5}]}})", "danGroup.rows[0].danText", "string"},
      {R"({"danGroup": {"countRepeatsOnce": "yes"}})", "danGroup.countRepeatsOnce", "true or false"},
      {R"({"danGroup": {"maxMisses": 7}})", "danGroup.maxMisses", "0 to 6"},
      {R"({"danSumSpanProduct": {"minMisses": 5}})", "danSumSpanProduct.minMisses", "0 to 4"},
      {R"({"positionDigits": {"maxMisses": 3}})", "positionDigits.maxMisses", "0 to 2"},
      {R"({"shape": {"minMisses": -1}})", "shape.minMisses", "0 to 7"},
      {R"({"shape": {"maxMisses": 1.5}})", "shape.maxMisses", "0 to 7"},
      {R"({"shape": {"maxMisses": 18446744073709551615}})", "shape.maxMisses", "0 to 7"},
      {R"({"positionDigits": {"tens": {"digitBoxes": []}}})", "positionDigits.tens.digitBoxes", "exactly 10"},
      {R"({"shape": {"bigSmall": {"boxes": [true, true, true, true, true]}}})", "shape.bigSmall.boxes", "exactly 4"},
      {R"({"shape": {"span": {"text": null}}})", "shape.span.text", "string"},
      {R"({"shape": {"span": {"mode": "kill"}}})", "shape.span.mode", "not a known key"},
      {R"({"shape": []})", "shape", "object"},
      {R"({"extra": 1})", "extra", "object"},
      {R"({"extra": {"route": {"boxes": [true, true, true, true]}}})", "extra.route.boxes", "exactly 9"},
      {R"({"extra": {"form": {"boxes": [true, true, true, true, true, true, true, true, true]}}})", "extra.form.boxes", "exactly 4"},
      {R"({"extra": {"repeat": {"countBoxes": [true, true, true, true, true]}}})", "extra.repeat.countBoxes", "exactly 3"},
      {R"({"extra": {"neighbour": {"text": "1"}}})", "extra.neighbour.text", "not a known key"},
      {R"({"extra": {"omission": {"min": -1}}})", "extra.omission.min", "null or a whole number"},
      {R"({"extra": {"omission": {"max": 2.5}}})", "extra.omission.max", "null or a whole number"},
      {R"({"extra": {"omission": {"max": "3"}}})", "extra.omission.max", "null or a whole number"},
      {R"({"extra": {"omission": {"min": 2147483648}}})", "extra.omission.min", "null or a whole number"},
      {R"({"extra": {"omission": {"boxes": []}}})", "extra.omission.boxes", "not a known key"},
      {R"({"extra": {"sumSwing": {"mode": "keep"}}})", "extra.sumSwing.mode", "not a known key"},
      {R"({"extra": {"route": {"mode": "删"}}})", "extra.route.mode", "\"keep\" or \"kill\""},
      {R"({"extra": {"size": {}}})", "extra.size", "not a known key"},
      {R"({"extra": {"maxMisses": 8}})", "extra.maxMisses", "0 to 7"},
      {R"({"extra": {"countRepeatsOnce": true}})", "extra.countRepeatsOnce", "not a known key"},
  };
  // Every case must refuse the whole file rather than return partial conditions.
  for (const auto& c : cases) {
    const ConditionFileResult r = parseConditionFile(c.json);
    EXPECT_FALSE(r.conditions) << c.json;
    EXPECT_EQ(r.error.keyPath, c.keyPath) << c.json;
    EXPECT_NE(r.error.problem.find(c.problemHas), std::string::npos) << c.json << " -> " << r.error.problem;
    EXPECT_EQ(r.error.problem.find('\n'), std::string::npos) << "one line: " << c.json;
  }
}

// One line of printable UTF-8: no control characters, no invalid bytes.
bool isSafeLine(std::string_view s) {
  // Takes one UTF-8 sequence per step; n is the length implied by the lead byte.
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Rejects C0 controls and DEL, and also C1 controls, which UTF-8 encodes as C2 followed by 80
    // to 9F; C2 A0 passes.
    if (b < 0x20 || b == 0x7F || (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)) return false;
    // Continuation bytes, C0, C1 and F5 and above get length 0 and fail as lead bytes.
    std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    // A bad lead byte, or a sequence that runs past the end of the string, fails.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      // Each byte after the lead must have the form 10xxxxxx.
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// A NUL inside or after the text, stray tokens, a second object and a trailing comma all fail as
// invalid JSON. Blanks, tabs, carriage returns and line feeds around the document are accepted.
TEST(ConditionFile, TheDocumentIsAllThereIs) {
  using namespace std::string_literals;
  const std::string refused[] = {"{}\0"s, "{}\0junk"s, "{} x"s, "{}{}"s, "{},"s, "\0{}"s, "{\"shape\":{}\0}"s};
  for (const std::string& text : refused) {
    const ConditionFileResult r = parseConditionFile(text);
    EXPECT_FALSE(r.conditions) << testing::PrintToString(text);
    EXPECT_NE(r.error.problem.find("not valid UTF-8 JSON"), std::string::npos) << r.error.problem;
  }
  EXPECT_TRUE(parseConditionFile(" \t\r\n{ \"shape\" : { } }\n\n  \t").conditions);
}

// A repeated key is refused by name even when both values agree. A key that unescapes to an
// earlier key also counts as a repeat.
TEST(ConditionFile, DuplicateKeysAreRefusedByName) {
  struct Case {
    const char* json;
    const char* keyPath;
  } cases[] = {
      {R"({"shape": {"maxMisses": 99, "maxMisses": 1}})", "shape.maxMisses"},
      {R"({"shape": {"maxMisses": 1, "maxMisses": 1}})", "shape.maxMisses"},
      {R"({"shape": {}, "danGroup": {}, "shape": {}})", "shape"},
      {R"({"danGroup": {"rows": [{}, {"danText": "1", "danText": "2"}]}})", "danGroup.rows[1].danText"},
      {R"({"shape": {"sum": {"text": "1", "t\u0065xt": "2"}}})", "shape.sum.text"},  // the same key, escaped
  };
  for (const auto& c : cases) {
    const ConditionFileResult r = parseConditionFile(c.json);
    EXPECT_FALSE(r.conditions) << c.json;
    EXPECT_EQ(r.error.keyPath, c.keyPath) << c.json;
    EXPECT_NE(r.error.problem.find("more than once"), std::string::npos) << c.json << " -> " << r.error.problem;
  }
}

// The error must be one printable line of at most 300 bytes whatever the input. Control bytes in
// keys come back as backslash escapes. Long keys and 100 MiB values must be cut, and so must a
// path twelve keys deep of 100 characters each, which alone would pass 1200 bytes.
TEST(ConditionFile, ErrorTextsAreShortSafeLines) {
  // 100 << 20 is 104,857,600 copies of the digit 7.
  const std::string hundredMiB(100 << 20, '7');
  struct Case {
    std::string json;
    std::string keyPath;  // exact, when given
  } cases[] = {
      {R"({"shape": {"x\ny": 1}})", "shape.x\\ny"},
      {R"({"shape": {"x\r\u001b[2J\u0000\u007f\u009b": 1}})", "shape.x\\r\\x1B[2J\\x00\\x7F\\xC2\\x9B"},
      {R"({"杀\t二码": 1})", "杀\\t二码"},
      {"{\"" + std::string(5000, 'k') + "\": 1}", ""},
      {"{\"shape\": {\"sum\": {\"text\": \"\xff\"}}}", ""},
      {"{\"shape\": {\"sum\": {\"text\": \"\x1b]0;title\x07\"}}}", ""},
      {"{\"shape\": {\"sum\": {\"text\": \"" + hundredMiB + "\n\"}}}", ""},
      {"{\"shape\": {\"sum\": {\"text\": \"" + hundredMiB, ""},
      {"{\"shape\": " + hundredMiB + "x}", ""},
      {"{}\n\n\x1b[31m", ""},
      {[] {
         std::string deep;  // duplicate keys deep under long ones
         for (int i = 0; i < 12; ++i) deep += "{\"" + std::string(100, 'a' + i) + "\": ";
         return deep + "{\"x\": 1, \"x\": 2}";
       }(),
       ""},
  };
  for (const auto& c : cases) {
    // Only the first 60 characters of the input are printed on failure, so the huge cases stay
    // readable.
    const std::string shown = testing::PrintToString(c.json.substr(0, 60));
    const ConditionFileResult r = parseConditionFile(c.json);
    ASSERT_FALSE(r.conditions) << shown;
    if (!c.keyPath.empty()) {
      EXPECT_EQ(r.error.keyPath, c.keyPath) << shown;
    }
    EXPECT_TRUE(isSafeLine(r.error.keyPath)) << shown << " -> " << r.error.keyPath;
    EXPECT_TRUE(isSafeLine(r.error.problem)) << shown << " -> " << r.error.problem;
    EXPECT_LE(r.error.keyPath.size() + r.error.problem.size(), 300u) << shown << " -> " << r.error.problem.substr(0, 300);
  }
}

// Invalid bytes, surrogates and overlong forms are escaped one byte at a time as \xHH. The second
// argument caps the characters kept: a cut adds an ellipsis, while text exactly at the cap comes
// back whole.
TEST(ConditionFile, PrintableExcerptEscapesAndCuts) {
  EXPECT_EQ(printableExcerpt("a\nb\r\t\x1b\x7f\xff\xe4\xb8"), "a\\nb\\r\\t\\x1B\\x7F\\xFF\\xE4\\xB8");
  EXPECT_EQ(printableExcerpt("二码 ok"), "二码 ok");
  EXPECT_EQ(printableExcerpt("\xc2\x9b\xc2\xa0"), "\\xC2\\x9B\xc2\xa0");  // C1 controls escaped, U+00A0 kept
  EXPECT_EQ(printableExcerpt("\xed\xa0\x80\xc0\xaf"), "\\xED\\xA0\\x80\\xC0\\xAF");  // surrogate, overlong
  EXPECT_EQ(printableExcerpt("abcdefgh", 3), "abc…");
  EXPECT_EQ(printableExcerpt("abc", 3), "abc");
}

#ifndef _WIN32  // the peak measure is getrusage's
// A huge kill list is held once by the parse: the text plus the one string,
// not the copies a document tree and a general parser's buffers would add.
TEST(ConditionFile, HugeListCostsItsSizeOnce) {
  // Sanitizers add memory of their own, so the measure is skipped when TWOSTAR_SANITIZED is set.
  if (std::getenv("TWOSTAR_SANITIZED")) GTEST_SKIP() << "memory figures mean nothing under sanitizers";
  // Returns the process's peak resident size so far, as reported by getrusage, divided by 1024.
  const auto peakMiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  };
  // The baseline is taken before the text is built, so the growth includes the 256 MiB input
  // itself.
  const double before = peakMiB();
  constexpr std::size_t kMiB = 256;
  std::string text = R"({"shape": {"twoDigit": {"text": ")";
  text.reserve((kMiB << 20) + 64);
  while (text.size() < (kMiB << 20)) text += "12 34 56 78 90\\n";  // escaped line breaks
  text += R"("}}})";
  ConditionFileResult r = parseConditionFile(text);
  ASSERT_TRUE(r.conditions) << r.error.problem;
  EXPECT_EQ(r.conditions->shape.twoDigit.text.substr(0, 16), "12 34 56 78 90\n1");
  const double growth = peakMiB() - before;
  // The text plus one parsed string come to just under twice 256 MiB. The factor 2.1 leaves about
  // 25 MiB of slack, far too little for a third copy.
  EXPECT_LE(growth, 2.1 * kMiB) << "text " << kMiB << " MiB";
}
#endif

}  // namespace
}  // namespace twostar
