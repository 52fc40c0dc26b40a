#pragma once
// How a page asks and tells the user. Each window toolkit implements it with
// its own dialogs; tests script the answers. Every text and path is UTF-8.

#include <optional>
#include <string>
#include <vector>

namespace twostar::pages {

// One choice of a file dialog: a description and its patterns, as
// {"条件文件", {"*.json"}}. The toolkit adds the patterns to the description.
struct FileType {
  std::string description;
  std::vector<std::string> patterns;
  bool operator==(const FileType&) const = default;
};
using FileFilter = std::vector<FileType>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message; `ok` false for a failure or a refusal.
  virtual void message(const std::string& text, bool ok) = 0;
  // A yes/no question; true for yes.
  virtual bool confirm(const std::string& question) = 0;
  // A line of text, or nothing when cancelled.
  virtual std::optional<std::string> askText(const std::string& prompt, const std::string& initial) = 0;
  // One of `items`, or nothing when cancelled.
  virtual std::optional<std::string> askItem(const std::string& prompt, const std::vector<std::string>& items) = 0;
  // A file to read, or to write under `suggested`; empty when cancelled.
  virtual std::string openFile(const std::string& caption, const FileFilter& filter) = 0;
  virtual std::string saveFile(const std::string& caption, const std::string& suggested, const FileFilter& filter) = 0;
  // Puts `text` on the clipboard; false when the clipboard could not be written.
  virtual bool putOnClipboard(const std::string& text) = 0;
};

}  // namespace twostar::pages
