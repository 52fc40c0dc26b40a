#pragma once
// Combination files: several condition sets run together; a number is kept
// when the count of taking-part sets whose result lacks it lies in a range.
// UTF-8 JSON, accepted whole or refused whole:
//   {"sets": [{condition object}, ...], "names": ["方案A", ...], "minMisses": 0, "maxMisses": 1}

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/condition_file.h"
#include "twostar/conditions.h"

namespace twostar {

inline constexpr std::size_t kMaxCombinationSets = 100;

struct Combination {
  std::vector<Conditions> sets;    // 1 to kMaxCombinationSets, each what a condition file holds
  std::vector<std::string> names;  // empty, or one per set
  ToleranceRange range{};          // allowed misses, each bound 0 to sets.size()
  friend bool operator==(const Combination&, const Combination&) = default;
};

struct CombinationFileResult {
  std::optional<Combination> combination;  // set when accepted
  ConditionFileError error;                // set when refused; a bad set's key path is
                                           // "sets[2]" and its own path, "sets[2].shape.sum"
};

// As strict as parseConditionFile; `sets` is required, every other key optional.
CombinationFileResult parseCombinationFile(std::string_view json);

// Writes every key, so that parsing the text gives `combination` back.
std::string writeCombinationFile(const Combination& combination);

// The label of set `index`: its name, or "方案N" (N = index + 1) when the
// combination has no names.
std::string setLabel(const Combination& combination, std::size_t index);

// Either kind of file, read once: a document whose top level is an object
// with a "sets" key is a combination, anything else a condition file.
struct ConditionsOrCombination {
  std::optional<Conditions> conditions;
  std::optional<Combination> combination;
  ConditionFileError error;  // set when neither is
};
ConditionsOrCombination parseConditionsOrCombination(std::string_view json);

// Lines describing the keys of a combination file, for --help.
std::string combinationFileKeysHelp();

}  // namespace twostar
