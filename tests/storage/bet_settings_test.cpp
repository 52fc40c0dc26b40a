// The unit price and prize table kept in the data folder.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "twostar/bet_settings.h"

namespace twostar {
namespace {

// Builds a path under the test framework's temporary folder and deletes anything a previous run
// left there, so each test starts empty; the folder itself is not created.
std::filesystem::path freshFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  return folder;
}

TEST(BetSettings, DefaultsSaveAndLoad) {
  // The extra level does not exist yet, so loading must cope with a missing folder and saving must
  // create it.
  const std::filesystem::path folder = freshFolder("bet_settings_roundtrip") / "twostar";
  BetSettingsStore store(folder);
  LoadedBetSettings first = store.load();
  // A missing file is not a problem: defaults come back and the problem text is empty.
  EXPECT_EQ(first.settings, BetSettings{});
  EXPECT_EQ(first.settings.unitPrice, 200);
  EXPECT_FALSE(first.settings.prizes.direct);
  EXPECT_EQ(first.problem, "");

  // Amounts are held in hundredths: 150 is written as 1.5, and 9800 and 4900 as 98 and 49, as the
  // file text below shows.
  const BetSettings changed{150, {9800, 4900}};
  const Outcome saved = store.save(changed);  // the folder is made
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(store.load().settings, changed);
  {
    std::ifstream in(store.file(), std::ios::binary);  // closed before the file is replaced
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "unitPrice=1.5\ndirectPrize=98\ngroupPrize=49\n");
  }
  const Outcome replaced = store.save(BetSettings{});
  ASSERT_TRUE(replaced.ok()) << replaced.error;
  EXPECT_EQ(store.load().settings, BetSettings{});
  // Nothing but the file is left in the folder.
  int files = 0;
  // Counting entries shows that replacing the file left no temporary file behind.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
}

TEST(BetSettings, WhatCannotBeReadKeepsItsDefault) {
  struct Case {
    std::string text;
    BetSettings settings;
    std::string problem;
  };
  // Each case is parsed on its own; lines before a bad one still take effect, as with
  // directPrize=98 before the bad unit price, and a key left empty stays unset.
  const Case cases[] = {
      {"unitPrice=3\r\ndirectPrize=\r\n", {300, {}}, ""},
      {"groupPrize=20\n\n", {200, {std::nullopt, 2000}}, ""},
      {"unitPrice=0\n", {}, "line 1: the unit price must be above 0"},
      {"unitPrice=\n", {}, "line 1: the unit price must be above 0"},
      {"directPrize=98\nunitPrice=two\n", {200, {9800, std::nullopt}}, "line 2: not an amount: two"},
      {"colour=red\n", {}, "line 1: unknown key colour"},
      {"unitPrice 3\n", {}, "line 1: not key=value"},
  };
  for (const Case& c : cases) {
    const LoadedBetSettings loaded = parseBetSettings(c.text);
    EXPECT_EQ(loaded.settings, c.settings) << c.text;
    EXPECT_EQ(loaded.problem, c.problem) << c.text;
  }
  const std::filesystem::path folder = freshFolder("bet_settings_bad");
  std::filesystem::create_directories(folder);
  // The store reads bets.txt in its folder and puts the file name in front of the line number in
  // its problem.
  std::ofstream(folder / "bets.txt") << "unitPrice=x\n";
  const LoadedBetSettings loaded = BetSettingsStore(folder).load();
  EXPECT_EQ(loaded.settings, BetSettings{});
  EXPECT_NE(loaded.problem.find("bets.txt: line 1: not an amount: x"), std::string::npos) << loaded.problem;
}

}  // namespace
}  // namespace twostar
