#pragma once
// A Dialogs whose answers a test scripts beforehand and whose messages and
// questions it reads afterwards. Header only; links pagecore.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "twostar/pages/dialogs.h"

namespace twostar::test {

class ScriptedDialogs : public pages::Dialogs {
 public:
  // What the page said: "ok:…" or "fail:…", in order.
  std::vector<std::string> messages;
  // Prompts of askText and askItem, and questions of confirm, in order.
  std::vector<std::string> prompts, questions;
  // The items the last askItem offered; the initial text of the last askText.
  std::vector<std::string> offered;
  std::string initial;
  // Captions and filters of the file dialogs, and the name a save suggested.
  std::vector<std::string> fileCaptions;
  pages::FileFilter lastFilter;
  std::string suggested;

  // Answers: askText and askItem take the next of `answers` (cancelled when
  // none is left), confirm gives `confirmAnswer`, the file dialogs give
  // `fileAnswer` (empty: cancelled).
  std::deque<std::string> answers;
  bool confirmAnswer = true;
  std::string fileAnswer;
  // The clipboard, and whether it accepts text.
  std::string clipboard;
  bool clipboardWorks = true;

  void message(const std::string& text, bool ok) override { messages.push_back((ok ? "ok:" : "fail:") + text); }
  bool confirm(const std::string& question) override {
    questions.push_back(question);
    return confirmAnswer;
  }
  std::optional<std::string> askText(const std::string& prompt, const std::string& initialText) override {
    prompts.push_back(prompt);
    initial = initialText;
    return next();
  }
  std::optional<std::string> askItem(const std::string& prompt, const std::vector<std::string>& items) override {
    prompts.push_back(prompt);
    offered = items;
    return next();
  }
  std::string openFile(const std::string& caption, const pages::FileFilter& filter) override {
    fileCaptions.push_back(caption);
    lastFilter = filter;
    return fileAnswer;
  }
  std::string saveFile(const std::string& caption, const std::string& suggestedName,
                       const pages::FileFilter& filter) override {
    fileCaptions.push_back(caption);
    lastFilter = filter;
    suggested = suggestedName;
    return fileAnswer;
  }
  bool putOnClipboard(const std::string& text) override {
    if (!clipboardWorks) return false;
    clipboard = text;
    return true;
  }

 private:
  std::optional<std::string> next() {
    if (answers.empty()) return std::nullopt;
    std::string a = std::move(answers.front());
    answers.pop_front();
    return a;
  }
};

// A Dialogs whose every call goes to a function a test sets; an unset one
// says nothing, answers no and cancels.
struct FunctionDialogs : pages::Dialogs {
  std::function<void(const std::string& text, bool ok)> onMessage;
  std::function<bool(const std::string& question)> onConfirm;
  std::function<std::optional<std::string>(const std::string& prompt, const std::string& initial)> onAskText;
  std::function<std::optional<std::string>(const std::string& prompt, const std::vector<std::string>& items)> onAskItem;
  std::function<std::string(const std::string& caption, const pages::FileFilter& filter)> onOpenFile;
  std::function<std::string(const std::string& caption, const std::string& suggested, const pages::FileFilter& filter)>
      onSaveFile;
  std::function<bool(const std::string& text)> onClipboard;

  void message(const std::string& text, bool ok) override {
    if (onMessage) onMessage(text, ok);
  }
  bool confirm(const std::string& question) override { return onConfirm && onConfirm(question); }
  std::optional<std::string> askText(const std::string& prompt, const std::string& initial) override {
    return onAskText ? onAskText(prompt, initial) : std::nullopt;
  }
  std::optional<std::string> askItem(const std::string& prompt, const std::vector<std::string>& items) override {
    return onAskItem ? onAskItem(prompt, items) : std::nullopt;
  }
  std::string openFile(const std::string& caption, const pages::FileFilter& filter) override {
    return onOpenFile ? onOpenFile(caption, filter) : std::string();
  }
  std::string saveFile(const std::string& caption, const std::string& suggested, const pages::FileFilter& filter) override {
    return onSaveFile ? onSaveFile(caption, suggested, filter) : std::string();
  }
  bool putOnClipboard(const std::string& text) override { return onClipboard && onClipboard(text); }
};

}  // namespace twostar::test
