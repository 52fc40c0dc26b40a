// Text for a console: UTF-8 written in any pieces reaches the wide writer as
// the same characters, and a writer's failure fails the stream.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console_output.h"

using twostar::cli::Utf8ToUtf16;
using twostar::cli::WideTextBuffer;

namespace {

std::u16string converted(const std::vector<std::string>& pieces) {
  Utf8ToUtf16 decoder;
  std::u16string out;
  for (const std::string& piece : pieces) decoder.feed(piece, out);
  decoder.finish(out);
  return out;
}

TEST(ConsoleText, Utf8BecomesUtf16InPiecesOfAnySize) {
  const std::string text = "共24注\n05 15 😀 ａ é\n";
  const std::u16string expected = u"共24注\n05 15 😀 ａ é\n";
  EXPECT_EQ(converted({text}), expected);
  // Cut at every byte: sequences split between pieces come out whole.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    EXPECT_EQ(converted({text.substr(0, cut), text.substr(cut)}), expected) << cut;
  }
  std::vector<std::string> bytes;
  for (char c : text) bytes.emplace_back(1, c);
  EXPECT_EQ(converted(bytes), expected);
}

TEST(ConsoleText, UnreadableBytesBecomeReplacementCharacters) {
  const struct {
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"a\x80z", u"a\uFFFDz"},                  // a stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // an overlong slash: two bytes that start nothing
      {"\xE0\x80\xAF", u"\uFFFD"},              // overlong in three bytes
      {"\xED\xA0\x80", u"\uFFFD"},              // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},          // past U+10FFFF
      {"\xE5\x85x", u"\uFFFDx"},                // cut short by an ASCII byte, which stays
      {"\xE5\x85\xE5\x85\xB1", u"\uFFFD共"},    // cut short by the start of the next
      {"ok\xE5\x85", u"ok\uFFFD"},              // the text ends inside a sequence
      {"\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(converted({c.bytes}), c.expected) << c.bytes;
}

TEST(ConsoleText, StreamHandsWholeCharactersToTheWriterAndReportsItsFailure) {
  std::vector<std::u16string> writes;
  bool works = true;
  {
    WideTextBuffer buffer([&](std::u16string_view text) {
      writes.emplace_back(text);
      return works;
    });
    std::ostream out(&buffer);
    out << "共24注" << std::flush;
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], u"共24注");
    // More than the buffer holds, with a character across its end.
    std::string big(4095, 'x');
    big += "注";
    out << big << std::flush;
    std::u16string all;
    for (std::size_t i = 1; i < writes.size(); ++i) all += writes[i];
    EXPECT_EQ(all, std::u16string(4095, u'x') + u"注");
    EXPECT_TRUE(out.good());
    works = false;
    out << "x" << std::flush;
    EXPECT_TRUE(out.bad());
    works = true;
    writes.clear();
    out.clear();
    out << "end\xE5\x85";  // unfinished when the stream goes
  }
  std::u16string rest;
  for (const auto& w : writes) rest += w;
  EXPECT_EQ(rest, u"end\uFFFD");
}

}  // namespace
