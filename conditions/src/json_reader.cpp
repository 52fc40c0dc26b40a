/*
 * A strict recursive-descent JSON reader that builds an nlohmann::json tree straight from the
 * text. Reader keeps a view of the text, a cursor pos_ and a per-container member cap. document()
 * hands off to value(), which dispatches on the first byte to object, array, string, literal or
 * number; containers pass down a printable key path and a depth so that structural refusals can
 * say where they happened. The first error throws a Failure, and read() catches it, turning the
 * offset of a syntax error into a line and column.
 */
#include "json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "twostar/condition_file.h"

namespace twostar::json_reader {

namespace {

using nlohmann::json;

// Lengths passed to printableExcerpt: for one key in joinKey, for the text quoted by found(), and
// for a whole key path in refuse().
constexpr std::size_t kKeyExcerpt = 40;
constexpr std::size_t kFoundExcerpt = 16;
constexpr std::size_t kPathExcerpt = 160;

// Thrown to stop parsing at the first error; offset is pos_ at the throw and is turned into a line
// and column only when error.syntax is set.
struct Failure {
  ReadError error;
  std::size_t offset = 0;  // of the fault, for syntax errors
};

class Reader {
 public:
  Reader(std::string_view text, std::size_t maxMembers) : text_(text), maxMembers_(maxMembers) {}

  void document(json& out) {
    skipSpace();
    value(out, "", 0);
    skipSpace();
    if (pos_ < text_.size()) fail("unexpected " + found() + " after the document");
  }

 private:
  // fail reports malformed text and leaves keyPath empty; refuse reports well-formed text that
  // breaks a limit, naming the path or "(top level)" when the path is empty.
  [[noreturn]] void fail(std::string problem) { throw Failure{{true, "", std::move(problem)}, pos_}; }
  [[noreturn]] void refuse(const std::string& path, std::string problem) {
    throw Failure{{false, path.empty() ? "(top level)" : printableExcerpt(path, kPathExcerpt), std::move(problem)}, pos_};
  }

  // What stands at the current position, quoted and short.
  std::string found() const {
    // Running off the end is reported in words, so a truncated document reads "found end of
    // input".
    if (pos_ >= text_.size()) return "end of input";
    return "'" + printableExcerpt(text_.substr(pos_, kFoundExcerpt), kFoundExcerpt) + "'";
  }

  void skipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }

  // Skips white space before the check, so "a :" and "a:" both pass.
  void expect(char c, const char* what) {
    skipSpace();
    if (pos_ >= text_.size() || text_[pos_] != c) fail(std::string("expected ") + what + ", found " + found());
    ++pos_;
  }

  // Callers skip white space first. Depth grows only when entering a container, so the top-level
  // object is depth 1 and, with kMaxDepth 16, the 17th nested container is refused. Any byte that
  // starts no other value falls to number(), which reports it as "unexpected ... expected a
  // value".
  void value(json& out, const std::string& path, std::size_t depth) {
    if (pos_ >= text_.size()) fail("unexpected end of input; expected a value");
    switch (text_[pos_]) {
      case '{': return object(out, path, depth + 1);
      case '[': return array(out, path, depth + 1);
      case '"': {
        std::string s;
        string(s);
        out = std::move(s);
        return;
      }
      case 't': return literal(out, "true", json(true));
      case 'f': return literal(out, "false", json(false));
      case 'n': return literal(out, "null", json(nullptr));
      default: return number(out);
    }
  }

  void literal(json& out, std::string_view word, json v) {
    if (text_.substr(pos_, word.size()) != word) fail("unexpected " + found() + "; expected a value");
    pos_ += word.size();
    out = std::move(v);
  }

  // Writes each value in place through out[key], so a string is moved into the tree and never
  // copied. After a comma, anything but a key string fails, so a trailing comma is rejected.
  void object(json& out, const std::string& path, std::size_t depth) {
    if (depth > kMaxDepth) refuse(path, "is nested too deeply");
    ++pos_;  // '{'
    out = json::object();
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return;
    }
    for (;;) {
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') fail("expected a key string, found " + found());
      std::string key;
      string(key);
      const std::string keyPath = joinKey(path, key);
      // The duplicate check comes before the cap check, so a repeated key is named at its own path
      // even in a full object.
      if (out.contains(key)) refuse(keyPath, "appears more than once");
      // Checked before the new key is added: with a cap of 64, the 65th distinct key is refused,
      // and it is reported at the object's path.
      if (out.size() >= maxMembers_) refuse(path, "has more than " + std::to_string(maxMembers_) + " keys");
      expect(':', "':'");
      skipSpace();
      value(out[key], keyPath, depth);
      skipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      expect('}', "',' or '}'");
      return;
    }
  }

  // Elements are pushed empty and then filled in place, with the path "path[i]". A trailing comma
  // reaches value() at ']' and fails there as an unexpected byte.
  void array(json& out, const std::string& path, std::size_t depth) {
    if (depth > kMaxDepth) refuse(path, "is nested too deeply");
    ++pos_;  // '['
    out = json::array();
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return;
    }
    for (;;) {
      if (out.size() >= maxMembers_) refuse(path, "has more than " + std::to_string(maxMembers_) + " elements");
      skipSpace();
      out.push_back(json());
      value(out.back(), path + "[" + std::to_string(out.size() - 1) + "]", depth);
      skipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      expect(']', "',' or ']'");
      return;
    }
  }

  unsigned hex4() {
    // Checks the remaining length before reading, so a truncated escape never reads past the end
    // of the view.
    if (text_.size() - pos_ < 4) fail("incomplete \\u escape");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else {
        // Steps back so the reported offset and found() point at the bad digit, not the byte after
        // it.
        --pos_;
        fail("invalid \\u escape");
      }
    }
    return v;
  }

  // Encodes a code point of at most U+10FFFF. For example, 0xE9 is 0xE9 >> 6 = 3, giving the byte
  // 0xC3, followed by 0x80 | 0x29, giving 0xA9.
  static void appendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Length of the well-formed UTF-8 sequence at `pos_`, or 0.
  std::size_t utf8Length() const {
    // Callers guarantee pos_ < size, so byte(0) is in range. tail() and the left < 2 checks guard
    // every later byte.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[pos_ + i]); };
    const std::size_t left = text_.size() - pos_;
    const unsigned char b = byte(0);
    const auto tail = [&](std::size_t i) { return i < left && (byte(i) & 0xC0) == 0x80; };
    // Lead bytes 0x80–0xC1 and 0xF5–0xFF fall through to 0. C0 and C1 would only start overlong
    // forms.
    if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
      if (left < 2) return 0;
      const unsigned char b1 = byte(1);
      if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F)) return 0;  // overlong; surrogate
      return tail(1) && tail(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
      if (left < 2) return 0;
      const unsigned char b1 = byte(1);
      if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F)) return 0;  // overlong; past U+10FFFF
      return tail(1) && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
  }

  // Reads a string at `pos_` (on its opening quote) into `out`. The decoded
  // text is never longer than its source, so one reservation of the source
  // length is all the memory it takes.
  void string(std::string& out) {
    ++pos_;  // '"'
    // The closing quote: the first one not escaped by an odd run of backslashes.
    std::size_t end = pos_;
    for (;;) {
      end = text_.find('"', end);
      if (end == std::string_view::npos) {
        end = text_.size();
        break;
      }
      // Counts the backslashes just before the quote. In "a\\" two backslashes escape each other,
      // so the quote closes the string; after three backslashes it does not. With no closing quote
      // the reservation covers the rest of the text, and the loop below fails at the end.
      std::size_t backslashes = 0;
      while (end - backslashes > pos_ && text_[end - backslashes - 1] == '\\') ++backslashes;
      if (backslashes % 2 == 0) break;
      ++end;
    }
    out.reserve(end - pos_);
    for (;;) {
      // The plain ASCII run up to the next byte that needs a look.
      std::size_t run = pos_;
      // Copies plain ASCII in one append per run instead of byte by byte.
      while (run < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[run]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++run;
      }
      out.append(text_.data() + pos_, run - pos_);
      pos_ = run;
      if (pos_ >= text_.size()) fail("unexpected end of input in a string");
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return;
      }
      if (c < 0x20) fail("control character " + found() + " in a string must be escaped");
      // A multi-byte character is copied as is, but only after utf8Length accepts it, so the
      // output stays valid UTF-8.
      if (c >= 0x80) {
        const std::size_t n = utf8Length();
        if (n == 0) fail("invalid UTF-8 byte " + found() + " in a string");
        out.append(text_.data() + pos_, n);
        pos_ += n;
        continue;
      }
      ++pos_;  // '\\'
      if (pos_ >= text_.size()) fail("unexpected end of input in a string");
      const char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp = hex4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone low surrogate in a \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u") fail("high surrogate without its low half");
            pos_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("high surrogate without its low half");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          // Steps back so found() quotes the bad escape letter.
          --pos_;
          fail("invalid escape " + found() + " in a string");
      }
    }
  }

  void number(json& out) {
    const std::size_t start = pos_;
    const auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ - from;
    };
    const bool negative = pos_ < text_.size() && text_[pos_] == '-';
    if (negative) ++pos_;
    const std::size_t intStart = pos_;
    const std::size_t intDigits = digits();
    // Covers '+', '.', a lone '-' and any stray byte. The cursor is reset to the start so the
    // message quotes the whole token.
    if (intDigits == 0) {
      pos_ = start;
      fail("unexpected " + found() + "; expected a value");
    }
    // "0" and "0.5" are allowed, but "01" is not. The cursor is left on the second digit so the
    // column points there.
    if (intDigits > 1 && text_[intStart] == '0') {
      pos_ = intStart + 1;
      fail("a number may not have leading zeros");
    }
    bool integral = true;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      integral = false;
      if (digits() == 0) fail("expected a digit after the decimal point, found " + found());
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      integral = false;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) fail("expected a digit in the exponent, found " + found());
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    // An integral literal becomes int64 when negative and uint64 otherwise. from_chars fails on
    // overflow, so 18446744073709551616 falls through to double, while "-0" stays the integer 0.
    if (integral) {
      if (negative) {
        std::int64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) {
          out = v;
          return;
        }
      } else {
        std::uint64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) {
          out = v;
          return;
        }
      }
    }
    // Fractions, exponents and integers too wide for 64 bits are doubles.
    const std::string literal(first, last);
    const double v = std::strtod(literal.c_str(), nullptr);
    // Refuses literals such as 1e400 that strtod turns into infinity.
    if (!std::isfinite(v)) {
      pos_ = start;
      fail("number " + found() + " is too large");
    }
    out = v;
  }

  // Only a view, so the text must outlive the Reader. pos_ is the single cursor that all methods
  // advance.
  std::string_view text_;
  std::size_t maxMembers_;
  std::size_t pos_ = 0;
};

}  // namespace

// Only the key is shortened here; the joined path is shortened later, in refuse(). An empty path
// gives the bare key with no leading dot.
std::string joinKey(const std::string& path, std::string_view key) {
  const std::string shown = printableExcerpt(key, kKeyExcerpt);
  return path.empty() ? shown : path + "." + shown;
}

// On failure `out` may hold a partly built tree.
bool read(std::string_view text, json& out, ReadError& error, std::size_t maxMembers) {
  try {
    Reader(text, maxMembers).document(out);
    return true;
  } catch (Failure& f) {
    error = std::move(f.error);
    if (error.syntax) {
      std::size_t line = 1, column = 1;
      for (std::size_t i = 0; i < f.offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      error.problem = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + error.problem;
    }
    return false;
  }
}

}  // namespace twostar::json_reader
