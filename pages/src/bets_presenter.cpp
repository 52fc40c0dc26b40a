/*
 * Runs the bets page: it takes the current result from the supplied callback and shows it as
 * direct or group bets with their count and cost. It copies or saves those numbers, optionally as
 * GBK, and keeps the unit price and prizes through a settings store. It also checks a draw against
 * the numbers and converts pasted numbers between forms. form_ and separator_ are shared by
 * display, copy, save and conversion. Settings are loaded once in the constructor, and a failed
 * save keeps the old ones.
 */
#include "twostar/pages/bets_presenter.h"

#include "twostar/gbk.h"
#include "twostar/report.h"

namespace twostar::pages {

namespace {

// A prize that is not set shows as an empty box.
std::string amountText(const std::optional<Fen>& fen) { return fen ? moneyText(*fen) : std::string(); }

}  // namespace

BetsPresenter::BetsPresenter(BetsView& view, Dialogs& dialogs, std::function<Result()> result,
                             const std::filesystem::path& folder)
    : view_(view), dialogs_(dialogs), result_(std::move(result)), store_(folder) {
  // The loaded settings are used even when a problem is reported, and the problem is shown as a
  // failed status.
  LoadedBetSettings loaded = store_.load();
  settings_ = loaded.settings;
  showSettings();
  if (!loaded.problem.empty()) view_.showStatus("投注设置无法读取，已用默认值：" + loaded.problem, true);
}

void BetsPresenter::refresh() {
  // Only refresh calls the result callback. The form and separator choices redraw from the cached
  // current_.
  current_ = result_();
  showBets();
}

void BetsPresenter::chooseForm(BetForm form) {
  form_ = form;
  showBets();
}

void BetsPresenter::chooseSeparator(Separator separator) {
  separator_ = separator;
  showBets();
}

// Nothing is redrawn, because the encoding matters only when saving.
void BetsPresenter::chooseGbk(bool gbk) { gbk_ = gbk; }

NumberSet BetsPresenter::shownNumbers() const {
  // The group form shows groupOf of the direct numbers, so its count can differ.
  return form_ == BetForm::Group ? groupOf(current_.numbers) : current_.numbers;
}

void BetsPresenter::showBets() {
  const NumberSet numbers = shownNumbers();
  const int count = static_cast<int>(numbers.count());
  // When no condition takes part, only the caption is shown, with no numbers and no amount.
  if (current_.nothingTakesPart) {
    view_.showBets("", "0条件参与缩水", "");
    return;
  }
  view_.showBets(joinNumbers(numbers, separator_), betCountCaption(count, form_),
                 "金额：" + moneyText(costOf(count, settings_.unitPrice)) + "元（单价" +
                     moneyText(settings_.unitPrice) + "元）");
}

void BetsPresenter::showSettings() {
  view_.showSettings(moneyText(settings_.unitPrice), amountText(settings_.prizes.direct),
                     amountText(settings_.prizes.group));
}

std::string BetsPresenter::outputText() const {
  const NumberSet numbers = shownNumbers();
  // An empty output makes copy and save refuse. Otherwise the text ends with a newline.
  return numbers.none() ? std::string() : joinNumbers(numbers, separator_) + "\n";
}

void BetsPresenter::copyClicked() {
  const std::string text = outputText();
  if (text.empty()) {
    dialogs_.message("没有号码可复制。", false);
    return;
  }
  if (!dialogs_.putOnClipboard(text)) {
    dialogs_.message("复制失败：剪贴板没有接受号码，请再试一次。", false);
    return;
  }
  view_.showStatus("已复制" + betCountCaption(static_cast<int>(shownNumbers().count()), form_), false);
}

void BetsPresenter::saveClicked() {
  if (outputText().empty()) {
    dialogs_.message("没有号码可保存。", false);
    return;
  }
  const std::string path = dialogs_.saveFile("保存号码", form_ == BetForm::Group ? "组选号码.txt" : "直选号码.txt",
                                             {{"文本文件", {"*.txt"}}});
  if (path.empty()) return;
  saveTo(pathFromUtf8(path));
}

bool BetsPresenter::saveTo(const std::filesystem::path& file) {
  std::string bytes = outputText();
  if (gbk_) {
    GbkText gbk = utf8ToGbk(bytes);
    if (!gbk.bytes) {  // only digits and separators are written: never expected
      dialogs_.message("无法以GBK保存：" + gbk.unencodable, false);
      return false;
    }
    bytes = std::move(*gbk.bytes);
  }
  const Outcome written = atomicWriteFile(file, bytes);
  if (!written.ok()) {
    dialogs_.message("保存失败：" + written.error, false);
    return false;
  }
  view_.showStatus("已保存" + betCountCaption(static_cast<int>(shownNumbers().count()), form_) + "到" +
                       pathToUtf8(file) + (gbk_ ? "（GBK）" : "（UTF-8）"),
                   false);
  return true;
}

bool BetsPresenter::setUnitPrice(const std::string& text) {
  const std::optional<Fen> price = parseMoney(text);
  // Both unparsable text and a zero price are refused. showSettings puts the kept values back into
  // the boxes.
  if (!price || *price == 0) {
    dialogs_.message("单价须是大于0的金额，如 2 或 1.5（元）。", false);
    showSettings();
    return false;
  }
  BetSettings next = settings_;
  next.unitPrice = *price;
  if (!keepSettings(next)) return false;
  showBets();
  return true;
}

bool BetsPresenter::setPrizes(const std::string& direct, const std::string& group) {
  PrizeTable prizes;
  // Each non-empty box is parsed into its slot. An empty box leaves that prize as the default
  // PrizeTable has it.
  for (auto [text, slot] : {std::pair{&direct, &prizes.direct}, std::pair{&group, &prizes.group}}) {
    if (text->empty()) continue;
    *slot = parseMoney(*text);
    if (!*slot) {
      dialogs_.message("奖金须是金额，如 98 或 49.5（元），或留空。", false);
      showSettings();
      return false;
    }
  }
  BetSettings next = settings_;
  next.prizes = prizes;
  return keepSettings(next);
}

bool BetsPresenter::keepSettings(const BetSettings& next) {
  // The settings are saved first and adopted only if that succeeds. Either way the boxes are
  // refreshed to the kept values.
  const Outcome saved = store_.save(next);
  if (saved.ok()) {
    settings_ = next;
  } else {
    dialogs_.message("投注设置保存失败：" + saved.error, false);
  }
  showSettings();
  return saved.ok();
}

void BetsPresenter::check(int number, const std::string& what) {
  // The check uses the direct numbers of the current result together with the chosen form and the
  // kept prizes.
  view_.showCheck(what + drawCheckText(checkDraw(current_.numbers, form_, number, settings_.prizes)));
}

void BetsPresenter::checkTyped(const std::string& typed) {
  const LineParse line = parseHistoryLine(typed);
  if (!line.draw) {
    view_.showCheck("无法读出开奖号码：" + (line.reason.empty() ? std::string("没有数字") : line.reason));
    return;
  }
  check(line.draw->number, "");
}

void BetsPresenter::checkNewest(std::span<const Draw> history) {
  if (history.empty()) {
    view_.showCheck("还没有开奖历史：输入开奖号码，或先导入历史。");
    return;
  }
  const Draw& d = history.back();
  // The newest draw is history.back(). Its prefix is "最新一期", then the issue and a space if there
  // is one, then the digits.
  check(d.number, "最新一期" + (d.issue.empty() ? std::string() : d.issue + " ") + d.digits + "，");
}

void BetsPresenter::convertClicked(const std::string& pasted, BetForm to) {
  const TwoDigitNumbers read = readTwoDigitNumbers(pasted);
  // One bad token clears the output and converts nothing.
  if (read.badToken) {
    view_.showConverted("", "");
    view_.showStatus("「" + *read.badToken + "」不是两位数字，没有转换。", true);
    return;
  }
  const NumberSet converted = to == BetForm::Group ? groupOf(read.numbers) : directOf(read.numbers);
  view_.showConverted(joinNumbers(converted, separator_), betCountCaption(static_cast<int>(converted.count()), to));
}

}  // namespace twostar::pages
