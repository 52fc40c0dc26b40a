#pragma once
// The user's files: condition sets and the draw history, kept as plain files
// in a folder the caller gives (the user's data folder), every write atomic.
// File names are UTF-8 text everywhere; paths are made with pathFromUtf8.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/conditions.h"
#include "twostar/history.h"

namespace twostar {

// The outcome of a storage operation: success, or one line saying why not.
struct [[nodiscard]] Outcome {
  std::string error;
  bool ok() const { return error.empty(); }
};

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string pathToUtf8(const std::filesystem::path& path);

// Writes `bytes` to `file`: a new file in the same folder, flushed to disk,
// then renamed over `file`. On failure `file` is as it was and no temporary
// file is left.
Outcome atomicWriteFile(const std::filesystem::path& file, std::string_view bytes);

struct FileRead {
  std::optional<std::string> bytes;
  std::string error;  // set when nothing was read
};
// Reads a whole file, refusing one larger than `maxBytes` before reading it.
FileRead readFileLimited(const std::filesystem::path& file, std::uintmax_t maxBytes);

inline constexpr std::uintmax_t kMaxConditionFileBytes = std::uintmax_t{256} << 20;

struct LoadedConditions {
  std::optional<Conditions> conditions;
  std::string error;  // the reader's one-line reason: "key path: problem"
};
// Reads a condition file from anywhere.
LoadedConditions loadConditionFile(const std::filesystem::path& file);
// Writes a condition file anywhere, atomically.
Outcome saveConditionFile(const std::filesystem::path& file, const Conditions& conditions);

// Named condition sets, one condition file each ("<name>.json", the name made
// safe for every file system: '%', '/', '\\', ':', '*', '?', '"', '<', '>',
// '|', a leading '.', a trailing '.' or blank and the first letter of a
// reserved Windows device name are written as %XX). Names that are empty,
// longer than kMaxSetNameBytes, not UTF-8 or hold control characters are refused.
class ConditionSetStore {
 public:
  static constexpr std::size_t kMaxSetNameBytes = 120;

  explicit ConditionSetStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }

  struct Entry {
    std::string name;
    std::chrono::system_clock::time_point saved;
    int rowsTakingPart = 0;
    std::string problem;  // the reader's reason when the file is refused (rowsTakingPart is then 0)
  };
  // Every set in the folder, by name.
  std::vector<Entry> list() const;

  // Keeps `conditions` as `name`; an existing set of that name is replaced
  // only when `replace` is set.
  Outcome save(std::string_view name, const Conditions& conditions, bool replace = false);
  LoadedConditions load(std::string_view name) const;
  Outcome rename(std::string_view from, std::string_view to);
  Outcome remove(std::string_view name);
  // Reads a condition file from anywhere and keeps it as `name`; a file the
  // reader refuses is not kept.
  Outcome importFile(const std::filesystem::path& file, std::string_view name, bool replace = false);
  Outcome exportFile(std::string_view name, const std::filesystem::path& file) const;

  // Why `name` cannot name a set, or nothing.
  static std::optional<std::string> nameProblem(std::string_view name);
  static std::string fileNameOf(std::string_view name);
  // The set name of a file in the folder, or nothing for files that are not sets.
  static std::optional<std::string> nameOfFile(std::string_view fileName);

 private:
  std::filesystem::path pathOf(std::string_view name) const;
  std::filesystem::path folder_;
};

// The kept draw history: one file, "history.txt", in the plain export form.
// It is replaced only by a complete, valid history; a refused or failed
// import leaves it as it was.
class HistoryStore {
 public:
  explicit HistoryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path file() const { return folder_ / "history.txt"; }

  // The kept history. No file, or an empty one, is an empty history; a file
  // that cannot be read is reported as parseHistory does.
  HistoryParse load(const ParseOptions& options = {}) const;
  Outcome replace(std::span<const Draw> draws);
  Outcome exportTo(const std::filesystem::path& file) const;

  enum class ImportMode { Merge, Replace };
  struct Import {
    HistoryParse parse;               // what was read: draws, unreadable lines, refusal
    std::vector<Draw> history;        // the history kept afterwards
    std::size_t replacedKept = 0;     // kept draws replaced by a draw of the same 期号
    std::string error;                // set when nothing was kept: refused, or not written
    bool ok() const { return error.empty(); }
  };
  // Reads `text` and, unless it is refused, merges its draws into the kept
  // history (or replaces it) and keeps the result. `options.progress` is
  // also asked while the kept history is read, then, with the whole text
  // done, after that and once more right before the write; false cancels:
  // nothing is written and the error is "cancelled".
  Import importText(std::string_view text, ImportMode mode, const ParseOptions& options = {});
  // As importText; a file larger than kMaxHistoryBytes is refused unread.
  Import importFile(const std::filesystem::path& file, ImportMode mode, const ParseOptions& options = {});

 private:
  std::filesystem::path folder_;
};

}  // namespace twostar
