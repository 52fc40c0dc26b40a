/*
 * Parses and writes combination files: a "sets" array of condition objects, optional names and a
 * misses range. Parsing runs json_reader with the kMaxMembers cap, then readCombination checks the
 * top-level keys and reads each set through readConditionObject. The first problem throws Refused,
 * which combinationOf turns into the result's error. parseConditionsOrCombination shares the
 * syntax step and chooses a reader by a top-level "sets" key. Writing reuses writeConditionFile
 * for each set, so a set is written with the same keys a condition file has.
 */
#include "twostar/combination_file.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "condition_object.h"
#include "json_reader.h"

namespace twostar {

namespace {

using nlohmann::json;

// Room for kMaxCombinationSets sets; inner arrays and objects stay bounded by
// the condition reader's own shapes.
constexpr std::size_t kMaxMembers = 128;

// Thrown by readCombination and readMisses and caught in combinationOf; distinct from the
// condition reader's own Refused.
struct Refused {
  std::string keyPath;
  std::string problem;
};

std::string elementPath(std::string_view key, std::size_t index) {
  return std::string(key) + "[" + std::to_string(index) + "]";
}

// An absent key gives 0. The value must lie in 0 to the number of sets inclusive; with 3 sets, 4
// and -1 are refused. Unsigned values are compared as uint64 so a huge value is never squeezed
// into int64.
int readMisses(const json& root, const char* key, std::size_t sets) {
  const auto it = root.find(key);
  if (it == root.end()) return 0;
  const std::string range = "must be an integer from 0 to " + std::to_string(sets) + ", the number of sets";
  if (!it->is_number_integer()) throw Refused{key, range};
  const bool inRange = it->is_number_unsigned() ? it->get<std::uint64_t>() <= sets
                                                : it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= static_cast<std::int64_t>(sets);
  if (!inRange) throw Refused{key, range};
  return static_cast<int>(it->get<std::int64_t>());
}

Combination readCombination(json& root) {
  if (!root.is_object()) throw Refused{"(top level)", "must be an object"};
  for (const auto& item : root.items()) {
    const std::string& k = item.key();
    if (k != "sets" && k != "names" && k != "minMisses" && k != "maxMisses")
      throw Refused{json_reader::joinKey("", k), "is not a known key"};
  }
  const std::string setsShape = "must be an array of 1 to " + std::to_string(kMaxCombinationSets) + " condition objects";
  const auto sets = root.find("sets");
  if (sets == root.end()) throw Refused{"sets", "is missing; it " + setsShape.substr(5)};
  // An empty array and one longer than kMaxCombinationSets are both refused with the same message.
  if (!sets->is_array() || sets->empty() || sets->size() > kMaxCombinationSets) throw Refused{"sets", setsShape};

  Combination c;
  c.sets.resize(sets->size());
  for (std::size_t i = 0; i < sets->size(); ++i) {
    // Sets are read in order and the first bad one stops the parse.
    if (auto error = readConditionObject((*sets)[i], c.sets[i])) {
      const std::string at = elementPath("sets", i);
      // The set's own path is joined under its element, e.g. "sets[2].shape.sum"; an error with an
      // empty path, such as a set that is not an object, is reported as "sets[2]".
      throw Refused{error->keyPath.empty() ? at : at + "." + error->keyPath, error->problem};
    }
  }
  if (const auto names = root.find("names"); names != root.end()) {
    const std::string shape = "must be an array of " + std::to_string(c.sets.size()) + " strings, one per set";
    // When present, names must match the set count exactly: 3 sets need 3 names.
    if (!names->is_array() || names->size() != c.sets.size()) throw Refused{"names", shape};
    for (std::size_t i = 0; i < names->size(); ++i) {
      json& name = (*names)[i];
      if (!name.is_string()) throw Refused{elementPath("names", i), "must be a string"};
      // The string is moved out of the parsed document, which is why the root is taken by
      // non-const reference.
      c.names.push_back(std::move(name.get_ref<std::string&>()));
    }
  }
  // Each bound is checked only against the set count; minMisses above maxMisses is not refused
  // here.
  c.range.minMisses = readMisses(root, "minMisses", c.sets.size());
  c.range.maxMisses = readMisses(root, "maxMisses", c.sets.size());
  return c;
}

// Returns true when the text is refused, filling error. Syntax errors carry an empty key path, and
// other read failures carry the reader's key path.
bool refuseSyntax(std::string_view text, json& root, std::size_t maxMembers, ConditionFileError& error) {
  json_reader::ReadError read;
  if (json_reader::read(text, root, read, maxMembers)) return false;
  error = read.syntax ? ConditionFileError{"", "is not valid UTF-8 JSON: " + read.problem}
                      : ConditionFileError{read.keyPath, read.problem};
  return true;
}

CombinationFileResult combinationOf(json& root) {
  CombinationFileResult result;
  try {
    result.combination = readCombination(root);
  } catch (const Refused& r) {
    result.error = {r.keyPath, r.problem};
  }
  return result;
}

}  // namespace

CombinationFileResult parseCombinationFile(std::string_view text) {
  json root;
  CombinationFileResult result;
  if (refuseSyntax(text, root, kMaxMembers, result.error)) return result;
  return combinationOf(root);
}

ConditionsOrCombination parseConditionsOrCombination(std::string_view text) {
  json root;
  ConditionsOrCombination result;
  if (refuseSyntax(text, root, kMaxMembers, result.error)) return result;
  // Only a top-level object with "sets" counts as a combination; anything else, including a
  // non-object, goes to the condition reader.
  if (root.is_object() && root.contains("sets")) {
    CombinationFileResult c = combinationOf(root);
    result.combination = std::move(c.combination);
    result.error = std::move(c.error);
    return result;
  }
  Conditions conditions;
  if (auto error = readConditionObject(root, conditions)) {
    // A refusal of the whole document has an empty key path and is shown as "(top level)".
    result.error = {error->keyPath.empty() ? "(top level)" : error->keyPath, error->problem};
  } else {
    result.conditions = std::move(conditions);
  }
  return result;
}

std::string writeCombinationFile(const Combination& c) {
  json root = json::object();
  json& sets = root["sets"] = json::array();
  // Each set is written as condition-file text and parsed back into the tree, so it carries
  // exactly the keys a condition file writes.
  for (const Conditions& set : c.sets) sets.push_back(json::parse(writeConditionFile(set)));
  // Names are left out when empty, so parsing the output gives empty names back.
  if (!c.names.empty()) root["names"] = c.names;
  root["minMisses"] = c.range.minMisses;
  root["maxMisses"] = c.range.maxMisses;
  return root.dump(2) + "\n";
}

// Past the end of names, including when there are none, the label is numbered from 1: index 0
// gives 方案1.
std::string setLabel(const Combination& c, std::size_t index) {
  if (index < c.names.size()) return c.names[index];
  return "方案" + std::to_string(index + 1);
}

std::string combinationFileKeysHelp() {
  return R"(Combination files (combine, backtest):
  sets                  array of 1..100 condition objects, each as a condition file holds
  names                 optional, one string per set (default 方案1, 方案2, ...)
  minMisses/maxMisses   integer 0..number of sets (default 0): a number is kept when the
                        sets taking part whose result lacks it are that many
)";
}

}  // namespace twostar
