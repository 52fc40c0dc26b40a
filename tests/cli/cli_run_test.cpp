// The command line library run in process: input limits, refusals and memory.

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands.h"
#include "cli_driver.h"
#include "twostar/cli/cli.h"

namespace twostar::cli {
namespace {

using Outcome = test::CliOutcome;
using test::runCli;
using test::writeFile;

// One line of printable text: no control bytes but its final line break.
bool isOneSafeLine(const std::string& s) {
  if (s.empty() || s.back() != '\n') return false;
  return std::none_of(s.begin(), s.end() - 1, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

TEST(CliInput, ReadsUpToTheLimitAndRefusesMore) {
  const std::string limit(100, ' ');
  const std::string over(101, ' ');
  const std::string atLimit = writeFile("at_limit.json", limit), overLimit = writeFile("over_limit.json", over);
  struct Case {
    std::string path;
    std::string input;
    bool accepted;
  } cases[] = {
      {atLimit, "", true},
      {overLimit, "", false},
      {"-", limit, true},
      {"-", over, false},
      {"-", over + over, false},
      {"/dev/zero", "", false},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out, err;
    Io io{in, out, err};
    const std::optional<std::string> text = readInput(c.path, io, 100);
    EXPECT_EQ(text.has_value(), c.accepted) << c.path << " " << c.input.size();
    if (c.accepted) {
      EXPECT_EQ(*text, limit);
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(err.str(), "twostar-cli: " + c.path + ": is larger than 100 bytes; refused\n");
    }
  }
}

TEST(CliInput, RefusedInputsExitTwoWithOneSafeLine) {
  using namespace std::string_literals;
  // Larger than the 1 GiB limit but sparse: refused by its size, unread.
  const std::string huge = testing::TempDir() + "/huge.json";
  {
    std::ofstream(huge, std::ios::binary) << "{}";
    std::filesystem::resize_file(huge, (std::uint64_t{1} << 30) + 1);
  }
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string errHas;
  } cases[] = {
      {{huge}, "", ": is larger than 1 GiB; refused"},
      {{testing::TempDir()}, "", ": cannot be read"},
      {{"-"}, "{}\0"s, "-: is not valid UTF-8 JSON: line 1, column 3: unexpected '\\x00' after the document"},
      {{"-"}, "{}\0{\"extra\": 1}"s, "unexpected '\\x00{\"extra\": 1}' after the document"},
      {{"-"}, R"({"shape": {"maxMisses": 99, "maxMisses": 1}})", "-: shape.maxMisses: appears more than once"},
      {{"-"}, R"({"shape": {"a\nb\r\u001b[2J\u0000": 1}})", "-: shape.a\\nb\\r\\x1B[2J\\x00: is not a known key"},
      {{"bad\nname\x1b[0m.json"}, "", "bad\\nname\\x1B[0m.json: cannot be read"},
      {{"-"}, R"({"shape": {"sum": {"text": ")" + std::string(10 << 20, '1') + "\n\"}}}", "control character"},
  };
  for (const auto& c : cases) {
    const Outcome o = runCli(c.args, c.input);
    EXPECT_EQ(o.status, kRefused) << c.args[0];
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.errHas), std::string::npos) << c.args[0] << " -> " << o.err.substr(0, 300);
    EXPECT_TRUE(isOneSafeLine(o.err)) << o.err.substr(0, 300);
    EXPECT_LE(o.err.size(), 300u);
  }
  std::filesystem::remove(huge);
}

// A valid file with a huge kill list: the run's peak is about twice the file
// (the text while it is parsed, then the list and the engine's one copy of it).
// Meaningful alone in its process, as ctest runs it.
TEST(CliMemory, PeakIsAboutTwiceTheFile) {
  if (std::getenv("TWOSTAR_SANITIZED")) GTEST_SKIP() << "memory figures mean nothing under sanitizers";
  constexpr std::uint64_t kMiB = 256;
  const std::string path = testing::TempDir() + "/huge_kill_list.json";
  {
    std::ofstream file(path, std::ios::binary);
    std::string pairs;
    for (int v = 0; v < 100; ++v) {
      if (v != 47 && v != 74) pairs += std::to_string(v / 10) + std::to_string(v % 10) + " ";
    }
    file << R"({"shape": {"twoDigit": {"text": ")";
    for (std::uint64_t written = 0; written < (kMiB << 20); written += pairs.size()) file << pairs;
    file << R"("}}})";
  }
  const auto peakMiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  };
  const double before = peakMiB();
  const Outcome o = runCli({path});
  const double growth = peakMiB() - before;
  std::filesystem::remove(path);
  EXPECT_EQ(o.status, kOk) << o.err;
  EXPECT_EQ(o.out, "47 74\n共2注\n");
  EXPECT_LE(growth, 2.1 * kMiB) << "file " << kMiB << " MiB";
}

}  // namespace
}  // namespace twostar::cli
