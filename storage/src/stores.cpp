// Condition sets and the kept draw history.

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "twostar/backtest.h"
#include "twostar/condition_file.h"
#include "twostar/storage.h"

namespace twostar {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSetExtension = ".json";

// CON, PRN, AUX, NUL, COM0..9 and LPT0..9, in any case, alone or before a dot.
bool reservedOnWindows(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         std::isdigit(static_cast<unsigned char>(base[3]));
}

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

bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

Outcome makeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return {pathToUtf8(folder) + ": cannot be made: " + ec.message()};
  return {};
}

}  // namespace

LoadedConditions loadConditionFile(const fs::path& file) {
  LoadedConditions r = parseConditions(readFileLimited(file, kMaxConditionFileBytes));
  if (!r.conditions && r.error.find(pathToUtf8(file)) != 0) r.error = pathToUtf8(file) + ": " + r.error;
  return r;
}

Outcome saveConditionFile(const fs::path& file, const Conditions& conditions) {
  return atomicWriteFile(file, writeConditionFile(conditions));
}

// ---- ConditionSetStore ----

std::optional<std::string> ConditionSetStore::nameProblem(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) return "the name is empty";
  if (name.size() > kMaxSetNameBytes)
    return "the name is longer than " + std::to_string(kMaxSetNameBytes) + " bytes";
  if (!isValidUtf8(name)) return "the name is not UTF-8 text";
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return "the name holds a control character";
  return std::nullopt;
}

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
  if (!fileName.ends_with(kSetExtension) || fileName.starts_with('.')) return std::nullopt;
  fileName.remove_suffix(kSetExtension.size());
  std::string name;
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    const auto hexValue = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    if (fileName[i] == '%' && i + 2 < fileName.size() && hexValue(fileName[i + 1]) >= 0 &&
        hexValue(fileName[i + 2]) >= 0) {
      name += static_cast<char>(hexValue(fileName[i + 1]) * 16 + hexValue(fileName[i + 2]));
      i += 2;
    } else {
      name += fileName[i];
    }
  }
  if (nameProblem(name)) return std::nullopt;
  return name;
}

fs::path ConditionSetStore::pathOf(std::string_view name) const { return folder_ / pathFromUtf8(fileNameOf(name)); }

std::vector<ConditionSetStore::Entry> ConditionSetStore::list() const {
  std::vector<Entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::optional<std::string> name = nameOfFile(pathToUtf8(it->path().filename()));
    if (!name) continue;
    Entry e;
    e.name = *name;
    const auto time = it->last_write_time(ec);
    if (!ec) e.saved = std::chrono::time_point_cast<std::chrono::system_clock::duration>(fs::file_time_type::clock::to_sys(time));
    const LoadedConditions loaded = parseConditions(readFileLimited(it->path(), kMaxConditionFileBytes));
    if (loaded.conditions) {
      e.rowsTakingPart = rowsTakingPart(*loaded.conditions);
    } else {
      e.problem = loaded.error;
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

Outcome ConditionSetStore::save(std::string_view name, const Conditions& conditions, bool replace) {
  if (const auto problem = nameProblem(name)) return {*problem};
  const fs::path file = pathOf(name);
  if (!replace && fileExists(file)) return {"a set named " + std::string(name) + " exists"};
  if (Outcome made = makeFolder(folder_); !made.ok()) return made;
  return saveConditionFile(file, conditions);
}

LoadedConditions ConditionSetStore::load(std::string_view name) const {
  if (const auto problem = nameProblem(name)) return {std::nullopt, *problem};
  const fs::path file = pathOf(name);
  if (!fileExists(file)) return {std::nullopt, "no set named " + std::string(name)};
  return parseConditions(readFileLimited(file, kMaxConditionFileBytes));
}

Outcome ConditionSetStore::rename(std::string_view from, std::string_view to) {
  if (const auto problem = nameProblem(to)) return {*problem};
  const fs::path source = pathOf(from);
  const fs::path target = pathOf(to);
  if (!fileExists(source)) return {"no set named " + std::string(from)};
  if (source == target) return {};
  std::error_code ec;
  // A change of case only, on a file system that ignores case, is the same file.
  if (fileExists(target) && !fs::equivalent(source, target, ec)) return {"a set named " + std::string(to) + " exists"};
  fs::rename(source, target, ec);
  if (ec) return {"cannot rename " + std::string(from) + ": " + ec.message()};
  return {};
}

Outcome ConditionSetStore::remove(std::string_view name) {
  std::error_code ec;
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

HistoryParse HistoryStore::load(const ParseOptions& options) const {
  const fs::path path = file();
  if (!fileExists(path)) return {};
  FileRead read = readFileLimited(path, kMaxHistoryBytes);
  HistoryParse r;
  if (!read.bytes) {
    r.refusal = read.error;
    return r;
  }
  if (read.bytes->find_first_not_of(" \t\r\n") == std::string::npos) return {};
  return parseHistory(*read.bytes, options);
}

Outcome HistoryStore::replace(std::span<const Draw> draws) {
  const std::string text = exportHistory(draws);
  // What could not be read back is not kept.
  if (text.size() > kMaxHistoryBytes)
    return {"the history is not kept: it would be larger than " + std::to_string(kMaxHistoryBytes >> 20) + " MiB"};
  if (const auto problem = historyProblem(draws)) return {"the history is not kept: " + *problem};
  if (Outcome made = makeFolder(folder_); !made.ok()) return made;
  return atomicWriteFile(file(), text);
}

Outcome HistoryStore::exportTo(const fs::path& target) const {
  const HistoryParse kept = load();
  if (kept.refused()) return {"the kept history cannot be read: " + kept.refusal};
  return atomicWriteFile(target, exportHistory(kept.draws));
}

HistoryStore::Import HistoryStore::importText(std::string_view text, ImportMode mode, const ParseOptions& options) {
  Import r;
  r.parse = parseHistory(text, options);
  if (r.parse.refused()) {
    r.error = r.parse.refusal;
    return r;
  }
  // The caller's cancel, between the stages after the parse.
  const auto cancelled = [&options, total = text.size()] { return options.progress && !options.progress(total, total); };
  if (mode == ImportMode::Merge) {
    ParseOptions keptOptions;
    if (options.progress) {
      keptOptions.progress = [&cancelled](std::size_t, std::size_t) { return !cancelled(); };
      keptOptions.progressEvery = options.progressEvery;
    }
    const HistoryParse kept = load(keptOptions);
    if (cancelled()) {
      r.error = "cancelled";
      return r;
    }
    // Never write over a kept history that cannot be read.
    if (kept.refused()) {
      r.error = "the kept history cannot be read, so nothing is added to it: " + kept.refusal;
      return r;
    }
    r.history = mergeHistory(kept.draws, r.parse.draws, &r.replacedKept);
  } else {
    r.history = r.parse.draws;
  }
  if (cancelled()) {
    r.error = "cancelled";
    r.history.clear();
    return r;
  }
  if (Outcome written = replace(r.history); !written.ok()) {
    r.error = written.error;
    r.history.clear();
  }
  return r;
}

HistoryStore::Import HistoryStore::importFile(const fs::path& source, ImportMode mode, const ParseOptions& options) {
  FileRead read = readFileLimited(source, kMaxHistoryBytes);
  if (!read.bytes) {
    Import r;
    r.error = r.parse.refusal = read.error;
    return r;
  }
  return importText(*read.bytes, mode, options);
}

}  // namespace twostar
