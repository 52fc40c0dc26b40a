#pragma once
// One condition object inside a larger JSON document, for readers of files
// that hold condition objects (combinations).

#include <optional>

#include <nlohmann/json.hpp>

#include "twostar/condition_file.h"

namespace twostar {

// Reads `value` as a condition file's top level. Strings are moved out of
// `value`. On refusal returns the key path relative to `value` (empty for
// `value` itself) and the problem; `out` is then unspecified.
std::optional<ConditionFileError> readConditionObject(nlohmann::json& value, Conditions& out);

}  // namespace twostar
