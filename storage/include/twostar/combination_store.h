#pragma once
// Named combinations of condition sets in the user's data folder, one
// combination file each, every write atomic; and a combination made of saved
// condition sets.

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/combination_file.h"
#include "twostar/storage.h"

namespace twostar {

struct LoadedCombination {
  std::optional<Combination> combination;
  std::string error;  // why not: "key path: problem", or what the store says
};

// Reads a combination file from anywhere; refusals name the file and the key path.
LoadedCombination loadCombinationFile(const std::filesystem::path& file);
// Writes a combination file anywhere, atomically.
Outcome saveCombinationFile(const std::filesystem::path& file, const Combination& combination);

// Combinations by name, "<name>.json" in their own folder, named as
// ConditionSetStore names its sets (same rules, same escapes).
class CombinationStore {
 public:
  explicit CombinationStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The folder kept for combinations inside the user's data folder.
  static std::filesystem::path folderIn(const std::filesystem::path& dataFolder) { return dataFolder / "combinations"; }
  const std::filesystem::path& folder() const { return folder_; }

  struct Entry {
    std::string name;
    std::chrono::system_clock::time_point saved;
    int sets = 0;
    std::string problem;  // the reader's reason when the file is refused (sets is then 0)
  };
  // Every combination in the folder, by name.
  std::vector<Entry> list() const;

  // Keeps `combination` as `name`; an existing one of that name is replaced
  // only when `replace` is set.
  Outcome save(std::string_view name, const Combination& combination, bool replace = false);
  LoadedCombination load(std::string_view name) const;
  Outcome remove(std::string_view name);
  // Reads a combination file from anywhere and keeps it as `name`; a file the
  // reader refuses is not kept.
  Outcome importFile(const std::filesystem::path& file, std::string_view name, bool replace = false);
  Outcome exportFile(std::string_view name, const std::filesystem::path& file) const;

 private:
  std::filesystem::path pathOf(std::string_view name) const;
  std::filesystem::path folder_;
};

// A combination of the saved sets `names`, in that order, with `range`
// (maxMisses lowered to the number of sets read, which keeps the result).
// A set that is missing or cannot be read is left out and listed in
// `unreadable` with its reason; it is not in the combination.
struct SavedSetsCombination {
  Combination combination;  // names = the sets read; no sets when none could be
  struct Unreadable {
    std::string name;
    std::string reason;
  };
  std::vector<Unreadable> unreadable;
};
SavedSetsCombination combineSavedSets(const ConditionSetStore& sets, std::span<const std::string> names,
                                      ToleranceRange range);

}  // namespace twostar
