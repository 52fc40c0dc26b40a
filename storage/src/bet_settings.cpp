/*
 * Turns bet settings into key=value lines and back, and loads or saves them as one file in a
 * folder. betSettingsText writes unitPrice, directPrize and groupPrize in that order, with an
 * absent prize as an empty value. parseBetSettings reads those lines back, keeps every line that
 * reads and reports only the first problem with its line number. load and save carry that text
 * through readFileLimited and atomicWriteFile, and a missing file loads as default settings with
 * no problem.
 */
#include "twostar/bet_settings.h"

#include <system_error>

namespace twostar {

namespace {

// An absent prize is written as an empty value, which parseBetSettings accepts without a problem.
std::string amountText(const std::optional<Fen>& fen) { return fen ? moneyText(*fen) : std::string(); }

}  // namespace

std::string betSettingsText(const BetSettings& s) {
  return "unitPrice=" + moneyText(s.unitPrice) + "\ndirectPrize=" + amountText(s.prizes.direct) +
         "\ngroupPrize=" + amountText(s.prizes.group) + "\n";
}

LoadedBetSettings parseBetSettings(std::string_view text) {
  LoadedBetSettings loaded;
  auto fail = [&](std::size_t line, const std::string& why) {
    if (loaded.problem.empty()) loaded.problem = "line " + std::to_string(line) + ": " + why;
  };
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline yields npos, which empties the rest so the loop ends after
    // that line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // CRLF files read the same as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      fail(lineNumber, "not key=value");
      continue;
    }
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key != "unitPrice" && key != "directPrize" && key != "groupPrize") {
      fail(lineNumber, "unknown key " + std::string(key.substr(0, 40)));
      continue;
    }
    const std::optional<Fen> amount = parseMoney(value);
    // An empty value is not an amount error: a prize then takes whatever parseMoney gave, and
    // unitPrice still meets the check below.
    if (!value.empty() && !amount) {
      fail(lineNumber, "not an amount: " + std::string(value.substr(0, 40)));
      continue;
    }
    if (key == "unitPrice") {
      // A price of zero or less is refused and the earlier value stays in the settings.
      if (amount && *amount > 0) {
        loaded.settings.unitPrice = *amount;
      } else {
        fail(lineNumber, "the unit price must be above 0");
      }
    } else if (key == "directPrize") {
      loaded.settings.prizes.direct = amount;
    } else {
      loaded.settings.prizes.group = amount;
    }
  }
  return loaded;
}

LoadedBetSettings BetSettingsStore::load() const {
  std::error_code ec;
  if (!std::filesystem::exists(file(), ec)) return {};
  const FileRead read = readFileLimited(file(), 1 << 16);
  // A read failure still returns default settings, with the reader's error as the problem.
  if (!read.bytes) return {BetSettings{}, read.error};
  LoadedBetSettings loaded = parseBetSettings(*read.bytes);
  if (!loaded.problem.empty()) loaded.problem = pathToUtf8(file()) + ": " + loaded.problem;
  return loaded;
}

Outcome BetSettingsStore::save(const BetSettings& settings) const {
  std::error_code ec;
  // The folder may not exist on a first save; atomicWriteFile is only reached once it does.
  std::filesystem::create_directories(folder_, ec);
  if (ec) return {pathToUtf8(folder_) + ": cannot be made: " + ec.message()};
  return atomicWriteFile(file(), betSettingsText(settings));
}

}  // namespace twostar
