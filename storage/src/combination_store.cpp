// Named combinations, and combinations of saved condition sets.

#include "twostar/combination_store.h"

#include <algorithm>
#include <system_error>

namespace twostar {

namespace fs = std::filesystem;

namespace {

// Combinations are small: their sets' kill lists are what can be large.
constexpr std::uintmax_t kMaxCombinationFileBytes = kMaxConditionFileBytes;

// Gives either a combination or one error text; a parse error carries its key path before the
// problem whenever the parser gave one.
LoadedCombination parseCombination(const FileRead& read) {
  if (!read.bytes) return {std::nullopt, read.error};
  CombinationFileResult parsed = parseCombinationFile(*read.bytes);
  if (!parsed.combination) {
    const ConditionFileError& e = parsed.error;
    return {std::nullopt, e.keyPath.empty() ? e.problem : e.keyPath + ": " + e.problem};
  }
  return {std::move(parsed.combination), {}};
}

// Errors count as absent; the error code keeps exists from throwing.
bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

LoadedCombination loadCombinationFile(const fs::path& file) {
  LoadedCombination r = parseCombination(readFileLimited(file, kMaxCombinationFileBytes));
  // The path goes in front only when the error does not already start with it, so a read error
  // that names the file is not doubled.
  if (!r.combination && r.error.find(pathToUtf8(file)) != 0) r.error = pathToUtf8(file) + ": " + r.error;
  return r;
}

Outcome saveCombinationFile(const fs::path& file, const Combination& combination) {
  return atomicWriteFile(file, writeCombinationFile(combination));
}

fs::path CombinationStore::pathOf(std::string_view name) const {
  // Names map to file names exactly as condition sets do, so both share the same escaping and name
  // checks.
  return folder_ / pathFromUtf8(ConditionSetStore::fileNameOf(name));
}

std::vector<CombinationStore::Entry> CombinationStore::list() const {
  std::vector<Entry> out;
  std::error_code ec;
  // A missing or unreadable folder gives an empty list instead of throwing, and an error mid-way
  // ends the listing there.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::optional<std::string> name = ConditionSetStore::nameOfFile(pathToUtf8(it->path().filename()));
    if (!name) continue;
    Entry e;
    e.name = *name;
    // A time that cannot be read leaves saved unset, but the entry is still listed.
    const auto time = it->last_write_time(ec);
    if (!ec) {
      e.saved = std::chrono::time_point_cast<std::chrono::system_clock::duration>(fs::file_time_type::clock::to_sys(time));
    }
    // Each file is parsed in full to count its sets; a file that fails is listed with its problem
    // rather than dropped.
    const LoadedCombination loaded = parseCombination(readFileLimited(it->path(), kMaxCombinationFileBytes));
    if (loaded.combination) {
      e.sets = static_cast<int>(loaded.combination->sets.size());
    } else {
      e.problem = loaded.error;
    }
    out.push_back(std::move(e));
  }
  // Names are compared byte by byte, so the order does not depend on the directory's own order.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

Outcome CombinationStore::save(std::string_view name, const Combination& combination, bool replace) {
  if (const auto problem = ConditionSetStore::nameProblem(name)) return {*problem};
  const fs::path file = pathOf(name);
  // The duplicate check comes before the folder is made, so a refused save creates nothing.
  if (!replace && fileExists(file)) return {"a combination named " + std::string(name) + " exists"};
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return {pathToUtf8(folder_) + ": cannot be made: " + ec.message()};
  return saveCombinationFile(file, combination);
}

LoadedCombination CombinationStore::load(std::string_view name) const {
  if (const auto problem = ConditionSetStore::nameProblem(name)) return {std::nullopt, *problem};
  const fs::path file = pathOf(name);
  if (!fileExists(file)) return {std::nullopt, "no combination named " + std::string(name)};
  return parseCombination(readFileLimited(file, kMaxCombinationFileBytes));
}

Outcome CombinationStore::remove(std::string_view name) {
  std::error_code ec;
  // remove returns false both for a missing file and for a failure; only the error code tells the
  // two apart.
  if (!fs::remove(pathOf(name), ec)) {
    return {ec ? "cannot delete " + std::string(name) + ": " + ec.message()
               : "no combination named " + std::string(name)};
  }
  return {};
}

Outcome CombinationStore::importFile(const fs::path& file, std::string_view name, bool replace) {
  // The file is parsed in full before anything is saved, so a bad file never reaches the store.
  const LoadedCombination loaded = loadCombinationFile(file);
  if (!loaded.combination) return {loaded.error};
  return save(name, *loaded.combination, replace);
}

Outcome CombinationStore::exportFile(std::string_view name, const fs::path& file) const {
  const LoadedCombination loaded = load(name);
  if (!loaded.combination) return {loaded.error};
  return saveCombinationFile(file, *loaded.combination);
}

SavedSetsCombination combineSavedSets(const ConditionSetStore& sets, std::span<const std::string> names,
                                      ToleranceRange range) {
  SavedSetsCombination r;
  // A name that does not load is reported with its error and skipped, so names and sets stay
  // aligned index by index.
  for (const std::string& name : names) {
    LoadedConditions loaded = sets.load(name);
    if (!loaded.conditions) {
      r.unreadable.push_back({name, loaded.error});
      continue;
    }
    r.combination.sets.push_back(std::move(*loaded.conditions));
    r.combination.names.push_back(name);
  }
  // Misses never exceed the sets read: a lower upper bound keeps the same result.
  const int read = static_cast<int>(r.combination.sets.size());
  // With five names of which three load and a range of 1 to 4, the range becomes 1 to 3; minMisses
  // is kept as given.
  r.combination.range = {range.minMisses, std::min(range.maxMisses, read)};
  return r;
}

}  // namespace twostar
