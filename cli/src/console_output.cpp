/*
 * Turns the program's UTF-8 output into UTF-16 for a Windows console. Utf8ToUtf16 decodes bytes in
 * pieces, and its fields carry a partly read sequence from one call to the next. WideTextBuffer
 * gathers up to 4096 bytes, and on overflow, sync or destruction feeds them to the decoder and
 * hands the text to its writer. ConsoleText, on Windows and only when the handle is a real
 * console, swaps a stream's buffer for a WideTextBuffer that writes through WriteConsoleW, and
 * puts the old buffer back when it is destroyed.
 */
#include "console_output.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace twostar::cli {

// A code above U+FFFF becomes a surrogate pair. For U+1F600, subtracting 0x10000 leaves 0xF600,
// giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
void Utf8ToUtf16::put(char32_t code, std::u16string& out) const {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

void Utf8ToUtf16::feed(std::string_view bytes, std::u16string& out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (needed_ > 0) {
      if ((b & 0xC0) == 0x80) {
        code_ = (code_ << 6) | (b & 0x3F);
        if (--needed_ == 0) {
          // least_ rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. The other
          // tests reject codes beyond U+10FFFF and surrogate codes.
          const bool valid = code_ >= least_ && code_ <= 0x10FFFF && (code_ < 0xD800 || code_ > 0xDFFF);
          put(valid ? code_ : 0xFFFD, out);
        }
        continue;
      }
      // Cut short: the sequence is lost, the byte starts anew.
      put(0xFFFD, out);
      // There is no continue here, so the interrupting byte goes on to be read as the start of a
      // new sequence.
      needed_ = 0;
    }
    if (b < 0x80) {
      out.push_back(static_cast<char16_t>(b));
    } else if (b >= 0xC2 && b <= 0xDF) {
      code_ = b & 0x1F, needed_ = 1, least_ = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      code_ = b & 0x0F, needed_ = 2, least_ = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      code_ = b & 0x07, needed_ = 3, least_ = 0x10000;
    } else {
      // Stray continuation bytes and the lead bytes C0, C1 and F5 to FF each become one U+FFFD.
      put(0xFFFD, out);
    }
  }
}

void Utf8ToUtf16::finish(std::u16string& out) {
  if (needed_ > 0) put(0xFFFD, out);
  needed_ = 0;
}

WideTextBuffer::WideTextBuffer(Writer write) : write_(std::move(write)) { setp(bytes_, bytes_ + sizeof bytes_); }

WideTextBuffer::~WideTextBuffer() {
  flushBytes();
  std::u16string rest;
  decoder_.finish(rest);
  if (!rest.empty()) write_(rest);
}

bool WideTextBuffer::flushBytes() {
  std::u16string text;
  decoder_.feed(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())), text);
  setp(bytes_, bytes_ + sizeof bytes_);
  // The put area is reset before the write, whatever the write returns. An empty result, with
  // every byte still waiting in the decoder, counts as success.
  return text.empty() || write_(text);
}

WideTextBuffer::int_type WideTextBuffer::overflow(int_type c) {
  // After the flush the area is empty, so the pending character always fits.
  if (!flushBytes()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int WideTextBuffer::sync() { return flushBytes() ? 0 : -1; }

#ifdef _WIN32

namespace {

bool writeConsole(HANDLE console, std::u16string_view text) {
  // In pieces that older consoles take at once, never between the halves of a pair.
  while (!text.empty()) {
    std::size_t n = std::min<std::size_t>(text.size(), 8192);
    // A high surrogate at the end of a piece is held back and starts the next piece, so a pair is
    // never split.
    if (n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(n), &written, nullptr) || written == 0) return false;
    // WriteConsoleW may write fewer than n units. Only the written part is removed, and the loop
    // sends the rest again.
    text.remove_prefix(std::min<std::size_t>(written, n));
  }
  return true;
}

}  // namespace

ConsoleText::ConsoleText(std::ostream& stream, unsigned long handle) : stream_(stream) {
  HANDLE console = GetStdHandle(static_cast<DWORD>(handle));
  DWORD mode = 0;
  if (!console || console == INVALID_HANDLE_VALUE || GetFileType(console) != FILE_TYPE_CHAR ||
      !GetConsoleMode(console, &mode))
    return;  // a file, a pipe or nothing: bytes as they are
  // Bytes already held by the old buffer go out first, so they cannot land after later console
  // text.
  stream_.flush();
  buffer_ = std::make_unique<WideTextBuffer>([console](std::u16string_view text) { return writeConsole(console, text); });
  previous_ = stream_.rdbuf(buffer_.get());
}

#else

ConsoleText::ConsoleText(std::ostream& stream, unsigned long) : stream_(stream) {}

#endif

ConsoleText::~ConsoleText() {
  if (!buffer_) return;
  // Flushes through the wide buffer before detaching it, so pending text is written while the
  // console writer is still in use.
  stream_.flush();
  stream_.rdbuf(previous_);
}

}  // namespace twostar::cli
