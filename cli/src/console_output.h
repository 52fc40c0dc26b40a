#pragma once
// Text for a Windows console: the program writes UTF-8, a console takes
// UTF-16 through WriteConsoleW, whatever its code page. Output redirected to a
// file or a pipe is left alone and stays UTF-8 bytes.

#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace twostar::cli {

// UTF-8 bytes to UTF-16, in pieces of any size: a sequence cut between two
// pieces waits for its end. What cannot be read (a stray continuation byte,
// an overlong form, a surrogate, a sequence cut short) becomes U+FFFD.
class Utf8ToUtf16 {
 public:
  // Appends to `out` what `bytes` completes.
  void feed(std::string_view bytes, std::u16string& out);
  // The text ends: an unfinished sequence becomes U+FFFD.
  void finish(std::u16string& out);

 private:
  void put(char32_t code, std::u16string& out) const;

  char32_t code_ = 0;
  char32_t least_ = 0;  // the smallest code the current sequence may give
  int needed_ = 0;      // continuation bytes still to come
};

// A stream buffer that takes UTF-8 and hands it on as UTF-16 to `write`
// (false when the writer failed: the stream then reports an error).
class WideTextBuffer : public std::streambuf {
 public:
  using Writer = std::function<bool(std::u16string_view)>;
  explicit WideTextBuffer(Writer write);
  ~WideTextBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool flushBytes();

  Writer write_;
  Utf8ToUtf16 decoder_;
  char bytes_[4096];
};

// While alive, `stream` writes through WriteConsoleW when `handle` (a
// STD_OUTPUT_HANDLE or STD_ERROR_HANDLE value) is a console; otherwise, and on
// systems other than Windows, it changes nothing.
class ConsoleText {
 public:
  ConsoleText(std::ostream& stream, unsigned long handle);
  ~ConsoleText();
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;
  bool active() const { return buffer_ != nullptr; }

 private:
  std::ostream& stream_;
  std::streambuf* previous_ = nullptr;
  std::unique_ptr<WideTextBuffer> buffer_;
};

}  // namespace twostar::cli
