#pragma once
// The result as bets, without a window toolkit: 直选 or 组选, the separator,
// copy and save (UTF-8 or GBK), the cost at the user's unit price, 对奖
// against a typed or the newest kept draw with the user's prize table, and a
// converter for a pasted list.

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "twostar/bet_settings.h"
#include "twostar/bets.h"
#include "twostar/history.h"
#include "twostar/pages/dialogs.h"

namespace twostar::pages {

inline constexpr std::string_view kBetFormTexts[] = {"直选", "组选"};
inline constexpr std::string_view kSeparatorTexts[] = {"空格分隔", "逗号分隔", "每行一注"};
inline constexpr std::string_view kEncodingTexts[] = {"UTF-8", "GBK"};

class BetsView {
 public:
  virtual ~BetsView() = default;
  // The result in the chosen form and separator, "组选共N注" or "共N注" (or
  // "0条件参与缩水"), and the cost line.
  virtual void showBets(const std::string& numbers, const std::string& caption, const std::string& cost) = 0;
  // The unit price and the two prizes as typed amounts (empty: not set).
  virtual void showSettings(const std::string& unitPrice, const std::string& directPrize,
                            const std::string& groupPrize) = 0;
  virtual void showCheck(const std::string& text) = 0;
  virtual void showConverted(const std::string& numbers, const std::string& caption) = 0;
  virtual void showStatus(const std::string& text, bool failed) = 0;
};

class BetsPresenter {
 public:
  // `result` gives the panel's current result (and whether any condition
  // took part); settings are kept in `folder`.
  struct Result {
    NumberSet numbers;
    bool nothingTakesPart = false;
  };
  BetsPresenter(BetsView& view, Dialogs& dialogs, std::function<Result()> result, const std::filesystem::path& folder);

  // Reads the result again and shows it (after a run, or when the page is shown).
  void refresh();
  void chooseForm(BetForm form);
  void chooseSeparator(Separator separator);
  void chooseGbk(bool gbk);

  // The text copied or saved: the numbers as shown, with a line end after the last.
  std::string outputText() const;
  void copyClicked();
  void saveClicked();  // asks where; written atomically; a failure says so
  bool saveTo(const std::filesystem::path& file);

  // The settings typed; a bad amount is refused with a message and nothing changes.
  bool setUnitPrice(const std::string& text);
  bool setPrizes(const std::string& direct, const std::string& group);
  const BetSettings& settings() const { return settings_; }

  // 对奖 with a typed draw ("358", "2026123 358", "37") or the newest kept draw.
  void checkTyped(const std::string& typed);
  void checkNewest(std::span<const Draw> history);

  // The converter: a pasted list turned into the other form.
  void convertClicked(const std::string& pasted, BetForm to);

 private:
  NumberSet shownNumbers() const;
  void showBets();
  void showSettings();
  // Keeps `next` as the settings, or says why it could not; shows the settings either way.
  bool keepSettings(const BetSettings& next);
  void check(int number, const std::string& what);

  BetsView& view_;
  Dialogs& dialogs_;
  std::function<Result()> result_;
  BetSettingsStore store_;
  BetSettings settings_;
  Result current_;
  BetForm form_ = BetForm::Direct;
  Separator separator_ = Separator::Blank;
  bool gbk_ = false;
};

}  // namespace twostar::pages
