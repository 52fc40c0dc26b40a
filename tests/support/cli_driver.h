#pragma once
// Runs the command line in process, and writes test files with UTF-8 names.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "twostar/cli/cli.h"

namespace twostar::test {

struct CliOutcome {
  int status;
  std::string out;
  std::string err;
};

inline CliOutcome runCli(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = cli::run(args, in, out, err);
  return {status, out.str(), err.str()};
}

// Checks a refused run: exit status kRefused, no output, and one line on
// standard error, "twostar-cli: …", holding `errHas`.
inline void expectRefused(const CliOutcome& o, const std::string& errHas) {
  EXPECT_EQ(o.status, cli::kRefused) << errHas;
  EXPECT_EQ(o.out, "") << errHas;
  EXPECT_TRUE(o.err.starts_with("twostar-cli: ")) << o.err;
  EXPECT_NE(o.err.find(errHas), std::string::npos) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

// Writes `text` to the file `name` (UTF-8) in the test folder; returns its path as UTF-8.
inline std::string writeFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / std::filesystem::path(std::u8string(name.begin(), name.end()));
  std::ofstream(path, std::ios::binary) << text;
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

}  // namespace twostar::test
