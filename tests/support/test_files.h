#pragma once
// A test's own folder, and its files as bytes. Header only.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace twostar::test {

// The folder of the running test's own, `prefix` and the test's name, in the
// test folder (ctest runs tests side by side); removed if it was there.
inline std::filesystem::path ownTestFolder(const std::string& prefix) {
  // The temporary folder's name ends in a separator.
  const std::string utf8 = testing::TempDir() + prefix + testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::filesystem::path folder(std::u8string(utf8.begin(), utf8.end()));
  std::filesystem::remove_all(folder);
  return folder;
}

// The bytes of `file`; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` to `file`, making its folder first when there is none.
inline void spill(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace twostar::test
