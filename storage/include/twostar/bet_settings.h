#pragma once
// What the user sets for bets, kept in the data folder as "bets.txt":
//   unitPrice=2
//   directPrize=
//   groupPrize=
// one "key=value" a line, amounts in 元 (parseMoney), an empty value for no
// amount. Written atomically.

#include <filesystem>
#include <string>

#include "twostar/bets.h"
#include "twostar/storage.h"

namespace twostar {

struct BetSettings {
  Fen unitPrice = kDefaultUnitPrice;
  PrizeTable prizes;  // no amounts until the user sets them
  friend bool operator==(const BetSettings&, const BetSettings&) = default;
};

struct LoadedBetSettings {
  BetSettings settings;  // the defaults for what is missing or cannot be read
  std::string problem;   // the first thing that could not be read, with its line
};

class BetSettingsStore {
 public:
  explicit BetSettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path file() const { return folder_ / "bets.txt"; }

  // No file: the defaults, without a problem.
  LoadedBetSettings load() const;
  Outcome save(const BetSettings& settings) const;

 private:
  std::filesystem::path folder_;
};

// The file's text for `settings`, and the settings read from a text.
std::string betSettingsText(const BetSettings& settings);
LoadedBetSettings parseBetSettings(std::string_view text);

}  // namespace twostar
