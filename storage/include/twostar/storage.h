#pragma once
// The user's files: condition sets and the draw history, kept as plain files
// in a folder the caller gives (the user's data folder), every write atomic.
// File names are UTF-8 text everywhere; paths are made with pathFromUtf8.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/conditions.h"
#include "twostar/history.h"

namespace twostar {

// Why a storage operation failed, for callers that act on the kind (ask
// before replacing, offer to try again); `General` covers everything else.
enum class StoreFailure {
  General,
  NotRegularFile,  // a pipe, device, socket or folder where a file was expected: not read, not replaced
  NameTaken,       // a set of that name appeared since the caller looked: ask before replacing
  FolderBusy,      // another writer held the data folder for too long: nothing was written
  Cancelled,       // the caller's cancel check said stop: nothing was written
};

// The outcome of a storage operation: success, or one line saying why not.
struct [[nodiscard]] Outcome {
  std::string error;
  StoreFailure failure = StoreFailure::General;  // meaningful only when !ok()
  bool ok() const { return error.empty(); }
};

// Returns true when the caller no longer wants the operation.
using CancelCheck = std::function<bool()>;

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string pathToUtf8(const std::filesystem::path& path);

// Writes `bytes` to `file`: a new file in the same folder, flushed to disk,
// then renamed over `file`. On failure `file` is as it was and no temporary
// file is left. Only a regular file (or nothing) is replaced; the replaced
// file's permission bits are kept. Temporary files of the same file left by a
// process that died are removed first. `cancelled` is asked before anything
// is written and again right before the rename; when it says stop, nothing
// changes (StoreFailure::Cancelled).
Outcome atomicWriteFile(const std::filesystem::path& file, std::string_view bytes, const CancelCheck& cancelled = {});

// Removes the temporary files in `folder` that processes which no longer run
// left behind (a live writer's file is never touched); returns how many.
std::size_t removeLeftTemporaryFiles(const std::filesystem::path& folder);

struct FileRead {
  std::optional<std::string> bytes;
  std::string error;  // set when nothing was read
  StoreFailure failure = StoreFailure::General;
};
// Reads a whole regular file, refusing one larger than `maxBytes` before
// reading it. Pipes, devices and sockets are refused unread and never waited
// on (StoreFailure::NotRegularFile). `cancelled` is asked between chunks.
FileRead readFileLimited(const std::filesystem::path& file, std::uintmax_t maxBytes, const CancelCheck& cancelled = {});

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
//
// A ".json" file the store did not write (its decoded name does not encode
// back to it: "50%.json", "CON.json") is listed under its own file name, and
// that name stands for exactly that file in every call. Every change happens
// under the folder's writer lock, so a check and the write after it are one step.
class ConditionSetStore {
 public:
  static constexpr std::size_t kMaxSetNameBytes = 120;

  explicit ConditionSetStore(std::filesystem::path folder)
      : folder_(std::move(folder)), cache_(std::make_shared<ListCache>()) {}
  const std::filesystem::path& folder() const { return folder_; }

  struct Entry {
    std::string name;
    std::chrono::system_clock::time_point saved;
    int rowsTakingPart = 0;
    std::string problem;  // the reader's reason when the file is refused (rowsTakingPart is then 0)
    std::string file;     // the file's name in the folder
  };
  // Every set in the folder, by name. A file is read only when its name, time
  // or size changed since it was last listed (by this store, a copy of it, or
  // an earlier run: the folder keeps a hidden index of what listings found).
  std::vector<Entry> list() const;

  // Keeps `conditions` as `name`; an existing set of that name is replaced
  // only when `replace` is set (else StoreFailure::NameTaken: the caller may
  // ask and call again with `replace`).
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
  // The set name of a file the store wrote ("%43ON.json" -> "CON"), or
  // nothing for other files.
  static std::optional<std::string> nameOfFile(std::string_view fileName);
  // The name a file in the folder is listed under: its set name, or its own
  // file name when the store did not write it; nothing for files that are not listed.
  static std::optional<std::string> listedNameOfFile(std::string_view fileName);

  // What a listing knows of a set file, kept between listings and runs.
  struct Known {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    int rowsTakingPart = 0;
    std::string problem;
  };

 private:
  struct ListCache {
    std::mutex mutex;
    bool indexRead = false;
    std::map<std::string, Known> byFile;
  };
  // The file `name` stands for (see above); it may not exist.
  std::filesystem::path pathOf(std::string_view name) const;
  std::filesystem::path folder_;
  std::shared_ptr<ListCache> cache_;
};

// The kept draw history: one file, "history.txt", in the plain export form.
// It is replaced only by a complete, valid history; a refused, failed or
// cancelled import leaves it as it was. Writes take the folder's writer lock;
// a merge reads the kept history again under it.
class HistoryStore {
 public:
  explicit HistoryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path file() const { return folder_ / "history.txt"; }

  // The kept history. No file, or an empty one, is an empty history; a file
  // that cannot be read is reported as parseHistory does.
  HistoryParse load() const;
  Outcome replace(std::span<const Draw> draws, const CancelCheck& cancelled = {});
  // Writes the kept history, as it is on disk now, to `file`; `drawsWritten`
  // receives the number of draws in what was written.
  Outcome exportTo(const std::filesystem::path& file, std::size_t* drawsWritten = nullptr) const;

  enum class ImportMode { Merge, Replace };
  struct Import {
    HistoryParse parse;               // what was read: draws, unreadable lines, refusal
    std::vector<Draw> history;        // the history kept afterwards
    std::size_t replacedKept = 0;     // kept draws replaced by a draw of the same 期号
    std::string error;                // set when nothing was kept: refused, cancelled, or not written
    StoreFailure failure = StoreFailure::General;  // meaningful only when !ok()
    bool ok() const { return error.empty(); }
  };
  // Reads `text` and, unless it is refused, merges its draws into the kept
  // history (or replaces it) and keeps the result. The import stops, keeping
  // nothing, as soon as options.cancelled() returns true or options.progress
  // returns false: asked while reading, before and after the kept history is
  // read under the lock, and right before the file is replaced.
  Import importText(std::string_view text, ImportMode mode, const ParseOptions& options = {});
  // As importText; a file larger than kMaxHistoryBytes is refused unread, as
  // is a pipe or device.
  Import importFile(const std::filesystem::path& file, ImportMode mode, const ParseOptions& options = {});

 private:
  std::filesystem::path folder_;
};

}  // namespace twostar
