// Condition sets and the kept draw history.

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <system_error>

#include "folder_lock.h"
#include "twostar/backtest.h"
#include "twostar/condition_file.h"
#include "twostar/storage.h"

namespace twostar {

namespace fs = std::filesystem;

namespace {

// Every set file ends in this; listing ignores every other file.
constexpr std::string_view kSetExtension = ".json";

// CON, PRN, AUX, NUL, COM0..9 and LPT0..9, in any case, alone or before a dot.
bool reservedOnWindows(std::string_view name) {
  // Only the part before the first dot counts, with trailing spaces dropped, so "con .txt" and
  // "Aux" both count as reserved.
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  // Exactly one digit must follow the three letters, so "COM1" is reserved and "COM10" is not.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         std::isdigit(static_cast<unsigned char>(base[3]));
}

// Writes %XX in uppercase hex; ':' becomes %3A.
void escapeInto(std::string& out, char c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  const auto u = static_cast<unsigned char>(c);
  out += '%';
  out += hex[u >> 4];
  out += hex[u & 0xF];
}

std::string readerError(const ConditionFileError& e) {
  return e.keyPath.empty() ? e.problem : e.keyPath + ": " + e.problem;
}

LoadedConditions parseConditions(const FileRead& read) {
  if (!read.bytes) return {std::nullopt, read.error};
  ConditionFileResult parsed = parseConditionFile(*read.bytes);
  if (!parsed.conditions) return {std::nullopt, readerError(parsed.error)};
  return {std::move(parsed.conditions), {}};
}

// An error counts as absent.
bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// An error counts as not a regular file.
bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The set name a file name decodes to, without checking it.
std::string decodedName(std::string_view fileName) {
  // Any % followed by two hex digits, in either case, decodes; a % without them stays as it is.
  // "a%2Fb" gives "a/b".
  std::string name;
  const auto hexValue = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    if (fileName[i] == '%' && i + 2 < fileName.size() && hexValue(fileName[i + 1]) >= 0 &&
        hexValue(fileName[i + 2]) >= 0) {
      name += static_cast<char>(hexValue(fileName[i + 1]) * 16 + hexValue(fileName[i + 2]));
      i += 2;
    } else {
      name += fileName[i];
    }
  }
  return name;
}

// A ".json" file in the folder that the store did not write, listed under its own name.
bool isForeignSetFile(std::string_view fileName) {
  // True for a .json file whose whole file name passes as a name but is not the store's spelling
  // of any name.
  return !ConditionSetStore::nameOfFile(fileName) && ConditionSetStore::listedNameOfFile(fileName).has_value();
}

// create_directories succeeds when the folder already exists, so callers run this before every
// write.
Outcome makeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return {pathToUtf8(folder) + ": cannot be made: " + ec.message()};
  return {};
}

}  // namespace

LoadedConditions loadConditionFile(const fs::path& file) {
  LoadedConditions r = parseConditions(readFileLimited(file, kMaxConditionFileBytes));
  // The path goes in front only when the error does not already start with it.
  if (!r.conditions && r.error.find(pathToUtf8(file)) != 0) r.error = pathToUtf8(file) + ": " + r.error;
  return r;
}

Outcome saveConditionFile(const fs::path& file, const Conditions& conditions) {
  return atomicWriteFile(file, writeConditionFile(conditions));
}

// ---- ConditionSetStore ----

std::optional<std::string> ConditionSetStore::nameProblem(std::string_view name) {
  // A name of spaces only counts as empty; length is checked in bytes before the UTF-8 check.
  if (name.find_first_not_of(' ') == std::string_view::npos) return "the name is empty";
  if (name.size() > kMaxSetNameBytes)
    return "the name is longer than " + std::to_string(kMaxSetNameBytes) + " bytes";
  if (!isValidUtf8(name)) return "the name is not UTF-8 text";
  // Bytes below 0x20 and DEL are refused; bytes of 0x80 and above pass, as UTF-8 text needs them.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return "the name holds a control character";
  return std::nullopt;
}

// Escapes only what a file system could refuse or alter: the characters in the list below, control
// bytes, a leading dot, a trailing dot or space, and the first character of a reserved Windows
// name. "CON" becomes "%43ON.json" and "a." becomes "a%2E.json". Because '%' itself is escaped,
// decodedName always gets the name back.
std::string ConditionSetStore::fileNameOf(std::string_view name) {
  std::string out;
  out.reserve(name.size() + kSetExtension.size() + 6);
  const bool reserved = reservedOnWindows(name);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool last = i + 1 == name.size();
    const bool unsafe = std::string_view("%/\\:*?\"<>|").find(c) != std::string_view::npos ||
                        static_cast<unsigned char>(c) < 0x20 || c == 0x7F || (i == 0 && (c == '.' || reserved)) ||
                        (last && (c == '.' || c == ' '));
    if (unsafe) {
      escapeInto(out, c);
    } else {
      out += c;
    }
  }
  out += kSetExtension;
  return out;
}

std::optional<std::string> ConditionSetStore::nameOfFile(std::string_view fileName) {
  // Dot files, such as the folder lock and the listing index, are never sets.
  if (!fileName.ends_with(kSetExtension) || fileName.starts_with('.')) return std::nullopt;
  std::string name = decodedName(fileName.substr(0, fileName.size() - kSetExtension.size()));
  // Only the store's own spelling: other spellings of the name are other files.
  if (nameProblem(name) || fileNameOf(name) != fileName) return std::nullopt;
  return name;
}

// For a .json file the store did not write, the whole file name, extension included, becomes the
// set's name, provided it passes nameProblem.
std::optional<std::string> ConditionSetStore::listedNameOfFile(std::string_view fileName) {
  if (auto name = nameOfFile(fileName)) return name;
  if (!fileName.ends_with(kSetExtension) || fileName.starts_with('.') || nameProblem(fileName)) return std::nullopt;
  return std::string(fileName);
}

// The listing's memory across runs: a hidden file in the sets' folder, one
// line per set file: "name<TAB>time<TAB>size<TAB>rows<TAB>problem". A line
// that does not read is ignored (the file is then read again).
constexpr std::string_view kListIndexName = ".twostar-sets-index";
// A different header, as another version would write, makes the whole index be ignored.
constexpr std::string_view kListIndexHeader = "twostar sets index 1\n";

void readListIndex(const fs::path& folder, std::map<std::string, ConditionSetStore::Known>& byFile) {
  const FileRead read = readFileLimited(folder / pathFromUtf8(kListIndexName), std::uintmax_t{64} << 20);
  // A missing, unreadable or differently headed index leaves the map as it was, so every file is
  // parsed again.
  if (!read.bytes || !read.bytes->starts_with(kListIndexHeader)) return;
  std::string_view rest(*read.bytes);
  rest.remove_prefix(kListIndexHeader.size());
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    if (eol == std::string_view::npos) break;  // a torn last line
    std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol + 1);
    std::string_view fields[5];
    std::size_t n = 0;
    // The first four tabs split off file, time, size and rows, and the rest is the problem, which
    // writeListIndex has already freed of tabs and newlines.
    for (; n < 4; ++n) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string_view::npos) break;
      fields[n] = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
    if (n != 4) continue;
    fields[4] = line;
    long long time = 0;
    std::uintmax_t size = 0;
    int rows = 0;
    // A field reads only when it is a number in full, so "12x" drops the whole line.
    const auto number = [](std::string_view f, auto& v) {
      const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
      return ec == std::errc{} && end == f.data() + f.size();
    };
    if (fields[0].empty() || !number(fields[1], time) || !number(fields[2], size) || !number(fields[3], rows)) continue;
    ConditionSetStore::Known known;
    // The time is the clock's raw tick count as written below; it is only ever compared for
    // equality, never shown.
    known.time = fs::file_time_type(fs::file_time_type::duration(time));
    known.size = size;
    known.rowsTakingPart = rows;
    known.problem = fields[4];
    // A later line for the same file replaces the earlier one.
    byFile.insert_or_assign(std::string(fields[0]), std::move(known));
  }
}

void writeListIndex(const fs::path& folder, const std::map<std::string, ConditionSetStore::Known>& byFile) {
  std::string text(kListIndexHeader);
  for (const auto& [file, known] : byFile) {
    // Files whose time could not be read are left out, so they are parsed again on the next
    // listing.
    if (known.time == fs::file_time_type{}) continue;
    std::string problem = known.problem;
    for (char& c : problem) {
      // Control bytes become spaces, so a problem can neither break the line nor add a field.
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    text += file;
    text += '\t' + std::to_string(known.time.time_since_epoch().count());
    text += '\t' + std::to_string(known.size);
    text += '\t' + std::to_string(known.rowsTakingPart);
    text += '\t';
    text += problem;
    text += '\n';
  }
  // Only a help: a folder that cannot take it is listed by reading the files.
  (void)atomicWriteFile(folder / pathFromUtf8(kListIndexName), text);
}

// The store's own file wins. A foreign file is used only when that file is absent and the name is
// itself such a file's name, so a save under a new name still targets the own spelling.
fs::path ConditionSetStore::pathOf(std::string_view name) const {
  fs::path own = folder_ / pathFromUtf8(fileNameOf(name));
  if (fileExists(own)) return own;
  // A file the store did not write, listed under its own name.
  if (isForeignSetFile(name)) {
    fs::path foreign = folder_ / pathFromUtf8(name);
    if (isRegularFile(foreign)) return foreign;
  }
  return own;
}

std::vector<ConditionSetStore::Entry> ConditionSetStore::list() const {
  std::vector<Entry> out;
  std::map<std::string, Known> seen;
  {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileEc;
      if (!it->is_regular_file(fileEc)) continue;
      std::string file = pathToUtf8(it->path().filename());
      const std::optional<std::string> name = listedNameOfFile(file);
      if (!name) continue;
      Known known;
      known.time = it->last_write_time(fileEc);
      // A time that cannot be read becomes the zero time, which never counts as a cache hit, so
      // the file is parsed again.
      if (fileEc) known.time = {};
      known.size = it->file_size(fileEc);
      Entry e;
      e.name = *name;
      e.file = file;
      if (known.time != fs::file_time_type{})
        e.saved = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            fs::file_time_type::clock::to_sys(known.time));
      out.push_back(std::move(e));
      seen.emplace(std::move(file), std::move(known));
    }
  }
  // A foreign file whose own name is also a set's name is shadowed by the set.
  std::erase_if(out, [&](const Entry& e) { return !nameOfFile(e.file) && seen.contains(fileNameOf(e.name)); });
  // Read only the files that changed since they were last listed.
  std::lock_guard lock(cache_->mutex);
  // The index file is read once per cache; later listings trust the memory.
  if (!cache_->indexRead) {
    cache_->indexRead = true;
    readListIndex(folder_, cache_->byFile);
  }
  std::map<std::string, Known> next;
  // A change in count alone forces a rewrite, as when a deleted file leaves fewer entries than the
  // cache holds.
  bool changed = cache_->byFile.size() != out.size();
  for (Entry& e : out) {
    Known& known = seen.at(e.file);
    const auto cached = cache_->byFile.find(e.file);
    // A hit needs the same time and the same size, and a time that was read; anything else parses
    // the file again.
    if (cached != cache_->byFile.end() && cached->second.time == known.time && cached->second.size == known.size &&
        known.time != fs::file_time_type{}) {
      known = cached->second;
    } else {
      const LoadedConditions loaded =
          parseConditions(readFileLimited(folder_ / pathFromUtf8(e.file), kMaxConditionFileBytes));
      known.rowsTakingPart = loaded.conditions ? rowsTakingPart(*loaded.conditions) : 0;
      known.problem = loaded.conditions ? std::string() : loaded.error;
      changed = true;
    }
    e.rowsTakingPart = known.rowsTakingPart;
    e.problem = known.problem;
    next.emplace(e.file, known);
  }
  // Only files listed now are kept, so entries for removed files drop out of the index.
  cache_->byFile = std::move(next);
  if (changed) writeListIndex(folder_, cache_->byFile);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

Outcome ConditionSetStore::save(std::string_view name, const Conditions& conditions, bool replace) {
  if (const auto problem = nameProblem(name)) return {*problem};
  // FolderLock needs an existing folder, so the folder is made before it.
  if (Outcome made = makeFolder(folder_); !made.ok()) return made;
  // The bytes are built before the lock is taken, so the lock is held only for the check and the
  // write.
  const std::string bytes = writeConditionFile(conditions);
  const detail::FolderLock lock(folder_);
  if (!lock.outcome().ok()) return lock.outcome();
  // The existence check runs under the lock, so two writers cannot both find the name free.
  const fs::path file = pathOf(name);
  if (!replace && fileExists(file)) return {"a set named " + std::string(name) + " exists", StoreFailure::NameTaken};
  removeLeftTemporaryFiles(folder_);
  return atomicWriteFile(file, bytes);
}

LoadedConditions ConditionSetStore::load(std::string_view name) const {
  if (const auto problem = nameProblem(name)) return {std::nullopt, *problem};
  const fs::path file = pathOf(name);
  if (!fileExists(file)) return {std::nullopt, "no set named " + std::string(name)};
  return parseConditions(readFileLimited(file, kMaxConditionFileBytes));
}

// Only the new name is checked; the old one only has to lead to an existing file.
Outcome ConditionSetStore::rename(std::string_view from, std::string_view to) {
  if (const auto problem = nameProblem(to)) return {*problem};
  const detail::FolderLock lock(folder_);
  if (!lock.outcome().ok()) return lock.outcome();
  const fs::path source = pathOf(from);
  const fs::path target = pathOf(to);
  if (!fileExists(source)) return {"no set named " + std::string(from)};
  // The same path means there is nothing to do, and that counts as success.
  if (source == target) return {};
  std::error_code ec;
  // A change of case only, on a file system that ignores case, is the same file.
  if (fileExists(target) && !fs::equivalent(source, target, ec))
    return {"a set named " + std::string(to) + " exists", StoreFailure::NameTaken};
  // Reached only when the target is absent or is the same file as the source.
  fs::rename(source, target, ec);
  if (ec) return {"cannot rename " + std::string(from) + ": " + ec.message()};
  return {};
}

Outcome ConditionSetStore::remove(std::string_view name) {
  const detail::FolderLock lock(folder_);
  if (!lock.outcome().ok()) return lock.outcome();
  std::error_code ec;
  // A missing file and a failed delete both return false; the error code separates the two
  // messages.
  if (!fs::remove(pathOf(name), ec)) return {ec ? "cannot delete " + std::string(name) + ": " + ec.message()
                                                 : "no set named " + std::string(name)};
  return {};
}

Outcome ConditionSetStore::importFile(const fs::path& file, std::string_view name, bool replace) {
  const LoadedConditions loaded = loadConditionFile(file);
  if (!loaded.conditions) return {loaded.error};
  return save(name, *loaded.conditions, replace);
}

Outcome ConditionSetStore::exportFile(std::string_view name, const fs::path& file) const {
  const LoadedConditions loaded = load(name);
  if (!loaded.conditions) return {loaded.error};
  return saveConditionFile(file, *loaded.conditions);
}

// ---- HistoryStore ----

HistoryParse HistoryStore::load() const {
  // A missing file and a file of only whitespace both give an empty history with no refusal, and
  // neither is parsed.
  const fs::path path = file();
  if (!fileExists(path)) return {};
  FileRead read = readFileLimited(path, kMaxHistoryBytes);
  HistoryParse r;
  if (!read.bytes) {
    r.refusal = read.error;
    return r;
  }
  if (read.bytes->find_first_not_of(" \t\r\n") == std::string::npos) return {};
  return parseHistory(*read.bytes);
}

namespace {

// Whether the caller of an import wants it stopped.
bool stopAsked(const ParseOptions& options, std::size_t done, std::size_t total) {
  // The cancel check runs first; a progress callback that returns false also stops the work.
  if (options.cancelled && options.cancelled()) return true;
  return options.progress && !options.progress(done, total);
}

// Checks and writes the history text; the caller holds the folder's lock.
Outcome writeHistory(const fs::path& file, std::span<const Draw> draws, const CancelCheck& cancelled) {
  // The cancel check is handed to the writer, so a stop during the write reaches the caller as a
  // Cancelled failure.
  const std::string text = exportHistory(draws);
  // What could not be read back is not kept.
  if (text.size() > kMaxHistoryBytes)
    return {"the history is not kept: it would be larger than " + std::to_string(kMaxHistoryBytes >> 20) + " MiB"};
  if (const auto problem = historyProblem(draws)) return {"the history is not kept: " + *problem};
  return atomicWriteFile(file, text, cancelled);
}

}  // namespace

// The folder is made before the lock, which needs it, and the write happens under the lock.
Outcome HistoryStore::replace(std::span<const Draw> draws, const CancelCheck& cancelled) {
  if (Outcome made = makeFolder(folder_); !made.ok()) return made;
  const detail::FolderLock lock(folder_);
  if (!lock.outcome().ok()) return lock.outcome();
  removeLeftTemporaryFiles(folder_);
  return writeHistory(file(), draws, cancelled);
}

Outcome HistoryStore::exportTo(const fs::path& target, std::size_t* drawsWritten) const {
  // drawsWritten stays zero unless the write succeeds.
  if (drawsWritten) *drawsWritten = 0;
  const HistoryParse kept = load();
  if (kept.refused()) return {"the kept history cannot be read: " + kept.refusal};
  Outcome o = atomicWriteFile(target, exportHistory(kept.draws));
  if (o.ok() && drawsWritten) *drawsWritten = kept.draws.size();
  return o;
}

HistoryStore::Import HistoryStore::importText(std::string_view text, ImportMode mode, const ParseOptions& options) {
  Import r;
  // Resets the whole result, so a cancelled import reports no parse, no history and no replaced
  // draws, then returns that copy.
  const auto cancel = [&] {
    r = Import{};
    r.error = "cancelled: nothing was imported";
    r.failure = StoreFailure::Cancelled;
    return r;
  };
  // The text is parsed before the lock is taken, so a slow parse never holds up other writers.
  r.parse = parseHistory(text, options);
  if (r.parse.refused()) {
    // A parse stopped by the caller counts as a cancel, not as a refusal.
    if (r.parse.cancelled) return cancel();
    r.error = r.parse.refusal;
    return r;
  }
  // done equals total here: the parse has finished, and this asks whether to go on to the write.
  if (stopAsked(options, text.size(), text.size())) return cancel();
  if (Outcome made = makeFolder(folder_); !made.ok()) {
    r.error = made.error;
    return r;
  }
  const detail::FolderLock lock(folder_);
  if (!lock.outcome().ok()) {
    r.error = lock.outcome().error;
    r.failure = lock.outcome().failure;
    return r;
  }
  if (mode == ImportMode::Merge) {
    // Read again under the lock: another writer may have added draws since.
    const HistoryParse kept = load();
    // Never write over a kept history that cannot be read.
    if (kept.refused()) {
      r.error = "the kept history cannot be read, so nothing is added to it: " + kept.refusal;
      return r;
    }
    if (stopAsked(options, text.size(), text.size())) return cancel();
    // replacedKept is filled by mergeHistory for the caller to report.
    r.history = mergeHistory(kept.draws, r.parse.draws, &r.replacedKept);
  } else {
    r.history = r.parse.draws;
  }
  if (stopAsked(options, text.size(), text.size())) return cancel();
  removeLeftTemporaryFiles(folder_);
  // The writer checks this again, so a stop during the write returns the cancelled result instead
  // of a write error.
  const CancelCheck beforeRename = [&] { return stopAsked(options, text.size(), text.size()); };
  if (Outcome written = writeHistory(file(), r.history, beforeRename); !written.ok()) {
    if (written.failure == StoreFailure::Cancelled) return cancel();
    r.error = written.error;
    r.failure = written.failure;
    // A failed write empties history, so the result never shows draws that were not kept.
    r.history.clear();
  }
  return r;
}

HistoryStore::Import HistoryStore::importFile(const fs::path& source, ImportMode mode, const ParseOptions& options) {
  // While reading, progress is reported as 0 of 1, as the parse has not begun.
  const CancelCheck stop = [&] { return stopAsked(options, 0, 1); };
  FileRead read = readFileLimited(source, kMaxHistoryBytes, stop);
  if (!read.bytes) {
    Import r;
    r.error = r.parse.refusal = read.error;
    r.failure = read.failure;
    if (read.failure == StoreFailure::Cancelled) {
      // A cancel is not a refusal, so the refusal text is cleared and replaced by the cancel
      // message.
      r.parse.refusal.clear();
      r.error = "cancelled: nothing was imported";
    }
    return r;
  }
  return importText(*read.bytes, mode, options);
}

}  // namespace twostar
