#pragma once
// The fuzz targets' view of their input. With clang this is libFuzzer's
// FuzzedDataProvider; elsewhere (the corpus replays built by any compiler)
// a small stand-in that takes the input apart the same way: integers from
// the end of the data, strings from the front.

#if __has_include(<fuzzer/FuzzedDataProvider.h>)
#include <fuzzer/FuzzedDataProvider.h>
#else
#include <climits>
#include <limits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

class FuzzedDataProvider {
 public:
  FuzzedDataProvider(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  template <typename T>
  T ConsumeIntegralInRange(T min, T max) {
    static_assert(std::is_integral_v<T>);
    const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    std::uint64_t result = 0;
    std::size_t offset = 0;
    while (offset < sizeof(T) * CHAR_BIT && (range >> offset) > 0 && size_ != 0) {
      --size_;
      result = (result << CHAR_BIT) | data_[size_];
      offset += CHAR_BIT;
    }
    if (range != std::numeric_limits<std::uint64_t>::max()) result = result % (range + 1);
    return static_cast<T>(static_cast<std::uint64_t>(min) + result);
  }
  template <typename T>
  T ConsumeIntegral() {
    return ConsumeIntegralInRange(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  }
  bool ConsumeBool() { return 1 & ConsumeIntegral<std::uint8_t>(); }

  // Up to `maxLength` bytes from the front; a backslash followed by another
  // backslash is one backslash, followed by anything else it ends the string.
  std::string ConsumeRandomLengthString(std::size_t maxLength = SIZE_MAX) {
    std::string out;
    for (std::size_t i = 0; i < maxLength && size_ != 0; ++i) {
      char next = static_cast<char>(data_[0]);
      advance(1);
      if (next == '\\' && size_ != 0) {
        next = static_cast<char>(data_[0]);
        advance(1);
        if (next != '\\') break;
      }
      out += next;
    }
    return out;
  }
  std::string ConsumeRemainingBytesAsString() {
    std::string out(reinterpret_cast<const char*>(data_), size_);
    advance(size_);
    return out;
  }
  std::size_t remaining_bytes() const { return size_; }

 private:
  void advance(std::size_t n) {
    data_ += n;
    size_ -= n;
  }
  const std::uint8_t* data_;
  std::size_t size_;
};
#endif
